// RTF writer: sections, headers and footers.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

void Writer::section(QByteArray &out, const WPSection &sec)
{
    out.append("\\sectd");
    switch (sec.breakKind) {
    case SectionBreak::Continuous: word(out, "sbknone"); break;
    case SectionBreak::NewColumn: word(out, "sbkcol"); break;
    case SectionBreak::EvenPage: word(out, "sbkeven"); break;
    case SectionBreak::OddPage: word(out, "sbkodd"); break;
    case SectionBreak::NewPage: break;
    }
    const WPPageSetup &p = sec.page;
    const WPPageSetup defaults;
    auto setting = [&](const char *w, int value, int defaultValue, int given) {
        if ((p.given & given) || value != defaultValue)
            word(out, w, value);
    };
    setting("pgwsxn", p.pageWidth, defaults.pageWidth, WPPageSetup::GivenPaperWidth);
    setting("pghsxn", p.pageHeight, defaults.pageHeight, WPPageSetup::GivenPaperHeight);
    setting("marglsxn", p.marginLeft, defaults.marginLeft, WPPageSetup::GivenMarginLeft);
    setting("margrsxn", p.marginRight, defaults.marginRight, WPPageSetup::GivenMarginRight);
    setting("margtsxn", p.marginTop, defaults.marginTop, WPPageSetup::GivenMarginTop);
    setting("margbsxn", p.marginBottom, defaults.marginBottom, WPPageSetup::GivenMarginBottom);
    setting("headery", p.headerY, defaults.headerY, WPPageSetup::GivenHeaderY);
    setting("footery", p.footerY, defaults.footerY, WPPageSetup::GivenFooterY);
    if (p.gutter) word(out, "guttersxn", p.gutter);
    if (p.mirrorMargins != m_doc->pageSetup().mirrorMargins)
        word(out, "margmirsxn", p.mirrorMargins ? 1 : 0);
    if (p.landscape) word(out, "lndscpsxn");
    if (p.columns > 1) {
        word(out, "cols", p.columns);
        word(out, "colsx", p.columnSpace);
    }
    if (sec.pageNumberStart >= 0) {
        word(out, "pgnstarts", sec.pageNumberStart);
        word(out, "pgnrestart");
    }
    static const char *const pageNumberWords[] = {"pgndec", "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr"};
    if (const int f = int(sec.pageNumberFormat); f > 0 && f < int(std::size(pageNumberWords)))
        word(out, pageNumberWords[f]);
    if (sec.pageNumberX != 720) word(out, "pgnx", sec.pageNumberX);
    if (sec.pageNumberY != 720) word(out, "pgny", sec.pageNumberY);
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
    if (sec.titlePage) word(out, "titlepg");
    out.append('\n');
    headersFooters(out, sec.id);
}

void Writer::subText(QByteArray &out, QTextDocument *doc)
{
    const QList<Event> keepEvents = m_events;
    const int keepAt = m_eventAt;
    const QList<OpenField> keepOpen = m_openFields;
    const QTextBlock keepBlock = m_block;
    const int keepDepth = m_blockDepth;
    setEvents(doc);
    QTextFrame *root = doc->rootFrame();
    frame(out, root->begin(), root->end(), 0, nullptr);
    closeOpenFields(out);
    m_events = keepEvents;
    m_eventAt = keepAt;
    m_openFields = keepOpen;
    m_block = keepBlock;
    m_blockDepth = keepDepth;
}

void Writer::headersFooters(QByteArray &out, int sectionId)
{
    static const char *const names[2][4] = {{"header", "headerf", "headerl", "headerr"},
                                            {"footer", "footerf", "footerl", "footerr"}};
    for (const WPHeaderFooter &hf : m_doc->headersFooters()) {
        if (hf.sectionId != sectionId || !hf.text)
            continue;
        out.append("{\\");
        out.append(names[hf.kind == WPHeaderFooter::Footer][hf.range]);
        out.append(' ');
        subText(out, hf.text);
        out.append("}\n");
    }
}

} // namespace wp::rtfwriter
