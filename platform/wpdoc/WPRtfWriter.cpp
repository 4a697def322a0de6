// RTF writer: the body is written first (collecting fonts, colours and lists as they
// are met), then the header tables, then the body behind them.
#include "WPRtfWriterPrivate.h"

namespace wp {

namespace rtfwriter {

// Appends data as lower-case hex with a line end after each 64 bytes. The output is first grown to
// an upper bound and cut back at the end: 130 bytes reserve 260 + 2 + 1 = 263 characters and use
// 262, which are 260 digits and two line ends.
void Writer::hex(QByteArray &out, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    const qsizetype start = out.size();
    out.resize(start + data.size() * 2 + data.size() / 64 + 1);
    char *p = out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const unsigned char b = (unsigned char)data[i];
        *p++ = digits[b >> 4];
        *p++ = digits[b & 15];
        if ((i & 63) == 63)
            *p++ = '\n';
    }
    out.resize(p - out.data());
}

void Writer::text(QByteArray &out, QStringView s, const WPCodePage *cp)
{
    const auto plain = [](char16_t c) { return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}'; };
    for (qsizetype i = 0; i < s.size();) {
        // A run of printable ASCII goes in as it stands, in one piece.
        qsizetype end = i;
        while (end < s.size() && plain(s[end].unicode()))
            ++end;
        // When a run was found, i has moved up to its end, so the loop starts again there;
        // otherwise s[i] is a character that needs the handling below.
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char *p = out.data() + at;
            while (i < end)
                *p++ = char(s[i++].unicode());
            continue;
        }
        const char16_t c = s[i++].unicode();
        // Within this range only backslash and the braces get here, since the run above took the
        // rest; unescaped they would open or close groups or start a control.
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                out.append('\\');
            out.append(char(c));
            continue;
        }
        // The continue in each case goes on with the for loop, not the switch. Dropped here are
        // the placeholder of an embedded object, whose picture block() writes itself, and
        // paragraph ends, which block() writes through its end word.
        switch (c) {
        case u'\t': out.append("\\tab "); continue;
        case 0x2028: out.append("\\line "); continue;
        case 0x00A0: out.append("\\~"); continue;
        case 0x00AD: out.append("\\-"); continue;
        case 0x2011: out.append("\\_"); continue;
        case QChar::ObjectReplacementCharacter: continue;
        case QChar::ParagraphSeparator:
        case u'\n':
        case u'\r': continue;
        default: break;
        }
        if (c < 0x20)
            continue;
        // Characters the code page holds are written as its bytes, which every reader
        // understands; the rest as Unicode.
        unsigned char bytes[2];
        const int n = cp->fromUnicode(c, bytes);
        if (n > 0) {
            static const char digits[] = "0123456789abcdef";
            // Room for two \'hh escapes. With n == 2, bytes 82 a0 give \'82\'a0. With n == 1 the
            // second half repeats bytes[0], so no unset byte is read, and only the first four
            // characters are appended.
            const char h[8] = {'\\', '\'', digits[bytes[0] >> 4], digits[bytes[0] & 15], '\\', '\'',
                digits[bytes[n - 1] >> 4], digits[bytes[n - 1] & 15]};
            out.append(h, 4 * n);
            continue;
        }
        word(out, "u", qint16(c));
        out.append('?');
    }
}

// The document information, when it has any; text is in the file's code page, line
// breaks as \line.
QByteArray Writer::infoGroup()
{
    const WPDocumentInfo &info = m_doc->info();
    const std::pair<const char *, const QString *> members[] = {{"title", &info.title}, {"subject", &info.subject},
        {"author", &info.author}, {"keywords", &info.keywords}, {"doccomm", &info.comments}};
    QByteArray out;
    for (const auto &[name, value] : members) {
        if (value->isEmpty())
            continue;
        out.append("{\\").append(name).append(' ');
        // text() drops '\n' but turns U+2028 into \line, hence the exchange before the call.
        text(out, QString(*value).replace(QLatin1Char('\n'), QChar(0x2028)), m_ansi);
        out.append('}');
    }
    // The group is wrapped only once a member has written something, so a document without
    // information gets an empty result and no \info group.
    if (!out.isEmpty()) {
        out.prepend("{\\info");
        out.append("}\n");
    }
    return out;
}

