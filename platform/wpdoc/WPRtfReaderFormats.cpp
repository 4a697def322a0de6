// RTF reader: paragraph and character formats, paragraph ends and breaks, border lines.
#include "WPRtfParser.h"

namespace wp::rtfreader {

// Gives the paragraph at the sink's cursor the formats of the current group state: block format,
// break marks, paragraph mark, then list. endParagraph and endText call it when a paragraph is
// complete, since RTF lets a property stand anywhere in its paragraph. It reads st(), so a caller
// that wants other formats must put that state on top first.
void Parser::applyBlockFormat(Sink &s)
{
    const State &state = st();
    QTextBlockFormat bf = state.pf;
    if (!state.tabs.isEmpty()) {
        bf.setTabPositions(state.tabs);
        // The leaders hold one digit per tab stop. They are stored only when at least one differs
        // from '0': "010" is kept, "00" is not.
        if (!state.leaders.isEmpty() && state.leaders.count(QLatin1Char('0')) != state.leaders.size())
            bf.setProperty(ParaTabLeaders, state.leaders);
    }
    if (state.style >= 0)
        bf.setProperty(ParaStyle, state.style);
    if (!state.frameWords.isEmpty())
        bf.setProperty(ParaFrameRtf, state.frameWords);
    // The break is added to the policy already there, so one set by \pagebb survives.
    // ParaPageBreak tells a \page apart from \pagebb, which sets the policy alone.
    if (s.pendingPageBreak) {
        bf.setProperty(ParaPageBreak, true);
        bf.setPageBreakPolicy(bf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    }
    if (s.pendingColumnBreak)
        bf.setProperty(ParaColumnBreak, true);
    if (s.pendingNewSection) {
        bf.setProperty(ParaNewSection, true);
        bf.setProperty(ParaSectionId, s.pendingSectionId);
    }
    // A break belongs to one paragraph only. Left set, the flags would make every later paragraph
    // start a new page, column or section.
    s.pendingPageBreak = s.pendingColumnBreak = s.pendingNewSection = false;
    s.cur.setBlockFormat(bf);
    // The paragraph mark's character format: the size of an empty paragraph, and the
    // format other readers give the mark. Qt keeps a cell's or a frame's own format where
    // a paragraph starts a cell or follows a table: that one stays.
    if (state.dest == Dest::Normal && isMarkFormat(s.cur.blockCharFormat()))
        s.cur.setBlockCharFormat(state.cf);
    int ls = state.ls, ilvl = state.ilvl;
    // Older \pn numbering counts only where no \ls list is in force. The key joins format, start
    // and surrounding text, so format 0 from 1 with "." after it gives "0|1||." and all paragraphs
    // numbered that way share one list.
    if (ls <= 0 && m_pnActive) {
        // A list definition of its own for each kind of older numbering, with the text
        // around its number.
        const QString key = QString::number(m_pnNfc) + QLatin1Char('|') + QString::number(m_pnStart) +
                            QLatin1Char('|') + m_pnBefore + QLatin1Char('|') + m_pnAfter;
        // An unknown key yields 0, which asks for a new definition below. Once 256 kinds exist, a
        // further one keeps 0 and its paragraphs get no list.
        ls = m_pnLists.value(key);
        ilvl = m_pnLevel;
        if (!ls && m_pnLists.size() < 256) {
            // Made-up list numbers count up from 900000: the first kind gets 900000, the second
            // 900001. The same number is the definition's id and its key in m_listDefs.
            ls = 900000 + int(m_pnLists.size());
            m_pnLists.insert(key, ls);
            ListDef def;
            def.id = ls;
            // All nine levels are filled because \pn text may stand on any of them. Each is
            // indented 360 further than the one before with a hanging first line: level 2 has li
            // 1080 and fi -360, so its number starts at 720.
            for (int level = 0; level < 9; ++level) {
                ListLevelDef lv;
                lv.nfc = m_pnNfc;
                lv.start = m_pnStart;
                lv.li = 360 * (level + 1);
                lv.fi = -360;
                // A bullet uses only the first character of the text before it, or U+2022 when
                // there is none. For numbers, the character whose code is the level index marks
                // the place of the number between the two texts.
                if (m_pnNfc == int(NumberFormat::Bullet)) {
                    lv.text = m_pnBefore.isEmpty() ? QString(QChar(0x2022)) : m_pnBefore.left(1);
                } else {
                    // The number stands alone unless text before or after it is given.
                    lv.text = m_pnBefore + QChar(char16_t(level)) + m_pnAfter;
                }
                lv.hasText = true;
                def.levels.append(lv);
            }
            m_listDefs.insert(ls, def);
        }
    }
    if (ls > 0) {
        // An item ends the runs of the deeper levels of its list: they count anew after
        // it, unless their level says otherwise.
        if (m_listsMade < 4096 + m_data.size() / 64) {
            // Runs are keyed by list number and level, so list 3 at level 1 is 3 * 256 + 1 = 769.
            // An item on level 0 drops levels 1 to 8, one on level 8 drops nothing. The limit on
            // m_listsMade grows with the input: 64000 bytes allow 4096 + 1000 before runs are no
            // longer dropped.
            for (int deeper = qBound(0, ilvl, 8) + 1; deeper <= 8; ++deeper) {
                const auto run = s.lists.constFind((qint64(ls) << 8) | deeper);
                // An entry whose list is null goes too; only a live list marked ListNoRestart
                // keeps counting.
                if (run != s.lists.constEnd() && (!*run || !(*run)->format().boolProperty(ListNoRestart)))
                    s.lists.erase(run);
            }
        }
        QTextList *list = listFor(s, ls, ilvl);
        if (list && s.cur.block().textList() != list)
            list->add(s.cur.block());
        else if (QTextList *old = list ? nullptr : s.cur.block().textList())
            old->remove(s.cur.block()); // a list number that names no list: no list
    } else if (QTextList *old = s.cur.block().textList()) {
        // Neither \ls nor older numbering is in force, so a block that still belongs to a list
        // leaves it.
        old->remove(s.cur.block());
    }
}

// Completes the current paragraph in a fixed order: cursor into the right cell, buffered text,
// formats, then the next block. With insertBlock false the paragraph gets its formats but no new
// one is opened after it.
void Parser::endParagraph(bool insertBlock)
{
    prepareContent();
    Sink &s = sink();
    // The saved state belongs to text after the last paragraph end; kept longer, endText would
    // give a later paragraph the formats of this one.
    m_tailState.reset();
    // The buffered text belongs to this paragraph. Inserted after the new block, it would land in
    // the next one.
    flush(s);
    applyBlockFormat(s);
    if (insertBlock) {
        // The new block starts blank, as its formats become known only when it ends itself. It is
        // remembered so that endText can recognise an empty paragraph left by the last \par.
        s.cur.insertBlock(QTextBlockFormat(), QTextCharFormat());
        s.parOpened = s.cur.block();
    }
    // Makes the next text run the table depth check in prepareContent again.
    s.parHasContent = false;
}

// The end of the body or of a header or footer, with the state in force there. A last
// paragraph without \par takes that state's formats, as other readers give it; the empty
// paragraph a closing \par leaves is not kept (writers end every paragraph with \par).
void Parser::endText(Sink &s, bool closeOpenRows)
{
    // Tells run() that the body is done, so that it does not end it a second time when the input
    // stops.
    if (&s == &m_sinks[0])
        m_bodyEnded = true;
    if (!s.doc)
        return;
    flush(s);
    // Remembered here because the flag is cleared below, while the choice between ending and
    // removing the last paragraph is made after the tables are closed.
    const bool unended = s.parHasContent;
    if (unended) {
        // Its text may have ended inside a group: the formats are those in force there.
        const bool inGroup = &s == &m_sinks[0] && m_tailState;
        // applyBlockFormat reads the top state. In "{\qc text}}" the group with \qc is already
        // closed when the body ends; the state popGroup saved is put back for this one call,
        // otherwise the paragraph would lose its centring.
        if (inGroup)
            m_states.append(*m_tailState);
        applyBlockFormat(s);
        if (inGroup)
            m_states.removeLast();
        s.parHasContent = false;
    }
    // Tables whose rows are complete end here; the cursor moves behind them.
    while (!s.tables.isEmpty() && (closeOpenRows || !s.tables.last().rowOpen))
        closeTable(s);
    // A paragraph with text has its formats by now. What follows deals only with an empty last
    // paragraph.
    if (unended)
        return;
    // (Qt's frames are not known inside the reader's edit block: the paragraph is known
    // as the one the last \par opened.)
    const QTextBlock block = s.cur.block();
    const QTextBlock previous = block.previous();
    // An empty paragraph that carries a break must stay, or the break would be lost with it.
    const bool pending = s.pendingPageBreak || s.pendingColumnBreak || s.pendingNewSection;
    // Removed only if it is the very block the last \par opened, holds nothing but its mark
    // (length 1), is the last of the document and has one before it. "a\par b\par" thus ends with
    // two paragraphs, not three.
    if (!pending && block == s.parOpened && block.length() == 1 && !block.next().isValid() && previous.isValid()) {
        // Qt keeps the format of either paragraph when it joins them: both get the first's.
        s.cur.setBlockFormat(previous.blockFormat());
        // List membership is matched like the format, and also before the join, so that the
        // paragraph left over stays in its list or stays out of one.
        if (QTextList *list = previous.textList())
            list->add(block);
        else if (QTextList *own = block.textList())
            own->remove(block);
        // The block is empty and last, so the character before the end is the separator between
        // the two paragraphs; deleting it joins them.
        s.cur.movePosition(QTextCursor::End);
        s.cur.deletePreviousChar();
        return;
    }
    // The empty paragraph stays: it is the only one, follows a table or carries a break. It takes
    // the formats in force, and its pending flags are used up here.
    applyBlockFormat(s);
}

// A break is kept as a property of the paragraph that follows it. In "one\page two" the text
// before it is ended as a paragraph of its own and the one with "two" takes the flag in
// applyBlockFormat; without text before it, the current paragraph takes it.
void Parser::pageBreak(bool column)
{
    Sink &s = sink();
    if (s.parHasContent)
        endParagraph(true);
    if (column)
        sink().pendingColumnBreak = true;
    else
        sink().pendingPageBreak = true;
}

// Stores one field (kind, width, space or colour) of the border line chosen before by a word such
// as \brdrt, which set borderTarget and borderSide. Border words that come before any such choice
// have no effect.
void Parser::setBorder(int field, int value)
{
    State &s = st();
    if (s.borderTarget == BorderTarget::None)
        return;
    auto apply = [&](QTextFormat &fmt, int side) { fmt.setProperty(borderProperty(side, field), value); };
    if (s.borderTarget == BorderTarget::Para) {
        // Side 4 is \box: the value goes to all four sides of the paragraph.
        if (s.borderSide == 4) {
            for (int side = 0; side < 4; ++side)
                apply(s.pf, side);
        } else {
            apply(s.pf, s.borderSide);
        }
    } else if (s.borderTarget == BorderTarget::Row) {
        // Row borders are only recorded in the row definition; no Qt border is set for them here.
        apply(curDef().borders, s.borderSide);
    } else {
        QTextTableCellFormat &fmt = curDef().pending.format;
        // The field is stored first and Qt's border then worked out anew from all fields stored so
        // far, so kind, width and colour may come in any order.
        apply(fmt, s.borderSide);
        // Qt's own cell borders show what the file asks for.
        const int kind = fmt.intProperty(borderProperty(s.borderSide, BorderKind));
        const int width = fmt.intProperty(borderProperty(s.borderSide, BorderWidthTwips));
        // Without a kind there is no line. With one, a missing or zero width counts as 15 twips,
        // and the line is at least one pixel wide.
        const qreal px = kind ? qMax(1.0, twipsToPixels(width ? width : 15)) : 0.0;
        const QVariant colorVar = fmt.property(borderProperty(s.borderSide, BorderColor));
        // A missing colour and the stored -1 both give black.
        const QBrush brush(
            colorVar.isValid() && colorVar.toInt() >= 0 ? QColor::fromRgb(QRgb(colorVar.toInt())) : QColor(Qt::black));
        // Kinds not named here, such as Triple or Wavy, show as a solid line, while the BorderKind
        // property keeps the exact kind.
        const QTextFrameFormat::BorderStyle style =
            kind == int(BorderStyle::Double)   ? QTextFrameFormat::BorderStyle_Double
            : kind == int(BorderStyle::Dotted) ? QTextFrameFormat::BorderStyle_Dotted
            : kind == int(BorderStyle::Dashed) ? QTextFrameFormat::BorderStyle_Dashed
                                               : QTextFrameFormat::BorderStyle_Solid;
        switch (s.borderSide) {
        case BorderTop:
            fmt.setTopBorder(px);
            fmt.setTopBorderStyle(style);
            fmt.setTopBorderBrush(brush);
            break;
        case BorderLeft:
            fmt.setLeftBorder(px);
            fmt.setLeftBorderStyle(style);
            fmt.setLeftBorderBrush(brush);
            break;
        case BorderBottom:
            fmt.setBottomBorder(px);
            fmt.setBottomBorderStyle(style);
            fmt.setBottomBorderBrush(brush);
            break;
        case BorderRight:
            fmt.setRightBorder(px);
            fmt.setRightBorderStyle(style);
            fmt.setRightBorderBrush(brush);
            break;
        }
    }
}

// Most words here change only the state of the current group; the document sees them when
// applyBlockFormat runs at the paragraph's end. Only \par, \page and \column act on the text at
// once. Lengths use param rather than v, because v turns a missing number into 1.
void Parser::paragraphWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_par:
        if (s.dest == Dest::Normal) {
            endParagraph(true);
        } else if (s.dest == Dest::FontTable && m_overflowDepth == 0) {
            // Other readers end the font entry being read here, and a paragraph of the
            // body too; the body's text then has no default font (they take it up again at
            // a \plain, whose font the table has renamed by then: not followed).
            commitFont();
            m_deff = -1;
            // The table's group is still open, so further characters start another entry, as they
            // do after a ';' in addChar.
            m_fontOpen = true;
            endParagraph(true);
        }
        break;
    // Resets everything that belongs to the paragraph, including list, table depth and the chosen
    // border side. The character format stays, and so does a pending \page, which is kept in the
    // sink and not in the state.
    case Kw::k_pard:
        s.pf = QTextBlockFormat();
        s.tabs.clear();
        s.leaders.clear();
        s.sl = 0;
        s.slmult = false;
        s.style = -1;
        s.ls = s.ilvl = s.itap = 0;
        s.borderTarget = BorderTarget::None;
        s.frameWords.clear();
        m_pnActive = false;
        break;
    case Kw::k_ql: s.pf.setAlignment(Qt::AlignLeft); break;
    case Kw::k_qc: s.pf.setAlignment(Qt::AlignHCenter); break;
    case Kw::k_qr: s.pf.setAlignment(Qt::AlignRight); break;
    case Kw::k_qj: s.pf.setAlignment(Qt::AlignJustify); break;
    case Kw::k_li: s.pf.setLeftMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::k_ri: s.pf.setRightMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::k_fi: s.pf.setTextIndent(twipsToPixels(clampTwips(param))); break;
    case Kw::k_sb: s.pf.setTopMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::k_sa: s.pf.setBottomMargin(twipsToPixels(clampTwips(param))); break;
    // Both words work the line height out anew, so either may come first. \sl360\slmult1 gives 360
    // / 240 = 150 percent, \sl-240 without \slmult an exact height of 240 twips, \sl240 a minimum
    // of the same height, and \sl0 returns to automatic height.
    case Kw::k_sl:
    case Kw::k_slmult:
        if (kw == Kw::k_sl)
            s.sl = clampTwips(param);
        else
            s.slmult = on;
        if (s.sl == 0)
            s.pf.clearProperty(QTextFormat::LineHeight), s.pf.clearProperty(QTextFormat::LineHeightType);
        else if (s.slmult)
            s.pf.setLineHeight(s.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (s.sl < 0)
            s.pf.setLineHeight(twipsToPixels(-s.sl), QTextBlockFormat::FixedHeight);
        else
            s.pf.setLineHeight(twipsToPixels(s.sl), QTextBlockFormat::MinimumHeight);
        break;
    case Kw::k_keep: s.pf.setNonBreakableLines(on); break;
    case Kw::k_keepn:
        // Switching off clears the property instead of storing false, so the format equals one
        // that never had it.
        if (on)
            s.pf.setProperty(ParaKeepNext, true);
        else
            s.pf.clearProperty(ParaKeepNext);
        break;
    case Kw::k_pagebb:
        s.pf.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        break;
    // Kind and leader come before the stop they describe, as in \tqr\tldot\tx9000, and wait in the
    // state until \tx uses them.
    case Kw::k_tqr: s.tabKind = 1; break;
    case Kw::k_tqc: s.tabKind = 2; break;
    case Kw::k_tqdec: s.tabKind = 3; break;
    case Kw::k_tldot: s.tabLeader = int(TabLeader::Dots); break;
    case Kw::k_tlhyph: s.tabLeader = int(TabLeader::Hyphens); break;
    case Kw::k_tlul: s.tabLeader = int(TabLeader::Underline); break;
    case Kw::k_tlth: s.tabLeader = int(TabLeader::ThickLine); break;
    case Kw::k_tleq: s.tabLeader = int(TabLeader::Equals); break;
    case Kw::k_tx:
        if (s.tabs.size() < 64) {
            QTextOption::Tab tab;
            tab.position = twipsToPixels(clampTwips(param));
            tab.type = s.tabKind == 1   ? QTextOption::RightTab
                       : s.tabKind == 2 ? QTextOption::CenterTab
                       : s.tabKind == 3 ? QTextOption::DelimiterTab
                                        : QTextOption::LeftTab;
            // A decimal tab aligns at the point.
            if (s.tabKind == 3)
                tab.delimiter = QLatin1Char('.');
            s.tabs.append(tab);
            // One digit is added for each stop, which keeps the string as long as the tab list, so
            // that position i in both means the same tab.
            s.leaders.append(QChar(u'0' + s.tabLeader));
        }
        // Also reset when the stop was dropped at the limit of 64; otherwise its kind and leader
        // would pass to the next \tx.
        s.tabKind = 0;
        s.tabLeader = 0;
        break;
    case Kw::k_brdrt:
    case Kw::k_brdrl:
    case Kw::k_brdrb:
    case Kw::k_brdrr:
    case Kw::k_box:
        // Only chooses where the border words that follow go; setBorder does the storing.
        s.borderTarget = BorderTarget::Para;
        s.borderSide = kw == Kw::k_brdrt   ? BorderTop
                       : kw == Kw::k_brdrl ? BorderLeft
                       : kw == Kw::k_brdrb ? BorderBottom
                       : kw == Kw::k_brdrr ? BorderRight
                                           : 4;
        break;
    case Kw::k_cbpat:
        if (color(v).isValid())
            s.pf.setBackground(color(v));
        else
            s.pf.clearBackground();
        break;
    // The value is in hundredths of a percent: 2500 is 25 percent, 10000 is full.
    case Kw::k_shading: s.pf.setProperty(ParaShadingPercent, qBound(0, v, 10000)); break;
    case Kw::k_intbl:
        // Only raises the depth to 1: after \itap2 an \intbl leaves it at 2.
        if (s.itap < 1)
            s.itap = 1;
        break;
    // The bound here is wide; prepareContent cuts the depth to the table limit when content
    // arrives.
    case Kw::k_itap: s.itap = qBound(0, v, 1 << 16); break;
    case Kw::k_ls:
        // List number 0 normally means no list. Only if the file defines an override for 0 is it
        // replaced by ListNumberZero, which stands for that list. Negative numbers give no list.
        s.ls = v > 0 ? v : v == 0 && m_overrides.contains(ListNumberZero) ? ListNumberZero : 0;
        if (s.dest == Dest::ListOverride) // the list number an override entry gives
            m_overrideLs = v;
        break;
    case Kw::k_ilvl: s.ilvl = qBound(0, v, 8); break;
    case Kw::k_page:
        if (s.dest == Dest::Normal)
            pageBreak(false);
        break;
    case Kw::k_column:
        if (s.dest == Dest::Normal)
            pageBreak(true);
        break;
    default: break;
    }
}

// Each word sets one field of the side chosen before: \brdrt\brdrs\brdrw15 gives the paragraph's
// top line the kind Single and then the width 15.
void Parser::borderWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_brdrs: setBorder(BorderKind, int(BorderStyle::Single)); break;
    case Kw::k_brdrth: setBorder(BorderKind, int(BorderStyle::Thick)); break;
    case Kw::k_brdrdb: setBorder(BorderKind, int(BorderStyle::Double)); break;
    case Kw::k_brdrdot: setBorder(BorderKind, int(BorderStyle::Dotted)); break;
    case Kw::k_brdrdash: setBorder(BorderKind, int(BorderStyle::Dashed)); break;
    case Kw::k_brdrhair: setBorder(BorderKind, int(BorderStyle::Hairline)); break;
    case Kw::k_brdrdashd: setBorder(BorderKind, int(BorderStyle::DotDash)); break;
    case Kw::k_brdrdashdd: setBorder(BorderKind, int(BorderStyle::DotDotDash)); break;
    case Kw::k_brdrtriple: setBorder(BorderKind, int(BorderStyle::Triple)); break;
    case Kw::k_brdrwavy: setBorder(BorderKind, int(BorderStyle::Wavy)); break;
    case Kw::k_brdrinset: setBorder(BorderKind, int(BorderStyle::Inset)); break;
    case Kw::k_brdroutset: setBorder(BorderKind, int(BorderStyle::Outset)); break;
    case Kw::k_brdremboss: setBorder(BorderKind, int(BorderStyle::Emboss)); break;
    case Kw::k_brdrengrave: setBorder(BorderKind, int(BorderStyle::Engrave)); break;
    case Kw::k_brdrnone: setBorder(BorderKind, int(BorderStyle::None)); break;
    case Kw::k_brdrw: setBorder(BorderWidthTwips, qBound(0, v, 255)); break;
    case Kw::k_brsp: setBorder(BorderSpaceTwips, qBound(0, v, 31680)); break;
    // The alpha bits are cut off because an opaque colour read as int would be negative, and
    // setBorder takes negative values as no colour. Red is stored as 0xFF0000, an invalid colour
    // as -1.
    case Kw::k_brdrcf: setBorder(BorderColor, color(v).isValid() ? int(color(v).rgb() & 0xFFFFFF) : -1); break;
    default: break;
    }
}

