// RTF writer: sections, headers and footers.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

// Compares against a default-constructed WPPageSetup, so a measure is left out only if its given
// bit is clear and its value is the default. A left margin that equals the default is still
// written when GivenMarginLeft is set.
void Writer::pageSizeAndMargins(QByteArray &out, const WPPageSetup &p, const char *const words[6])
{
    const WPPageSetup defaults;
    const int values[6] = {p.pageWidth, p.pageHeight, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom};
    const int defaultValues[6] = {defaults.pageWidth, defaults.pageHeight, defaults.marginLeft, defaults.marginRight,
        defaults.marginTop, defaults.marginBottom};
    // Values, defaults, bits and the caller's words are matched by index alone, so all four must
    // keep the same order.
    const int given[6] = {WPPageSetup::GivenPaperWidth, WPPageSetup::GivenPaperHeight, WPPageSetup::GivenMarginLeft,
        WPPageSetup::GivenMarginRight, WPPageSetup::GivenMarginTop, WPPageSetup::GivenMarginBottom};
    for (int i = 0; i < 6; ++i)
        if ((p.given & given[i]) || values[i] != defaultValues[i])
            word(out, words[i], values[i]);
}

// \sectd puts every section property back to its default, so what follows only has to state the
// differences. It must stay first, or it would undo the words before it.
void Writer::section(QByteArray &out, const WPSection &sec)
{
    out.append("\\sectd");
    switch (sec.breakKind) {
    case SectionBreak::Continuous: word(out, "sbknone"); break;
    case SectionBreak::NewColumn: word(out, "sbkcol"); break;
    case SectionBreak::EvenPage: word(out, "sbkeven"); break;
    case SectionBreak::OddPage: word(out, "sbkodd"); break;
    // No word is needed, as a new page is the RTF default after \sectd.
    case SectionBreak::NewPage: break;
    }
    const WPPageSetup &p = sec.page;
    static const char *const pageWords[6] = {"pgwsxn", "pghsxn", "marglsxn", "margrsxn", "margtsxn", "margbsxn"};
    pageSizeAndMargins(out, p, pageWords);
    const WPPageSetup defaults;
    if ((p.given & WPPageSetup::GivenHeaderY) || p.headerY != defaults.headerY)
        word(out, "headery", p.headerY);
    if ((p.given & WPPageSetup::GivenFooterY) || p.footerY != defaults.footerY)
        word(out, "footery", p.footerY);
    if (p.gutter)
        word(out, "guttersxn", p.gutter);
    // Measured against the document's setting, not a fixed default, so a section can also switch
    // mirroring off with a 0.
    if (p.mirrorMargins != m_doc->pageSetup().mirrorMargins)
        word(out, "margmirsxn", p.mirrorMargins ? 1 : 0);
    if (p.landscape)
        word(out, "lndscpsxn");
    if (p.columns > 1) {
        word(out, "cols", p.columns);
        word(out, "colsx", p.columnSpace);
    }
    // A negative start means numbering runs on; 0 is a real start and is written.
    if (sec.pageNumberStart >= 0) {
        word(out, "pgnstarts", sec.pageNumberStart);
        word(out, "pgnrestart");
    }
    static const char *const pageNumberWords[] = {"pgndec", "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr"};
    // Decimal (0) is the default and stays unwritten. Bullet (23) and NoNumber (255) lie past the
    // five words and write nothing.
    if (const int f = int(sec.pageNumberFormat); f > 0 && f < int(std::size(pageNumberWords)))
        word(out, pageNumberWords[f]);
    if (sec.pageNumberX != 720)
        word(out, "pgnx", sec.pageNumberX);
    if (sec.pageNumberY != 720)
        word(out, "pgny", sec.pageNumberY);
    static const char *const alignWords[] = {nullptr, "vertalc", "vertalj", "vertalb"};
    if (const int a = int(sec.verticalAlign); a > 0 && a < int(std::size(alignWords)))
        word(out, alignWords[a]);
    if (sec.lineNumberStep > 0) {
        static const char *const restartWords[] = {"lineppage", "linerestart", "linecont"};
        word(out, "linemod", sec.lineNumberStep);
        word(out, "linex", sec.lineNumberDistance);
        word(out, "linestarts", sec.lineNumberStart);
        word(out, restartWords[qBound(0, int(sec.lineNumberRestart), 2)]);
    }
    if (sec.titlePage)
        word(out, "titlepg");
    out.append('\n');
    headersFooters(out, sec.id);
}

// Writes another document through the same writer, so the position in the current text is saved
// and put back. Fonts, colours, lists and the shape count are not restored: their numbers hold for
// the whole file.
void Writer::subText(QByteArray &out, QTextDocument *doc)
{
    const QList<Event> keepEvents = m_events;
    const int keepAt = m_eventAt;
    const QList<OpenField> keepOpen = m_openFields;
    const QTextBlock keepBlock = m_block;
    const int keepDepth = m_blockDepth;
    setEvents(doc);
    QTextFrame *root = doc->rootFrame();
    frame(out, root->begin(), root->end(), 0, "\\par");
    // Must run before the restore, while m_openFields still holds this text's fields and not the
    // outer text's.
    closeOpenFields(out);
    m_events = keepEvents;
    m_eventAt = keepAt;
    m_openFields = keepOpen;
    m_block = keepBlock;
    m_blockDepth = keepDepth;
}

void Writer::headersFooters(QByteArray &out, int sectionId)
{
    static const char *const names[2][4] = {
        {"header", "headerf", "headerl", "headerr"}, {"footer", "footerf", "footerl", "footerr"}};
    for (const WPHeaderFooter &hf : m_doc->headersFooters()) {
        if (hf.sectionId != sectionId || !hf.text)
            continue;
        out.append("{\\");
        // The comparison picks the row and the range the column, which must be 0 to 3: a footer
        // with range 1 gives footerf.
        out.append(names[hf.kind == WPHeaderFooter::Footer][hf.range]);
        // The space ends the control word, so the text's first letters cannot join it.
        out.append(' ');
        subText(out, hf.text);
        out.append("}\n");
    }
}

} // namespace wp::rtfwriter