// Turns the fields and bookmarks that lie in doc into one list of events sorted by position, and
// resets the read position and the open fields. It must run before the paragraphs of doc are
// written, because block() takes the events from this list in order. The order value ranks events
// at one position: 0 field end, 1 bookmark end, 2 bookmark start, 3 field start, 4 an empty field
// or bookmark. Ends thus come before starts.
void Writer::setEvents(QTextDocument *doc)
{
    m_events.clear();
    m_eventAt = 0;
    m_openFields.clear();
    // Field groups nest: a field runs over paragraphs only where nothing but plain paragraph
    // ends lie inside it, and a field reaching out of the one around it is cut at its end.
    struct Span
    {
        // Start and end are character positions in the document; index is the field's place in
        // m_doc->fields(), kept because sorting loses it.
        int s, e, index;
    };
    QList<Span> spans;
    const QList<WPField> &fields = m_doc->fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QTextCursor &c = fields[i].result;
        if (c.document() != doc)
            continue;
        const int s = c.selectionStart();
        int e = c.selectionEnd();
        // Looks at each later paragraph the result reaches. The span stops at the paragraph end
        // before the first one that starts a section, or where either side of the boundary is
        // outside the root frame. For a result from 10 to 50 and a new section at 31, the end
        // becomes 30, the place of the preceding paragraph mark.
        for (QTextBlock b = doc->findBlock(s).next(); b.isValid() && b.position() <= e; b = b.next()) {
            if (doc->frameAt(b.position()) != doc->rootFrame() ||
                doc->frameAt(b.previous().position()) != doc->rootFrame() ||
                b.blockFormat().boolProperty(ParaNewSection)) {
                e = b.position() - 1;
                break;
            }
        }
        spans.append({s, qMax(s, e), i});
    }
    // Outer spans sort before the spans inside them: by start, then the longer one first. The loop
    // below relies on this to use a simple stack.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        if (a.s != b.s)
            return a.s < b.s;
        if (a.e != b.e)
            return a.e > b.e;
        return a.index > b.index; // the same result: the later record is the outer field
    });
    QList<Span> open;
    for (Span sp : std::as_const(spans)) {
        // Spans that end at or before this start are closed, innermost first. The braced list is
        // evaluated from left to right, so the end position is read before takeLast() removes the
        // span.
        while (!open.isEmpty() && open.last().e <= sp.s)
            m_events.append({open.last().e, 0, open.takeLast().index, true});
        // An empty result opens and closes in one event and never goes on the stack, so nothing
        // can be nested in it.
        if (sp.s == sp.e) {
            m_events.append({sp.s, 4, sp.index, true});
            continue;
        }
        // RTF groups cannot overlap. With 10 to 20 open, a field from 15 to 30 is cut to 15 to 20.
        // The cut span is never empty, since spans ending at or before sp.s were closed above.
        if (!open.isEmpty())
            sp.e = qMin(sp.e, open.last().e);
        m_events.append({sp.s, 3, sp.index, true});
        open.append(sp);
    }
    while (!open.isEmpty())
        m_events.append({open.last().e, 0, open.takeLast().index, true});
    const QList<WPBookmark> &marks = m_doc->bookmarks();
    for (int i = 0; i < marks.size(); ++i) {
        const QTextCursor &c = marks[i].range;
        if (c.document() != doc)
            continue;
        const int s = c.selectionStart(), e = c.selectionEnd();
        // Bookmark starts and ends are separate small groups matched by name, so bookmarks may
        // overlap each other and fields without any cutting.
        if (s == e)
            m_events.append({s, 4, i, false});
        else {
            m_events.append({s, 2, i, false});
            m_events.append({e, 1, i, false});
        }
    }
    // The sort has to be stable: of two fields ending at one position the inner end was appended
    // first, and of two starting together the outer start was. Swapping equal events would cross
    // their groups.
    std::stable_sort(m_events.begin(), m_events.end(),
        [](const Event &a, const Event &b) { return a.pos != b.pos ? a.pos < b.pos : a.order < b.order; });
}

