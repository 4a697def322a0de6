// RTF reader: one pass over the tokens of the file, building the QTextDocument through
// cursors and the side records of the WPDocument as it goes. Text is collected per format
// run and inserted in one piece; no allocation is made per character. This file holds the
// token loop, groups, text and the dispatch of control words by kind and topic; the
// document is built by topic in the files named in WPRtfParser.h.
#include "WPRtfParser.h"
#include "WPRtfTokenizer.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QTextBlock>

#include <new>
#include <string_view>

namespace wp {

bool WPRtfFormat::UseForFormatName(const QString &name)
{
    return name.compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("WPTOOLS"), Qt::CaseInsensitive) == 0;
}

namespace rtfreader {

bool Parser::run()
{
    const char *p = m_data.constData();
    const char *end = p + m_data.size();
    // Header: optional white space, then "{\rtf".
    while (p < end && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t'))
        ++p;
    if (end - p < 5 || std::string_view(p, 5) != "{\\rtf")
        return false;

    m_doc->clear();
    m_ansi = WPCodePage::get(m_doc->ansiCodePage());
    m_section.page = m_doc->pageSetup();
    m_doc->sections().clear();
    QTextDocument *text = m_doc->textDocument();
    text->setUndoRedoEnabled(false);
    // Text without a size of its own is 12 pt in RTF, whatever the program's font is; without
    // a default font from the font table, it shows in the program's font.
    m_doc->setDefaultFont(-1);
    QFont base = text->defaultFont();
    base.setFamilies({QGuiApplication::font().family()});
    base.setPointSizeF(12);
    text->setDefaultFont(base);
    Sink main;
    main.doc = text;
    main.cur = QTextCursor(text);
    m_sinks.append(main);
    m_sinks[0].cur.beginEditBlock();
    m_states.reserve(64);
    m_states.append(State());
    st().cp = m_ansi;
    int depth = 0;

    m_lookBudget = 65536 + qint64(m_data.size()) * 4;
    WPRtfTokenizer tokens(p, end);
    m_tokens = &tokens;
    for (;;) {
        // Plain text goes in as a run when nothing is to be skipped or combined.
        const bool runs = m_skip == 0 && st().dest == Dest::Normal && m_overflowDepth == 0 && m_lead < 0;
        const WPRtfToken t = tokens.next(runs);
        m_at = tokens.tokenStart();
        if (t.kind == WPRtfToken::End)
            break;
        switch (t.kind) {
        case WPRtfToken::GroupOpen:
            ++depth;
            pushGroup();
            continue;
        case WPRtfToken::GroupClose:
            --depth;
            if (depth == 0 && m_overflowDepth == 0 && m_states.size() == 2)
                endText(m_sinks[0], false); // the body ends with the group that holds it
            popGroup();
            if (depth <= 0)
                break;
            continue;
        case WPRtfToken::Word: handleWord(t.word, t.hasParam, t.param); continue;
        case WPRtfToken::Binary:
            // Binary data: taken for a picture, skipped elsewhere.
            if (st().dest == Dest::Picture && m_overflowDepth == 0)
                m_pict.hex.append(t.data, t.size);
            m_star = false;
            continue;
        case WPRtfToken::HexByte: handleByte(t.byte); continue;
        case WPRtfToken::BadHex: continue;
        case WPRtfToken::Symbol:
            switch (t.symbol) {
            case '*': m_star = true; break;
            case '\\':
            case '{':
            case '}': handleByte((unsigned char)t.symbol); break;
            case '~': addSpecial(0x00A0); break;
            case '-': addSpecial(0x00AD); break;
            case '_': addSpecial(0x2011); break;
            case '\r':
            case '\n': handleWord("par", false, 0); break;
            case '\t': handleWord("tab", false, 0); break;
            default:
                if (m_skip > 0)
                    --m_skip;
                break;
            }
            continue;
        case WPRtfToken::Text: addAscii(t.data, t.size); continue;
        case WPRtfToken::Byte:
            if (t.byte >= 0x80 && m_skip == 0 && m_lead < 0 && rawTrailByte(t.byte))
                continue;
            if (t.byte == '\t')
                handleWord("tab", false, 0);
            else if (t.byte >= 0x20 || t.byte == 0)
                handleByte(t.byte);
            continue;
        case WPRtfToken::End: break;
        }
        break;
    }

    // End of input (also for truncated files): close what is open. The body's last
    // paragraph takes the formats in force where the text ends.
    while (m_states.size() > 2 || m_overflowDepth > 0) {
        if (m_overflowDepth > 0)
            --m_overflowDepth;
        else
            popGroup();
    }
    if (!m_bodyEnded && m_states.size() == 2)
        endText(m_sinks[0], false);
    while (m_states.size() > 1)
        popGroup();
    for (int i = m_sinks.size() - 1; i >= 0; --i) {
        Sink &s = m_sinks[i];
        flush(s);
        finishTables(s);
    }
    // Fields still open end where the text ends.
    while (!m_fields.isEmpty())
        closeField();
    for (const EmptyField &empty : std::as_const(m_emptyFields)) {
        if (empty.index >= m_doc->fields().size())
            continue;
        QTextCursor &result = m_doc->fields()[empty.index].result;
        if (!result.document())
            continue;
        result.setPosition(qBound(0, empty.position, result.document()->characterCount() - 1));
    }
    for (int index : std::as_const(m_pointBookmarks)) {
        if (index < m_doc->bookmarks().size()) {
            QTextCursor &range = m_doc->bookmarks()[index].range;
            range.setPosition(range.position());
        }
    }
    for (int kind = 0; kind < WPDocument::ScriptFonts; ++kind)
        m_doc->setScriptFont(
            WPDocument::ScriptFont(kind), m_scriptFonts[kind] >= 0 ? m_fontIndex.value(m_scriptFonts[kind], -1) : -1);
    commitSection();
    m_sinks[0].cur.endEditBlock();
    for (const QTextCursor &at : std::as_const(m_mergedCells))
        if (QTextTable *t = at.currentTable())
            joinParagraphsBetweenTables(t->cellAt(at.position()));
    text->setUndoRedoEnabled(true);
    text->setModified(false);
    return true;
}

void Parser::pushGroup()
{
    m_skip = 0;
    m_lead = -1; // a lead byte without its trail byte is dropped
    if (m_states.size() >= m_limits.maxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    const Dest parentDest = st().dest;
    m_states.append(m_states.last());
    const bool parentOwns = st().destOwner;
    State &s = st();
    s.groupStart = m_at;
    s.destOwner = false;
    s.headerOwner = false;
    s.shapeOwner = false;
    if (parentDest == Dest::FontTable && parentOwns) {
        commitFont();
        m_fontOpen = true;
    } else if (parentDest == Dest::StyleSheet && parentOwns) {
        commitStyle(m_states[m_states.size() - 2]);
        s.dest = Dest::StyleEntry;
        s.destOwner = true;
        s.cf = QTextCharFormat();
        s.pf = QTextBlockFormat();
        s.tabs.clear();
        s.leaders.clear();
        cfChanged();
        m_style = WPStyle();
        m_styleOpen = true;
    }
    m_star = false;
}

void Parser::popGroup()
{
    m_skip = 0;
    m_lead = -1;
    m_star = false;
    if (m_overflowDepth > 0) {
        if (m_overflowSkip == m_overflowDepth)
            m_overflowSkip = 0;
        --m_overflowDepth;
        return;
    }
    if (m_states.size() <= 1)
        return;
    // A field ends with the group that opened it, and so does a field inside an instruction.
    if (!m_fields.isEmpty()) {
        OpenField &f = m_fields.last();
        while (!f.nested.isEmpty() && f.nested.last().depth >= m_states.size()) {
            f.inst.append(QChar(FieldEndMark));
            f.nested.removeLast();
        }
    }
    while (!m_fields.isEmpty() && m_fields.last().depth >= m_states.size())
        closeField();
    if (m_textDepth == m_states.size() && st().sink == 0 && m_sinks[0].parHasContent) {
        m_tailState = st();
        m_textDepth = -1;
    }
    const State closing = m_states.takeLast();
    if (closing.destOwner)
        endDestination(closing);
    if (closing.shapeOwner) {
        // Words and properties may follow the picture: the shape is complete only now.
        if (WPPicture *pic = m_shape.pictureId ? m_doc->picture(m_shape.pictureId) : nullptr)
            pic->shape = m_shape.info;
        m_shape.active = false;
    }
    if (closing.headerOwner && closing.sink < m_sinks.size()) {
        Sink &s = m_sinks[closing.sink];
        m_states.append(closing); // the header's last paragraph takes the header's formats
        endText(s, true);
        m_states.removeLast();
        s.lists.clear();
        s.cur.endEditBlock();
    }
}

void Parser::endDestination(const State &closing)
{
    switch (closing.dest) {
    case Dest::FontTable:
    case Dest::StyleEntry:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::List:
    case Dest::ListOverride: endHeaderDestination(closing); break;
    case Dest::RowDef:
        // A nested row's definition given ahead with its depth waits for a row of that depth.
        if (closing.nestProps && m_nestDefAhead && closing.itap > 1 && closing.itap <= m_limits.maxTableDepth) {
            m_nestDefsByDepth.insert(closing.itap, m_nestDef);
            m_nestDefAhead = false;
        }
        break;
    case Dest::Picture:
    case Dest::BookmarkStart:
    case Dest::BookmarkEnd:
    case Dest::FormFieldName:
    case Dest::ShapeValue:
    case Dest::ExtraData: endObjectDestination(closing); break;
    default: break;
    }
}

void Parser::handleByte(unsigned char b)
{
    if (m_overflowDepth > 0 && st().dest != Dest::Normal)
        return;
    const Dest d = st().dest;
    if (d == Dest::Picture || d == Dest::ExtraBytes) {
        const int v = WPRtfTokenizer::hexDigit(char(b));
        if (v < 0)
            return; // white space and stray characters in hex data
        int &nibble = d == Dest::Picture ? m_pict.nibble : m_extraNibble;
        QByteArray &out = d == Dest::Picture ? m_pict.hex : m_extraBytes;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.append(char(nibble * 16 + v));
            nibble = -1;
        }
        return;
    }
    if (d == Dest::Skip || d == Dest::ColorTable || d == Dest::ListTable || d == Dest::List ||
        d == Dest::ListOverrideTable || d == Dest::ListOverride || d == Dest::LfoLevel || d == Dest::ShapeInst ||
        d == Dest::ExtraData || d == Dest::StyleSheet || d == Dest::PnDef || d == Dest::RowDef) {
        if (d == Dest::ColorTable && b == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(QColor(qBound(0, m_red, 255), qBound(0, m_green, 255), qBound(0, m_blue, 255)));
            m_red = m_green = m_blue = -1;
        }
        if (m_skip > 0)
            --m_skip;
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    const WPCodePage *cp = st().cp ? st().cp : m_ansi;
    if (m_lead >= 0) {
        const char16_t ch = cp->toUnicode((unsigned char)m_lead, b);
        m_lead = -1;
        addChar(ch);
        return;
    }
    if (b >= 0x80 && cp->isLeadByte(b)) {
        m_lead = b;
        return;
    }
    addChar(b < 0x80 ? char16_t(b) : cp->toUnicode(b));
}

// A lead byte of a double-byte code page written as it stands takes the next byte as its
// trail byte, also where that is "\\", "{" or "}" (as in Shift-JIS): it is no RTF syntax there.
// A trail byte written as \'hh is read as such.
bool Parser::rawTrailByte(unsigned char lead)
{
    if (st().dest != Dest::Normal || m_overflowDepth > 0 || !m_tokens)
        return false;
    const WPCodePage *cp = st().cp ? st().cp : m_ansi;
    if (!cp->isLeadByte(lead))
        return false;
    const char *p = m_tokens->position();
    if (p >= m_tokens->end())
        return false;
    const unsigned char trail = (unsigned char)*p;
    if (trail < 0x40 || (trail == '\\' && p + 1 < m_tokens->end() && p[1] == '\''))
        return false;
    m_tokens->setPosition(p + 1);
    addChar(cp->toUnicode(lead, trail));
    return true;
}

void Parser::addSpecial(char16_t c)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    addChar(c);
}

void Parser::addAscii(const char *p, qsizetype n)
{
    prepareContent();
    Sink &s = sink();
    const State &state = st();
    if (s.bufGen != state.cfGen) {
        flush(s);
        s.bufFmt = state.cf;
        s.bufGen = state.cfGen;
    }
    s.buf.append(QLatin1StringView(p, n));
    s.parHasContent = true;
    if (state.sink == 0)
        noteBodyText();
}

void Parser::addChar(char16_t c)
{
    m_lead = -1;
    State &state = st();
    switch (state.dest) {
    case Dest::Normal: {
        if (m_overflowDepth > 0 && m_overflowSkip > 0)
            return;
        if (c < 0x20 && c != u'\t')
            return; // control characters are no text (a tab comes as its word)
        prepareContent();
        Sink &s = sink();
        if (s.bufGen != state.cfGen) {
            flush(s);
            s.bufFmt = state.cf;
            s.bufGen = state.cfGen;
        }
        s.buf.append(QChar(c));
        s.parHasContent = true;
        if (state.sink == 0)
            noteBodyText();
        return;
    }
    case Dest::FontTable:
        if (c == ';') {
            commitFont();
            m_fontOpen = true; // more entries may follow without braces
        } else if (m_font.name.size() < 256) {
            m_font.name.append(QChar(c));
        }
        return;
    case Dest::StyleEntry:
        if (m_style.name.size() < 256)
            m_style.name.append(QChar(c));
        return;
    case Dest::FieldInst:
        if (!m_fields.isEmpty() && m_fields.last().inst.size() < 4096)
            m_fields.last().inst.append(QChar(c));
        return;
    case Dest::BookmarkStart:
    case Dest::BookmarkEnd:
    case Dest::FormFieldName:
        if (m_name.size() < 256)
            m_name.append(QChar(c));
        return;
    case Dest::LevelText:
        if (c == ';' && !m_levelText.isEmpty() && m_levelText.size() > m_levelText.at(0).unicode())
            return;
        if (m_levelText.size() < 64)
            m_levelText.append(QChar(c));
        return;
    case Dest::PnTextBefore:
    case Dest::PnTextAfter: {
        QString &text = state.dest == Dest::PnTextBefore ? m_pnBefore : m_pnAfter;
        if (text.size() < 32)
            text.append(QChar(c));
        return;
    }
    case Dest::ExtraName:
        if (m_extra.Name.size() < 4096)
            m_extra.Name.append(QChar(c));
        return;
    case Dest::ExtraText: m_extra.Text.append(QChar(c)); return;
    case Dest::InfoTitle:
    case Dest::InfoSubject:
    case Dest::InfoAuthor:
    case Dest::InfoKeywords:
    case Dest::InfoComments:
        if (QString *text = infoText(state.dest); text && text->size() < 65536)
            text->append(c == 0x2028 ? QChar(u'\n') : QChar(c)); // \line: a line break
        return;
    case Dest::ShapeName:
        if (m_shape.sn.size() < 64)
            m_shape.sn.append(QChar(c));
        return;
    case Dest::ShapeValue:
        if (m_shape.sv.size() < 65536)
            m_shape.sv.append(QChar(c));
        return;
    default: return;
    }
}

void Parser::flush(Sink &s)
{
    if (s.buf.isEmpty())
        return;
    s.cur.insertText(s.buf, s.bufFmt);
    s.buf.clear();
}

// Before text or a paragraph end: the cursor must stand in the right table cell.
void Parser::prepareContent()
{
    Sink &s = sink();
    if (s.parHasContent) {
        // Paragraph properties hold for the whole paragraph, wherever they stand in it: a
        // paragraph marked as a table's only after its first text moves into the cell.
        if (st().itap > 0 && !s.parMoved && s.tables.isEmpty())
            moveParagraphIntoTable(s);
        return;
    }
    s.parMoved = false;
    ensureDepth(qMin(st().itap, m_limits.maxTableDepth));
}

void Parser::handleWord(std::string_view word, bool hasParam, int param)
{
    const bool star = m_star;
    m_star = false;
    if (m_overflowDepth > 0) {
        // Groups beyond the depth limit change nothing but their text; a destination
        // marked as skippable (\*) there is skipped with its groups.
        if (star && m_overflowSkip == 0)
            m_overflowSkip = m_overflowDepth;
        return;
    }
    const WPRtfKeyword *entry = rtfKeyword(word);
    State &s = st();
    if (!entry) {
        if (star)
            setDest(Dest::Skip);
        else if (m_skip > 0)
            --m_skip;
        return;
    }
    if (s.dest == Dest::Skip)
        return;
    if (entry->kind == WPRtfKind::Skip) {
        setDest(Dest::Skip);
        return;
    }
    const Kw kw = entry->id;
    if (m_skip > 0 && kw != Kw::k_u) {
        --m_skip; // a control word stands for one skipped character
        return;
    }
    Arg a;
    a.hasParam = hasParam;
    a.param = param;
    a.v = hasParam ? param : 1;
    a.on = !hasParam || param != 0;
    if ((s.dest == Dest::ListLevel || s.dest == Dest::LevelText) && listLevelWord(kw, a))
        return;
    if (entry->kind == WPRtfKind::Symbol) {
        addSpecial(entry->symbol);
        return;
    }
    switch (entry->topic) {
    case WPRtfTopic::None: break;
    case WPRtfTopic::Document: documentWord(kw, a); break;
    case WPRtfTopic::Header: headerWord(kw, a); break;
    case WPRtfTopic::List: listWord(kw, a); break;
    case WPRtfTopic::Paragraph: paragraphWord(kw, a); break;
    case WPRtfTopic::Border: borderWord(kw, a); break;
    case WPRtfTopic::Character: characterWord(kw, a); break;
    case WPRtfTopic::Row: rowWord(kw, a); break;
    case WPRtfTopic::Table: tableWord(kw, a); break;
    case WPRtfTopic::Section: sectionWord(kw, a); break;
    case WPRtfTopic::Field: fieldWord(kw, a); break;
    case WPRtfTopic::Picture: pictureWord(kw, a); break;
    case WPRtfTopic::Shape: shapeWord(kw, a); break;
    case WPRtfTopic::Extra: extraWord(kw, a); break;
    case WPRtfTopic::Kept: keptWord(kw, a); break;
    case WPRtfTopic::KeptWord:
        // Footnote and endnote numbering of the document, written back as it came.
        if (s.dest == Dest::Normal && s.sink == 0 && m_doc->keptRtfWords().size() < 1024)
            appendWord(m_doc->keptRtfWords(), word, hasParam, param);
        break;
    case WPRtfTopic::Frame:
        if (s.dest == Dest::Normal && s.frameWords.size() < 512)
            appendWord(s.frameWords, word, hasParam, param);
        break;
    }
}

void Parser::appendWord(QByteArray &out, std::string_view word, bool hasParam, int param)
{
    out.append('\\').append(word.data(), qsizetype(word.size()));
    if (hasParam)
        out.append(QByteArray::number(param));
}

void Parser::documentWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_rtf: break;
    case Kw::k_ansicpg:
        if (hasParam) {
            m_doc->setAnsiCodePage(param);
            m_ansi = WPCodePage::get(param);
            s.cp = m_ansi;
        }
        break;
    case Kw::k_mac:
    case Kw::k_pc:
    case Kw::k_pca: {
        // The character set of the file; an \ansicpg that follows names the page itself.
        const int page = kw == Kw::k_mac ? 10000 : kw == Kw::k_pc ? 437 : 850;
        if (m_states.size() <= 2) {
            m_doc->setAnsiCodePage(page);
            m_ansi = WPCodePage::get(page);
            s.cp = m_ansi;
        }
        break;
    }
    case Kw::k_deff: m_deff = v; break;
    case Kw::k_adeff: m_scriptFonts[WPDocument::ComplexDefault] = v; break;
    case Kw::k_stshfdbch: m_scriptFonts[WPDocument::StyleEastAsian] = v; break;
    case Kw::k_stshfloch: m_scriptFonts[WPDocument::StyleLowAnsi] = v; break;
    case Kw::k_stshfhich: m_scriptFonts[WPDocument::StyleHighAnsi] = v; break;
    case Kw::k_stshfbi: m_scriptFonts[WPDocument::StyleComplex] = v; break;
    case Kw::k_deflang: m_doc->setDefaultLanguage(v); break;
    case Kw::k_uc: s.uc = qBound(0, v, 16); break;
    case Kw::k_u: {
        const char16_t ch = char16_t(param < 0 ? param + 65536 : param);
        const int skip = s.uc;
        m_skip = 0;
        if (s.dest == Dest::Picture || s.dest == Dest::ExtraBytes) {
            m_skip = skip;
            break;
        }
        addChar(ch);
        m_skip = skip;
        break;
    }
    default: break;
    }
}

} // namespace rtfreader

using rtfreader::Parser;

bool WPRtfReader::read(const QByteArray &data, WPDocument *document)
{
    if (!document)
        return false;
    try {
        Parser parser(data, document, limits);
        return parser.run();
    } catch (const std::bad_alloc &) {
        // Out of memory: no half-built document is handed on.
        document->clear();
        return false;
    }
}

bool WPRtfReader::read(QIODevice *device, WPDocument *document)
{
    if (!device || !document)
        return false;
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return false;
    return read(device->readAll(), document);
}

} // namespace wp
