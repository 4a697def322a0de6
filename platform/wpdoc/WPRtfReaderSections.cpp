// RTF reader: sections, page setup, headers and footers.
#include "WPRtfParser.h"

namespace wp::rtfreader {

// The section's values are copied, not moved out: m_section stays as it is, so a section that
// follows without \sectd starts with the settings of the one before. Of a number start only the
// copy loses it.
void Parser::commitSection()
{
    WPSection sec = m_section;
    sec.id = m_sectionId;
    if (m_pgnContinue) // numbering goes on, whatever start number was given
        sec.pageNumberStart = -1;
    m_doc->sections().append(sec);
    // The last ID only ever grows here, as sectionBreak takes the next section's ID from it.
    m_doc->setLastSectionID(qMax(m_doc->LastSectionID(), m_sectionId));
}

// The order matters: the open paragraph ends first, while the old section is still the current
// one, then the section is stored, and only then does the new ID exist. With input of 256000 bytes
// the budget is 1024 + 1000, so a break still makes a section while the list holds up to 2024.
void Parser::sectionBreak()
{
    // Past the budget a section break is a paragraph break: a section costs more
    // memory than its few bytes of input.
    if (st().sink != 0 || m_doc->sections().size() > 1024 + m_data.size() / 256) {
        // Inside a header or footer a break does nothing at all, not even end the paragraph.
        if (st().sink == 0)
            endParagraph(true);
        return;
    }
    endParagraph(true);
    commitSection();
    // One past the highest ID stored so far: after section 3 is committed as the last, the next
    // one is 4.
    m_sectionId = m_doc->LastSectionID() + 1;
    m_section.id = m_sectionId;
    Sink &s = sink();
    // Set after endParagraph, so that the paragraph just ended can't take the marks of the new
    // section.
    s.pendingNewSection = true;
    s.pendingSectionId = m_sectionId;
}

// Words for the whole document write both the document's page setup and the open section's page,
// since that section took its copy earlier and would miss the change. The words ending in sxn
// write the section alone. The bits in given record which measures the file named, which the value
// alone can't tell.
void Parser::sectionWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    // Inside a header or footer a section's words change nothing of the document's sections.
    if (s.sink != 0 && kw != Kw::k_sect)
        return;
    switch (kw) {
    case Kw::k_facingp: m_doc->setFacingPages(true); break;
    // It passes the check above even in a header or footer, where sectionBreak then ignores it.
    case Kw::k_sect:
        if (s.dest == Dest::Normal)
            sectionBreak();
        break;
    // Back to defaults, except for the ID, which the section's headers are filed under, and the
    // page, which starts from the document's setup. After \paperw12240 \pgwsxn15840 a \sectd
    // brings the width back to 12240.
    case Kw::k_sectd: {
        const int id = m_section.id;
        m_pgnContinue = false;
        m_section = WPSection();
        m_section.id = id;
        m_section.page = m_doc->pageSetup();
        break;
    }
    case Kw::k_paperw:
        m_doc->pageSetup().pageWidth = qBound(1, v, RtfWidestTwips);
        m_section.page.pageWidth = m_doc->pageSetup().pageWidth;
        m_doc->pageSetup().given |= WPPageSetup::GivenPaperWidth;
        m_section.page.given |= WPPageSetup::GivenPaperWidth;
        break;
    case Kw::k_paperh:
        m_doc->pageSetup().pageHeight = qBound(1, v, RtfWidestTwips);
        m_section.page.pageHeight = m_doc->pageSetup().pageHeight;
        m_doc->pageSetup().given |= WPPageSetup::GivenPaperHeight;
        m_section.page.given |= WPPageSetup::GivenPaperHeight;
        break;
    case Kw::k_margl:
        m_doc->pageSetup().marginLeft = clampTwips(v);
        m_section.page.marginLeft = clampTwips(v);
        m_doc->pageSetup().given |= WPPageSetup::GivenMarginLeft;
        m_section.page.given |= WPPageSetup::GivenMarginLeft;
        break;
    case Kw::k_margr:
        m_doc->pageSetup().marginRight = clampTwips(v);
        m_section.page.marginRight = clampTwips(v);
        m_doc->pageSetup().given |= WPPageSetup::GivenMarginRight;
        m_section.page.given |= WPPageSetup::GivenMarginRight;
        break;
    case Kw::k_margt:
        m_doc->pageSetup().marginTop = clampTwips(v);
        m_section.page.marginTop = clampTwips(v);
        m_doc->pageSetup().given |= WPPageSetup::GivenMarginTop;
        m_section.page.given |= WPPageSetup::GivenMarginTop;
        break;
    case Kw::k_margb:
        m_doc->pageSetup().marginBottom = clampTwips(v);
        m_section.page.marginBottom = clampTwips(v);
        m_doc->pageSetup().given |= WPPageSetup::GivenMarginBottom;
        m_section.page.given |= WPPageSetup::GivenMarginBottom;
        break;
    case Kw::k_landscape:
        m_doc->pageSetup().landscape = true;
        m_section.page.landscape = true;
        break;
    case Kw::k_titlepg: m_section.titlePage = true; break;
    // Kept with the section only, so the next \sectd replaces it with the document's value.
    case Kw::k_headery:
        m_section.page.headerY = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenHeaderY;
        break;
    case Kw::k_footery:
        m_section.page.footerY = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenFooterY;
        break;
    case Kw::k_pgwsxn:
        m_section.page.pageWidth = qBound(1, v, RtfWidestTwips);
        m_section.page.given |= WPPageSetup::GivenPaperWidth;
        break;
    case Kw::k_pghsxn:
        m_section.page.pageHeight = qBound(1, v, RtfWidestTwips);
        m_section.page.given |= WPPageSetup::GivenPaperHeight;
        break;
    case Kw::k_marglsxn:
        m_section.page.marginLeft = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenMarginLeft;
        break;
    case Kw::k_margrsxn:
        m_section.page.marginRight = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenMarginRight;
        break;
    case Kw::k_margtsxn:
        m_section.page.marginTop = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenMarginTop;
        break;
    case Kw::k_margbsxn:
        m_section.page.marginBottom = clampTwips(v);
        m_section.page.given |= WPPageSetup::GivenMarginBottom;
        break;
    case Kw::k_lndscpsxn: m_section.page.landscape = on; break;
    case Kw::k_cols: m_section.page.columns = qBound(1, v, 99); break;
    case Kw::k_colsx: m_section.page.columnSpace = clampTwips(v); break;
    case Kw::k_sbknone: m_section.breakKind = SectionBreak::Continuous; break;
    case Kw::k_sbkcol: m_section.breakKind = SectionBreak::NewColumn; break;
    case Kw::k_sbkpage: m_section.breakKind = SectionBreak::NewPage; break;
    case Kw::k_sbkeven: m_section.breakKind = SectionBreak::EvenPage; break;
    case Kw::k_sbkodd: m_section.breakKind = SectionBreak::OddPage; break;
    case Kw::k_pgnstarts: m_section.pageNumberStart = qBound(0, v, 1 << 20); break;
    // A start number already given stands; only a negative one, meaning none, becomes 1. So
    // \pgnstarts5 gives 5 whether it comes before or after this word.
    case Kw::k_pgnrestart:
        m_pgnContinue = false;
        if (m_section.pageNumberStart < 0)
            m_section.pageNumberStart = 1;
        break;
    // Only a flag: commitSection drops the start number at the end, so one given after this word
    // is ignored too. The flag outlives a section break until \sectd or \pgnrestart clears it.
    case Kw::k_pgncont: m_pgnContinue = true; break;
    case Kw::k_pgndec: m_section.pageNumberFormat = NumberFormat::Decimal; break;
    case Kw::k_pgnucrm: m_section.pageNumberFormat = NumberFormat::UpperRoman; break;
    case Kw::k_pgnlcrm: m_section.pageNumberFormat = NumberFormat::LowerRoman; break;
    case Kw::k_pgnucltr: m_section.pageNumberFormat = NumberFormat::UpperLetter; break;
    case Kw::k_pgnlcltr: m_section.pageNumberFormat = NumberFormat::LowerLetter; break;
    case Kw::k_pgnx: m_section.pageNumberX = clampTwips(v); break;
    case Kw::k_pgny: m_section.pageNumberY = clampTwips(v); break;
    case Kw::k_linemod: m_section.lineNumberStep = qBound(0, v, 32767); break;
    case Kw::k_linex: m_section.lineNumberDistance = qBound(0, v, 31680); break;
    case Kw::k_linestarts: m_section.lineNumberStart = qBound(0, v, 1 << 20); break;
    case Kw::k_linerestart: m_section.lineNumberRestart = LineNumberRestart::EachSection; break;
    case Kw::k_lineppage: m_section.lineNumberRestart = LineNumberRestart::EachPage; break;
    case Kw::k_linecont: m_section.lineNumberRestart = LineNumberRestart::Continuous; break;
    case Kw::k_vertalt: m_section.verticalAlign = SectionVerticalAlign::Top; break;
    case Kw::k_vertalc: m_section.verticalAlign = SectionVerticalAlign::Center; break;
    case Kw::k_vertalj: m_section.verticalAlign = SectionVerticalAlign::Justify; break;
    case Kw::k_vertalb: m_section.verticalAlign = SectionVerticalAlign::Bottom; break;
    case Kw::k_gutter: m_doc->pageSetup().gutter = m_section.page.gutter = qBound(0, v, RtfWidestTwips); break;
    case Kw::k_guttersxn: m_section.page.gutter = qBound(0, v, RtfWidestTwips); break;
    case Kw::k_margmirror: m_doc->pageSetup().mirrorMargins = m_section.page.mirrorMargins = on; break;
    case Kw::k_margmirsxn: m_section.page.mirrorMargins = on; break;
    case Kw::k_gutterprl: m_doc->pageSetup().gutterAtTop = m_section.page.gutterAtTop = on; break;
    case Kw::k_header:
    case Kw::k_headerl:
    case Kw::k_headerr:
    case Kw::k_headerf:
    case Kw::k_footer:
    case Kw::k_footerl:
    case Kw::k_footerr:
    case Kw::k_footerf: {
        // Every header or footer read adds a sink that stays in the list, so their number is
        // capped; past that the group's content is skipped.
        if (s.sink != 0 || m_sinks.size() > 1024) {
            setDest(Dest::Skip);
            break;
        }
        const bool isHeader = kw == Kw::k_header || kw == Kw::k_headerl || kw == Kw::k_headerr || kw == Kw::k_headerf;
        const WPHeaderFooter::Range range = (kw == Kw::k_headerl || kw == Kw::k_footerl)   ? WPHeaderFooter::Left
                                            : (kw == Kw::k_headerr || kw == Kw::k_footerr) ? WPHeaderFooter::Right
                                            : (kw == Kw::k_headerf || kw == Kw::k_footerf) ? WPHeaderFooter::First
                                                                                           : WPHeaderFooter::All;
        // Filed under the ID of the section still being read, which commitSection gives to that
        // section later.
        QTextDocument *text =
            m_doc->headerFooter(isHeader ? WPHeaderFooter::Header : WPHeaderFooter::Footer, range, m_sectionId, true);
        // A second header of the same kind replaces the first, with its fields and marks.
        text->clear();
        m_doc->fields().removeIf([text](const WPField &f) { return f.result.document() == text; });
        m_emptyFields.clear();             // their numbers changed: they keep what they hold
        if (!m_pointBookmarks.isEmpty()) { // their indexes (ascending) after the removal
            QList<int> points;
            qsizetype next = 0;
            // Must run before the bookmarks are removed, as it tests them at their old indexes.
            // gone counts the removed ones before i. With points 1, 3, 4 and bookmarks 1 and 2 in
            // the replaced text, point 1 is dropped, 3 becomes 1 and 4 becomes 2.
            for (int i = 0, gone = 0; i < m_doc->bookmarks().size() && next < m_pointBookmarks.size(); ++i) {
                const bool removed = m_doc->bookmarks()[i].range.document() == text;
                if (m_pointBookmarks[next] == i) {
                    ++next;
                    if (!removed)
                        points.append(i - gone);
                }
                gone += removed;
            }
            m_pointBookmarks = points;
        }
        m_doc->bookmarks().removeIf([text](const WPBookmark &b) { return b.range.document() == text; });
        // A start left open in the replaced text would otherwise pair with a later end at a
        // position that is gone. This needs the sinks' doc pointers, so it comes before the loop
        // that clears them.
        for (auto it = m_bookmarkStarts.begin(); it != m_bookmarkStarts.end();)
            it = m_sinks.value(it->first).doc == text ? m_bookmarkStarts.erase(it) : std::next(it);
        // The old sink stays in the list, emptied: states, open fields and bookmark starts refer
        // to sinks by index, and taking one out would shift the rest. closeField sees the null doc
        // and drops its field.
        for (Sink &old : m_sinks)
            if (old.doc == text) {
                old.tables.clear();
                old.lists.clear();
                old.doc = nullptr;
            }
        Sink hs;
        hs.doc = text;
        hs.cur = QTextCursor(text);
        hs.cur.beginEditBlock();
        m_sinks.append(hs);
        // From here on the text of this group goes to the new sink.
        s.sink = int(m_sinks.size()) - 1;
        s.headerOwner = true;
        // The paragraph style, table depth and list in force in the body must not reach into the
        // header's own text.
        s.style = -1;
        s.itap = 0;
        s.ls = 0;
        break;
    }
    default: break;
    }
}

} // namespace wp::rtfreader