// Writes the pending events up to and including pos. m_eventAt only moves forward here, so calls
// must come with rising positions, and outside any run group, because a field's braces stay open
// across runs.
void Writer::events(QByteArray &out, int pos, bool blockEnd)
{
    while (m_eventAt < m_events.size() && m_events[m_eventAt].pos <= pos) {
        const Event &ev = m_events[m_eventAt++];
        if (ev.field) {
            const WPField &f = m_doc->fields()[ev.index];
            if (ev.order == 0) {
                // An end counts only for the innermost open field; for any other index nothing is
                // written. The two braces close \fldrslt and \field.
                if (!m_openFields.isEmpty() && m_openFields.last().index == ev.index) {
                    out.append("}}");
                    // The group took back the paragraph format of the paragraph it began in.
                    if (m_openFields.takeLast().block != m_block.blockNumber()) {
                        // A field begun in paragraph 4 and ended in paragraph 6 would otherwise
                        // leave the rest of 6 with the format of 4, so the words of the current
                        // paragraph are repeated.
                        paragraphWords(out, m_block, m_blockDepth);
                        out.append(' ');
                    }
                }
                continue;
            }
            out.append("{\\field");
            if (f.locked)
                word(out, "fldlock");
            if (f.dirty)
                word(out, "flddirty");
            if (f.edited)
                word(out, "fldedit");
            out.append("{\\*\\fldinst ");
            fieldCode(out, f.code);
            if (f.type == FieldType::FormText) {
                // The form field's name goes inside the \fldinst group, which is closed just below
                // together with the start of the result.
                out.append(" {\\*\\formfield{\\fftype0{\\*\\ffname ");
                text(out, f.name, m_plain);
                out.append("}}}");
            }
            out.append("}{\\fldrslt ");
            if (ev.order == 4) {
                out.append("}}");
            } else {
                // The result group stays open while block() writes the runs in it. The paragraph
                // number is kept so that the end can tell whether the field crossed a paragraph.
                m_openFields.append({ev.index, m_block.blockNumber()});
            }
        } else {
            const QString &name = m_doc->bookmarks()[ev.index].name;
            if (ev.order == 2 || ev.order == 4) {
                out.append("{\\*\\bkmkstart ");
                text(out, name, m_plain);
                out.append('}');
            }
            if (ev.order == 1 || ev.order == 4) {
                out.append("{\\*\\bkmkend ");
                text(out, name, m_plain);
                out.append('}');
            }
        }
    }
    Q_UNUSED(blockEnd);
}

// Closes both groups of each field whose end event was not reached, so that the braces of the body
// balance before run() closes the document.
void Writer::closeOpenFields(QByteArray &out)
{
    for (; !m_openFields.isEmpty(); m_openFields.removeLast())
        out.append("}}");
}

// Resets paragraph and character format, then states the full format of b. Used at each paragraph
// start and again after a field that crossed paragraphs. Depth 1 gives \intbl, depth 2 gives
// \intbl\itap2.
void Writer::paragraphWords(QByteArray &out, const QTextBlock &b, int depth)
{
    out.append("\\pard\\plain");
    if (depth > 0) {
        word(out, "intbl");
        if (depth > 1)
            word(out, "itap", depth);
    }
    blockFormat(out, b.blockFormat());
    if (QTextList *list = b.textList())
        listWords(out, list);
}