// Changes the character format of the current group, then calls cfChanged so that addAscii and
// addChar see a new generation and flush the text collected under the old format. A change without
// that call would not reach the following text while the buffer still holds the old generation.
void Parser::characterWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_plain:
        s.cf = QTextCharFormat();
        // The code page goes back along with the format, since handleByte decodes bytes from 0x80
        // up with it. The file's own page is the fallback when the default font is not in the
        // table.
        s.cp = m_ansi;
        if (auto fi = m_fontIndex.constFind(m_deff); fi != m_fontIndex.constEnd())
            s.cp = fontPage(*fi);
        cfChanged();
        break;
    case Kw::k_b:
        if (on)
            s.cf.setFontWeight(QFont::Bold);
        else
            s.cf.clearProperty(QTextFormat::FontWeight);
        cfChanged();
        break;
    case Kw::k_i:
        if (on)
            s.cf.setFontItalic(true);
        else
            s.cf.clearProperty(QTextFormat::FontItalic);
        cfChanged();
        break;
    case Kw::k_ul:
    case Kw::k_uld:
    case Kw::k_uldash:
    case Kw::k_uldashd:
    case Kw::k_uldashdd:
    case Kw::k_uldb:
    case Kw::k_ulw:
    case Kw::k_ulwave:
    case Kw::k_ulth:
    case Kw::k_ululdbwave:
    case Kw::k_ulhwave:
    case Kw::k_ulldash:
    case Kw::k_ulthd:
    case Kw::k_ulthdash:
    case Kw::k_ulthdashd:
    case Kw::k_ulthdashdd:
    case Kw::k_ulthldash: {
        // Any underline word with 0 removes the underline, whichever word set it: Qt's style, its
        // plain underline flag and the exact kind.
        if (!on) {
            s.cf.clearProperty(QTextFormat::TextUnderlineStyle);
            s.cf.clearProperty(QTextFormat::FontUnderline);
            s.cf.clearProperty(CharUnderlineKind);
            cfChanged();
            break;
        }
        UnderlineKind k = UnderlineKind::Single;
        QTextCharFormat::UnderlineStyle qs = QTextCharFormat::SingleUnderline;
        switch (kw) {
        case Kw::k_uld:
            k = UnderlineKind::Dotted;
            qs = QTextCharFormat::DotLine;
            break;
        case Kw::k_uldash:
            k = UnderlineKind::Dash;
            qs = QTextCharFormat::DashUnderline;
            break;
        case Kw::k_uldashd:
            k = UnderlineKind::DashDot;
            qs = QTextCharFormat::DashDotLine;
            break;
        case Kw::k_uldashdd:
            k = UnderlineKind::DashDotDot;
            qs = QTextCharFormat::DashDotDotLine;
            break;
        case Kw::k_uldb: k = UnderlineKind::Double; break;
        case Kw::k_ulw: k = UnderlineKind::Words; break;
        case Kw::k_ulwave:
            k = UnderlineKind::Wave;
            qs = QTextCharFormat::WaveUnderline;
            break;
        case Kw::k_ulth: k = UnderlineKind::Thick; break;
        case Kw::k_ululdbwave:
            k = UnderlineKind::DoubleWave;
            qs = QTextCharFormat::WaveUnderline;
            break;
        case Kw::k_ulhwave:
            k = UnderlineKind::HeavyWave;
            qs = QTextCharFormat::WaveUnderline;
            break;
        case Kw::k_ulldash:
            k = UnderlineKind::LongDash;
            qs = QTextCharFormat::DashUnderline;
            break;
        case Kw::k_ulthd:
            k = UnderlineKind::ThickDotted;
            qs = QTextCharFormat::DotLine;
            break;
        case Kw::k_ulthdash:
            k = UnderlineKind::ThickDash;
            qs = QTextCharFormat::DashUnderline;
            break;
        case Kw::k_ulthdashd:
            k = UnderlineKind::ThickDashDot;
            qs = QTextCharFormat::DashDotLine;
            break;
        case Kw::k_ulthdashdd:
            k = UnderlineKind::ThickDashDotDot;
            qs = QTextCharFormat::DashDotDotLine;
            break;
        case Kw::k_ulthldash:
            k = UnderlineKind::ThickLongDash;
            qs = QTextCharFormat::DashUnderline;
            break;
        default: break;
        }
        s.cf.setUnderlineStyle(qs);
        // A missing CharUnderlineKind stands for a single line, so plain underlines carry no extra
        // property.
        if (k == UnderlineKind::Single)
            s.cf.clearProperty(CharUnderlineKind);
        else
            s.cf.setProperty(CharUnderlineKind, int(k));
        cfChanged();
        break;
    }
    case Kw::k_ulnone:
        s.cf.clearProperty(QTextFormat::TextUnderlineStyle);
        s.cf.clearProperty(QTextFormat::FontUnderline);
        s.cf.clearProperty(CharUnderlineKind);
        cfChanged();
        break;
    case Kw::k_strike:
        if (on)
            s.cf.setFontStrikeOut(true);
        else if (!s.cf.boolProperty(CharDoubleStrike)) // the double line is a word of its own
            s.cf.clearProperty(QTextFormat::FontStrikeOut);
        cfChanged();
        break;
    case Kw::k_striked:
        if (on) {
            // Qt draws just one line; CharDoubleStrike records that two are meant.
            s.cf.setFontStrikeOut(true);
            s.cf.setProperty(CharDoubleStrike, true);
        } else {
            s.cf.clearProperty(QTextFormat::FontStrikeOut);
            s.cf.clearProperty(CharDoubleStrike);
        }
        cfChanged();
        break;
    // \sub and \super write the same property, so the later one replaces the earlier.
    case Kw::k_sub:
        s.cf.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        cfChanged();
        break;
    case Kw::k_super:
        s.cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        cfChanged();
        break;
    case Kw::k_nosupersub:
        s.cf.clearProperty(QTextFormat::TextVerticalAlignment);
        cfChanged();
        break;
    case Kw::k_up:
    case Kw::k_dn: {
        const int off = qBound(-3276, hasParam ? param : 6, 3276) * (kw == Kw::k_dn ? -1 : 1);
        if (off)
            s.cf.setProperty(CharBaselineOffset, off);
        else
            s.cf.clearProperty(CharBaselineOffset);
        cfChanged();
        break;
    }
    case Kw::k_rtlch:
    // These words only choose which font property the next \af writes, as in \hich\af3. The format
    // itself is unchanged, so no cfChanged is needed.
    case Kw::k_ltrch: s.scriptFont = CharFontComplex; break;
    case Kw::k_loch: s.scriptFont = CharFontLowAnsi; break;
    case Kw::k_hich: s.scriptFont = CharFontHighAnsi; break;
    case Kw::k_dbch: s.scriptFont = CharFontEastAsian; break;
    case Kw::k_af:
        // Turns the file's font number into the index held in m_fontIndex. An unknown number
        // leaves the font set before.
        if (const auto fi = m_fontIndex.constFind(param); hasParam && fi != m_fontIndex.constEnd()) {
            s.cf.setProperty(s.scriptFont, *fi);
            cfChanged();
        }
        break;
    // The size for complex scripts is kept in half points as it came, whereas \fs below is halved
    // for Qt.
    case Kw::k_afs:
        if (hasParam && param > 0)
            s.cf.setProperty(CharSizeComplex, qBound(1, param, 3276));
        else
            s.cf.clearProperty(CharSizeComplex);
        cfChanged();
        break;
    case Kw::k_fs:
        // \fs21 gives 10.5 points. Zero, a negative or a missing number clears the size, and the
        // text shows in the 12 points run() set as the document's default.
        if (hasParam && param > 0)
            s.cf.setFontPointSize(qBound(1, param, 3276) / 2.0);
        else
            s.cf.clearProperty(QTextFormat::FontPointSize);
        cfChanged();
        break;
    case Kw::k_cf:
        // hasParam is tested as well because v is 1 for a bare \cf, which would otherwise pick
        // colour 1.
        if (color(v).isValid() && hasParam)
            s.cf.setForeground(color(v));
        else
            s.cf.clearForeground();
        cfChanged();
        break;
    case Kw::k_highlight:
    case Kw::k_cb:
        if (hasParam && color(param).isValid()) {
            s.cf.setBackground(color(param));
            // Marks the background as a highlight, so that a later \chcbpat does not paint over
            // it.
            s.cf.setProperty(CharHighlight, true);
        } else {
            s.cf.clearBackground();
            s.cf.clearProperty(CharHighlight);
        }
        cfChanged();
        break;
    case Kw::k_chcbpat:
        if (color(v).isValid() && hasParam) {
            s.cf.setProperty(CharShadingColor, color(v));
            // Highlight and shading share Qt's one background, and the highlight wins: after
            // \highlight2\chcbpat3 the background is colour 2, while colour 3 is kept in
            // CharShadingColor.
            if (!s.cf.hasProperty(CharHighlight))
                s.cf.setBackground(color(v));
        } else {
            s.cf.clearProperty(CharShadingColor);
        }
        cfChanged();
        break;
    case Kw::k_chshdng:
        s.cf.setProperty(CharShadingPercent, qBound(0, v, 10000));
        cfChanged();
        break;
    case Kw::k_v:
        // Hidden text is still inserted like any other; it only carries this property.
        if (on)
            s.cf.setProperty(CharHidden, true);
        else
            s.cf.clearProperty(CharHidden);
        cfChanged();
        break;
    case Kw::k_protect:
        if (on)
            s.cf.setProperty(CharProtected, true);
        else
            s.cf.clearProperty(CharProtected);
        cfChanged();
        break;
    case Kw::k_caps:
    case Kw::k_scaps:
    case Kw::k_qnlcaps:
        // The three words share one Qt property, so the last one read holds. The characters are
        // stored as written; only their display changes.
        if (on)
            s.cf.setFontCapitalization(kw == Kw::k_caps    ? QFont::AllUppercase
                                       : kw == Kw::k_scaps ? QFont::SmallCaps
                                                           : QFont::AllLowercase);
        else
            s.cf.clearProperty(QTextFormat::FontCapitalization);
        cfChanged();
        break;
    default: break;
    }
}

} // namespace wp::rtfreader