// Writes one paragraph: its format, breaks, list text, runs with the events between them, and
// endWord. With a null endWord neither the mark's format nor an end is written; frame() uses that
// where \sect ends the paragraph.
void Writer::block(QByteArray &out, const QTextBlock &b, int depth, const char *endWord)
{
    // Set before anything is written, because events() needs the current paragraph and depth when
    // a field ends.
    m_block = b;
    m_blockDepth = depth;
    paragraphWords(out, b, depth);
    const QTextBlockFormat bf = b.blockFormat();
    if (bf.boolProperty(ParaPageBreak))
        word(out, "page");
    if (bf.boolProperty(ParaColumnBreak))
        word(out, "column");
    out.append(' ');
    if (b.textList())
        listText(out, b);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QTextCharFormat cf = frag.charFormat();
        const QString s = frag.text();
        const int fpos = frag.position();
        const WPCodePage *cp = m_plain;
        QByteArray props;
        // Runs before any text of the fragment is written, as it takes cp by address and the text
        // below is encoded with the page it leaves there.
        charFormat(props, cf, &cp);
        // A group kept as the file had it, or a picture: each character is one group, in
        // the format of its place.
        const bool kept = cf.hasProperty(CharKeptRtf);
        if (kept || cf.isImageFormat()) {
            const QByteArray keptRtf = kept ? cf.property(CharKeptRtf).toByteArray() : QByteArray();
            // Qt joins neighbours of equal format into one fragment, so two equal pictures in a
            // row arrive as one fragment of two characters and must give two groups.
            for (int i = 0; i < s.size(); ++i) {
                events(out, fpos + i, false);
                out.append('{');
                out.append(props);
                if (!props.isEmpty())
                    out.append(' ');
                if (kept)
                    out.append(keptRtf);
                else
                    picture(out, cf, cp);
                out.append('}');
            }
            continue;
        }
        int from = 0;
        while (from < s.size()) {
            // The run is split at events so that field and bookmark groups fall between run
            // groups. A fragment at 100 with 10 characters and an event at 104 gives runs of 4 and
            // 6, and the event is written before the second. Taking at least one character keeps
            // the loop moving.
            events(out, fpos + from, false);
            int to = int(s.size());
            if (m_eventAt < m_events.size() && m_events[m_eventAt].pos < fpos + to)
                to = qMax(from + 1, m_events[m_eventAt].pos - fpos);
            out.append('{');
            out.append(props);
            if (!props.isEmpty())
                out.append(' ');
            text(out, QStringView(s).mid(from, to - from), cp);
            out.append('}');
            from = to;
        }
    }
    // A block's length counts its paragraph separator, so this is the position of the mark: what
    // ends or starts there is written before the end word.
    events(out, b.position() + b.length() - 1, true);
    if (endWord) {
        // The paragraph mark in its own format; \pard\plain ends it for the next paragraph.
        const WPCodePage *cp = m_plain;
        if (isMarkFormat(b.charFormat()))
            charFormat(out, b.charFormat(), &cp);
        out.append(endWord);
    }
    out.append('\n');
}

// Writes the paragraphs and tables from it to end. The depth is the table nesting, 0 for the body,
// and a table found here is written one deeper. The last paragraph ends with lastEnd, the others
// with \par or a section break.
void Writer::frame(QByteArray &out, QTextFrame::iterator it, QTextFrame::iterator end, int depth, const char *lastEnd)
{
    bool afterTable = false;
    while (it != end && !it.atEnd()) {
        QTextFrame::iterator next = it;
        ++next;
        // Looks one item ahead, because the end of a paragraph depends on what follows: nothing, a
        // table or a new section.
        const bool isLast = next == end || next.atEnd();
        const bool previousTable = afterTable;
        afterTable = false;
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(child)) {
                table(out, t, depth + 1);
                afterTable = true;
            }
        } else {
            const QTextBlock b = it.currentBlock();
            const bool tableNext = !isLast && qobject_cast<QTextTable *>(next.currentFrame());
            const QTextBlockFormat bf = b.blockFormat();
            // (In a cell, where breaks mean nothing, also one that has a break.)
            if (tableNext && !previousTable && b.length() == 1 && b.textList() == nullptr &&
                (depth > 0 || (!bf.boolProperty(ParaPageBreak) && !bf.boolProperty(ParaColumnBreak) &&
                                  !bf.boolProperty(ParaNewSection)))) {
                // The empty paragraph that holds the start of a table: the editor shows the
                // table in its place, and so must other readers. (Between two tables it is
                // written: without it they would be read as one.)
            } else if (isLast) {
                block(out, b, depth, lastEnd);
            } else {
                const char *endWord = "\\par";
                QByteArray sect;
                if (depth == 0 && !tableNext) {
                    // The new section is marked on the paragraph that starts it, but RTF ends a
                    // section after its last paragraph. So \sect takes the place of this
                    // paragraph's \par, followed by the properties of the section to come.
                    const QTextBlock nb = next.currentBlock();
                    if (nb.isValid() && nb.blockFormat().boolProperty(ParaNewSection)) {
                        const int id = nb.blockFormat().intProperty(ParaSectionId);
                        sect.append("\\sect\n");
                        // A section id without a record gets default section values with the
                        // document's page setup, so the break is still written.
                        if (const WPSection *sec = m_doc->section(id))
                            section(sect, *sec);
                        else {
                            WPSection fresh;
                            fresh.id = id;
                            fresh.page = m_doc->pageSetup();
                            section(sect, fresh);
                        }
                        endWord = nullptr;
                    }
                }
                block(out, b, depth, endWord);
                if (!sect.isEmpty())
                    out.append(sect);
            }
        }
        it = next;
    }
}

QByteArray Writer::run()
{
    QTextDocument *main = m_doc->textDocument();
    QByteArray body;
    body.reserve(main->characterCount() * 2 + 4096);
    const WPSection *first = nullptr;
    // Section 0 describes the start of the body, which has no \sect before it; without such a
    // record the document's page setup is used.
    for (const WPSection &s : m_doc->sections())
        if (s.id == 0)
            first = &s;
    WPSection fresh;
    fresh.page = m_doc->pageSetup();
    section(body, first ? *first : fresh);
    // The event list must be ready before frame() starts, as each paragraph reads from it.
    setEvents(main);
    QTextFrame *root = main->rootFrame();
    frame(body, root->begin(), root->end(), 0, "\\par");
    closeOpenFields(body);

    // Header: fonts, colours, styles and lists are complete only now. Styles may add
    // fonts and colours, so they are written before the font table is.
    QByteArray styles;
    if (!m_doc->styles().isEmpty()) {
        styles.append("{\\stylesheet");
        for (const WPStyle &st : m_doc->styles()) {
            styles.append('{');
            // Character and table styles are written as \* destinations, which readers that do not
            // know them skip. Paragraph styles carry their number without it and also have a block
            // format.
            if (st.kind == WPStyle::Character) {
                styles.append("\\*\\cs").append(QByteArray::number(st.number));
                if (st.additive)
                    word(styles, "additive");
            } else if (st.kind == WPStyle::Table) {
                styles.append("\\*\\ts").append(QByteArray::number(st.number));
            } else {
                word(styles, "s", st.number);
                blockFormat(styles, st.blockFormat);
            }
            const WPCodePage *cp = m_ansi;
            charFormat(styles, st.charFormat, &cp);
            // Negative numbers mean no base or following style, while 0 is a real style number and
            // is written.
            if (st.basedOn >= 0)
                word(styles, "sbasedon", st.basedOn);
            if (st.next >= 0)
                word(styles, "snext", st.next);
            styles.append(' ');
            text(styles, st.name, cp);
            styles.append(";}\n");
        }
        styles.append("}\n");
    }
    const QByteArray lists = listTables();
    QByteArray extra;
    for (const WPExtraDataItem &item : m_doc->extraData()) {
        // Only items flagged for RTF are kept. They go into a \* group, so other readers pass over
        // them; the text group is left out when empty, the name and bytes groups are not.
        if (!item.Options.testFlag(wpxSaveToRTF))
            continue;
        extra.append("{\\*\\qnxdata");
        word(extra, "qnxmode", item.Mode == wpxData ? 1 : 0);
        word(extra, "qnxsubtype", item.SubType);
        word(extra, "qnxopt", int(item.Options));
        extra.append("{\\*\\qnxname ");
        text(extra, item.Name, m_ansi);
        extra.append('}');
        if (!item.Text.isEmpty()) {
            extra.append("{\\*\\qnxtext ");
            text(extra, item.Text, m_ansi);
            extra.append('}');
        }
        extra.append("{\\*\\qnxbytes ");
        hex(extra, item.Data);
        extra.append("}}\n");
    }

    QByteArray out;
    out.reserve(body.size() + styles.size() + lists.size() + extra.size() + 4096);
    out.append("{\\rtf1\\ansi");
    word(out, "ansicpg", m_doc->ansiCodePage());
    word(out, "uc", 1);
    if (m_deff >= 0)
        word(out, "deff", m_deff);
    // Indexed by the ScriptFont value, so the order of these words must follow that enum. A script
    // font with a negative number writes no word.
    static const char *const scriptDefaults[WPDocument::ScriptFonts] = {
        "adeff", "stshfdbch", "stshfloch", "stshfhich", "stshfbi"};
    for (int kind = 0; kind < WPDocument::ScriptFonts; ++kind)
        if (const int font = docFont(m_doc->scriptFont(WPDocument::ScriptFont(kind))); font >= 0)
            word(out, scriptDefaults[kind], font);
    word(out, "deflang", m_doc->defaultLanguage());
    // Done before the loop below reads m_fonts, so that the table does not come out empty when no
    // font was used.
    if (m_fonts.isEmpty())
        fontIndex(QStringLiteral("Arial"), -1);
    out.append("\n{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const WPFontInfo &f = m_fonts[i];
        out.append("{");
        word(out, "f", i);
        // The family completes the control word: "roman" gives \froman.
        if (!f.family.isEmpty())
            out.append("\\f").append(f.family.toLatin1());
        else
            word(out, "fnil");
        if (f.charset >= 0)
            word(out, "fcharset", f.charset);
        if (f.pitch)
            word(out, "fprq", f.pitch);
        out.append(' ');
        // The name is encoded in the font's own code page, not the document's, to agree with the
        // \fcharset written before it.
        text(out, f.name, pageOf(f));
        out.append(";}");
    }
    // The lone semicolon is entry 0, the automatic colour. The loop therefore starts at 1, and the
    // numbers in the table equal the places in m_colors.
    out.append("}\n{\\colortbl;");
    for (int i = 1; i < m_colors.size(); ++i) {
        const QColor &c = m_colors[i];
        out.append("\\red").append(QByteArray::number(c.red()));
        out.append("\\green").append(QByteArray::number(c.green()));
        out.append("\\blue").append(QByteArray::number(c.blue())).append(';');
    }
    out.append("}\n");
    // Styles follow the font and colour tables because they refer to both by number.
    out.append(styles);
    out.append(lists);
    out.append(extra);
    out.append(infoGroup());
    const WPPageSetup &p = m_doc->pageSetup();
    // Only the page setup the document has: what its file gave or what was set since.
    static const char *const pageWords[6] = {"paperw", "paperh", "margl", "margr", "margt", "margb"};
    pageSizeAndMargins(out, p, pageWords);
    if (p.gutter)
        word(out, "gutter", p.gutter);
    if (p.mirrorMargins)
        word(out, "margmirror");
    if (p.gutterAtTop)
        word(out, "gutterprl");
    if (p.landscape)
        word(out, "landscape");
    if (m_doc->facingPages())
        word(out, "facingp");
    // Goes in unescaped between the document's own words and the body, so it must hold balanced
    // RTF.
    out.append(m_doc->keptRtfWords());
    out.append('\n');
    out.append(body);
    out.append("}\n");
    return out;
}

} // namespace rtfwriter

using rtfwriter::Writer;

// Each call uses a new Writer, so fonts, colours and events of one run never reach the next.
QByteArray WPRtfWriter::toRtf()
{
    Writer w(this, document());
    return w.run();
}

// Builds the whole file in memory, then writes it in one call. False means no device, an error
// (write() gives -1) or a short write; a short write is not continued, so part of the file may
// already be in the device.
bool WPRtfWriter::write(QIODevice *device)
{
    if (!device)
        return false;
    const QByteArray data = toRtf();
    return device->write(data) == data.size();
}

} // namespace wp
