#include "WPPageModel.h"

#include "SlotGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The paint device that every page-model document is laid out for: 96 dots per inch, so that
// line and page breaks do not depend on the screen the program happens to run on.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(TWPPageModel::LayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

// The page margins live in the root frame's margins, where the document layout takes them from
// for every page. Setting them is a change of the document: it is an undo step when there is
// other history, and nothing to undo on an empty history. The Modified flag stays.
void setRootMargins(QTextDocument *doc, qreal left, qreal top, qreal right, qreal bottom)
{
    QTextFrameFormat ff = doc->rootFrame()->frameFormat();
    if (qFuzzyCompare(ff.leftMargin() + 1, left + 1) && qFuzzyCompare(ff.topMargin() + 1, top + 1) &&
        qFuzzyCompare(ff.rightMargin() + 1, right + 1) && qFuzzyCompare(ff.bottomMargin() + 1, bottom + 1))
        return;
    const bool modified = doc->isModified();
    const bool hadUndo = doc->isUndoAvailable();
    ff.setLeftMargin(left);
    ff.setTopMargin(top);
    ff.setRightMargin(right);
    ff.setBottomMargin(bottom);
    doc->rootFrame()->setFrameFormat(ff);
    if (!hadUndo)
        doc->clearUndoRedoStacks(QTextDocument::UndoStack);
    doc->setModified(modified);
}

// Draws a piece of text with its left end on a baseline, in the font as the layout paint device
// has it, whatever device the painter paints on.
// A piece of text laid out on one line in its character format, so that raised and lowered
// text, underline kinds and strike-out come out as the document layout draws them.
struct FormattedPiece
{
    FormattedPiece(
        const QString &text, const QTextCharFormat &format, const QFont &font, const QColor &color = QColor())
        : layout(text, font, layoutDevice())
    {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = int(text.size());
        range.format = format;
        range.format.setFont(font);
        if (format.hasProperty(QTextFormat::TextUnderlineStyle)) // setFont made it plain
            range.format.setUnderlineStyle(format.underlineStyle());
        if (color.isValid())
            range.format.setForeground(color);
        layout.setFormats({range});
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    qreal width() const { return line.isValid() ? line.naturalTextWidth() : 0; }
    // Draws with the line's baseline at baselineLeft.
    void draw(QPainter *painter, const QPointF &baselineLeft) const
    {
        if (line.isValid())
            layout.draw(painter, QPointF(baselineLeft.x(), baselineLeft.y() - line.ascent()));
    }
    QTextLayout layout;
    QTextLine line;
};

// Draws the number or bullet of a list paragraph beside its first line, as the document
// layout does; origin is where the paragraph's layout stands.
void drawListMarker(QPainter *painter, const QTextBlock &block, const QPointF &origin, const QColor &text)
{
    QTextList *list = block.textList();
    const QTextLayout *tl = block.layout();
    if (!list || !tl || tl->lineCount() == 0)
        return;
    const QTextCharFormat cf = QTextCursor(block).charFormat();
    const QFont font(cf.font(), layoutDevice());
    const QFontMetrics fm(font);
    int style = list->format().style();
    if (block.blockFormat().hasProperty(QTextFormat::ListStyle))
        style = block.blockFormat().intProperty(QTextFormat::ListStyle);
    QString itemText;
    QSizeF size;
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        itemText = list->itemText(block);
        size = QSizeF(fm.horizontalAdvance(itemText), fm.height());
        break;
    case QTextListFormat::ListSquare:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListDisc: size = QSizeF(fm.lineSpacing() / 3, fm.lineSpacing() / 3); break;
    default: return;
    }
    const QPointF pos = origin.toPoint() + tl->lineAt(0).naturalTextRect().topLeft().toPoint();
    const QRectF r = QRectF(pos, size).translated(
        -fm.horizontalAdvance(QLatin1Char(' ')) - size.width(), fm.height() / 2 - size.height() / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(cf.foreground().style() != Qt::NoBrush ? cf.foreground() : QBrush(text), 0));
    switch (style) {
    case QTextListFormat::ListSquare: painter->fillRect(r, text); break;
    case QTextListFormat::ListCircle:
        painter->setPen(QPen(text, 0));
        painter->drawEllipse(r.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        painter->setBrush(text);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(r);
        break;
    default: {
        QTextLayout layout(itemText, font, layoutDevice());
        layout.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        layout.endLayout();
        layout.draw(painter, QPointF(r.left(), pos.y()));
    }
    }
    painter->restore();
}

// The page fields of a line, which spans start..end of the text; sorted holds them by start.
QList<TWPPageFieldRange> fieldsIn(const QList<TWPPageFieldRange> &sorted, int start, int end)
{
    auto it = std::lower_bound(
        sorted.cbegin(), sorted.cend(), start, [](const TWPPageFieldRange &r, int pos) { return r.Start < pos; });
    QList<TWPPageFieldRange> out;
    for (; it != sorted.cend() && it->Start < end; ++it)
        out.append(*it);
    return out;
}

} // namespace

QString WPPageFieldResult(const QString &code, int page, int pageCount)
{
    const QString c = code.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (c == QLatin1String("PAGE"))
        return QString::number(page);
    if (c == QLatin1String("NUMPAGES") || c == QLatin1String("SECTIONPAGES"))
        return QString::number(pageCount);
    if (c == QLatin1String("NEXTPAGE"))
        return page < pageCount ? QString::number(page + 1) : QString();
    if (c == QLatin1String("PRIORPAGE"))
        return page > 1 ? QString::number(page - 1) : QString();
    return QString();
}

QString WPFormatPageNumber(int number, wp::NumberFormat format)
{
    switch (format) {
    case wp::NumberFormat::UpperRoman:
    case wp::NumberFormat::LowerRoman: {
        if (number < 1 || number > 3999)
            break;
        static const struct
        {
            int value;
            const char *text;
        } digits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"},
            {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
        QString out;
        for (const auto &d : digits)
            for (; number >= d.value; number -= d.value)
                out += QLatin1String(d.text);
        return format == wp::NumberFormat::LowerRoman ? out.toLower() : out;
    }
    case wp::NumberFormat::UpperLetter:
    case wp::NumberFormat::LowerLetter: {
        if (number < 1 || number > 26 * 100)
            break;
        const QChar letter(
            QLatin1Char(format == wp::NumberFormat::UpperLetter ? 'A' : 'a').unicode() + (number - 1) % 26);
        return QString((number - 1) / 26 + 1, letter);
    }
    default: break;
    }
    return QString::number(number);
}

TWPPageModel::TWPPageModel(QObject *parent) : QObject(parent), m_display(new TWPDisplayFormats(this)) {}

void TWPPageModel::setHideHiddenText(bool on)
{
    if (m_display->hidesHiddenText() == on)
        return;
    m_display->setHideHiddenText(on);
    // The copies of the headers and footers are made again, with or without their hidden text.
    invalidateResolved();
    emit layoutChanged();
}

TWPPageModel::~TWPPageModel()
{
    invalidateResolved();
}

void TWPPageModel::setDocument(QTextDocument *doc)
{
    if (m_doc == doc)
        return;
    if (m_doc) {
        disconnect(m_doc, nullptr, this, nullptr);
        disconnect(m_doc->documentLayout(), nullptr, this, nullptr);
    }
    m_doc = doc;
    invalidateResolved();
    // The display formats are in place before the text is laid out.
    m_display->setDocument(doc);
    if (m_doc) {
        m_doc->documentLayout()->setPaintDevice(layoutDevice());
        connect(m_doc, &QTextDocument::contentsChanged, this, qn::guarded([this] {
            m_bodyFieldsValid = false;
            if (m_applying)
                return; // apply() sets the margins and invalidates itself
            syncFromDocument();
            // The pages' sections and numbers are found again when the pages may have moved.
            // While the layout runs on, the page count is not asked for (it would lay out the
            // rest of the text at once); the first pages' sections are cheap to find again.
            const int count = layoutFinished() ? pageCount() : -1;
            if (count < 0 || count != m_knownPageCount)
                forgetPageSections();
            m_knownPageCount = count;
        }));
        connect(m_doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, qn::guarded([this] {
            forgetPageSections();
            emit layoutChanged();
        }));
        connect(m_doc, &QObject::destroyed, this, qn::guarded([this] { invalidateResolved(); }));
        apply();
    }
}

void TWPPageModel::setHeader(const TWPPageHeader &header)
{
    if (m_header == header)
        return;
    m_header = header;
    invalidateResolved();
    apply();
}

void TWPPageModel::setPaged(bool paged)
{
    if (m_paged == paged)
        return;
    m_paged = paged;
    apply();
}

void TWPPageModel::setWrapWidth(qreal width)
{
    if (qFuzzyCompare(m_wrapWidth + 1, width + 1))
        return;
    m_wrapWidth = width;
    if (!m_paged)
        apply();
}

void TWPPageModel::setPageGap(qreal gap)
{
    if (qFuzzyCompare(m_gap + 1, gap + 1))
        return;
    m_gap = gap;
    if (m_paged)
        apply();
}

void TWPPageModel::setHeadersFooters(const QList<TWPHeaderFooter> &list)
{
    for (const TWPHeaderFooter &hf : std::as_const(m_headerFooters))
        if (hf.Text)
            disconnect(hf.Text, nullptr, this, nullptr);
    m_headerFooters = list;
    for (const TWPHeaderFooter &hf : std::as_const(m_headerFooters))
        if (hf.Text) {
            connect(
                hf.Text, &QTextDocument::contentsChanged, this, qn::guarded(this, &TWPPageModel::invalidateResolved));
            connect(hf.Text, &QObject::destroyed, this, qn::guarded(this, &TWPPageModel::invalidateResolved));
        }
    invalidateResolved();
    emit layoutChanged();
}

void TWPPageModel::addHeaderFooter(const TWPHeaderFooter &item)
{
    QList<TWPHeaderFooter> list = m_headerFooters;
    list.append(item);
    setHeadersFooters(list);
}

void TWPPageModel::setFieldSource(FieldSource source)
{
    m_fieldSource = std::move(source);
    invalidateResolved();
}

void TWPPageModel::setNumberingSource(NumberingSource source)
{
    m_numberingSource = std::move(source);
    invalidateResolved();
}

void TWPPageModel::apply()
{
    if (!m_doc)
        return;
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    if (layout->paintDevice() != layoutDevice())
        layout->setPaintDevice(layoutDevice());
    const qreal left = twipsToLayout(m_header.LeftMargin);
    const qreal right = twipsToLayout(m_header.RightMargin);
    const qreal top = twipsToLayout(m_header.TopMargin);
    const qreal bottom = twipsToLayout(m_header.BottomMargin);
    QSizeF size;
    if (m_paged) {
        size = QSizeF(paperWidth(), pagePitch());
    } else {
        const qreal width = m_wrapWidth > 0 ? m_wrapWidth : paperWidth();
        size = QSizeF(std::max<qreal>(width, left + right + 8), -1);
    }
    // The same margins in both layouts, so that switching views is no change of the document.
    // New margins and a new page size lay the whole text out once: the layout rests (a null
    // page size) while the margins change and starts again with the page size.
    m_applying = true;
    const QTextFrameFormat ff = m_doc->rootFrame()->frameFormat();
    const bool sameMargins =
        qFuzzyCompare(ff.leftMargin() + 1, left + 1) && qFuzzyCompare(ff.topMargin() + 1, m_gap + top + 1) &&
        qFuzzyCompare(ff.rightMargin() + 1, right + 1) && qFuzzyCompare(ff.bottomMargin() + 1, bottom + 1);
    if (!sameMargins) {
        if (!m_doc->pageSize().isNull())
            m_doc->setPageSize(QSizeF(0, 0));
        setRootMargins(m_doc, left, m_gap + top, right, bottom);
    }
    if (m_doc->pageSize() != size)
        m_doc->setPageSize(size);
    m_applying = false;
    invalidateResolved();
    emit layoutChanged();
}

void TWPPageModel::syncFromDocument()
{
    // Undo and redo of a page setup bring the document's margins back: the page header follows.
    if (m_applying || !m_doc)
        return;
    const QTextFrameFormat ff = m_doc->rootFrame()->frameFormat();
    TWPPageHeader h = m_header;
    h.LeftMargin = layoutToTwips(ff.leftMargin());
    h.RightMargin = layoutToTwips(ff.rightMargin());
    h.TopMargin = layoutToTwips(ff.topMargin() - m_gap);
    h.BottomMargin = layoutToTwips(ff.bottomMargin());
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (near(h.LeftMargin, m_header.LeftMargin) && near(h.RightMargin, m_header.RightMargin) &&
        near(h.TopMargin, m_header.TopMargin) && near(h.BottomMargin, m_header.BottomMargin))
        return;
    m_header = h;
    invalidateResolved();
    emit headerChanged();
    emit layoutChanged();
}

int TWPPageModel::pageCount() const
{
    if (!m_doc || !m_paged)
        return 1;
    return std::max(1, m_doc->documentLayout()->pageCount());
}

QRectF TWPPageModel::paperRect(int page) const
{
    return QRectF(0, page * pagePitch() + m_gap, paperWidth(), paperHeight());
}

QRectF TWPPageModel::bodyRect(int page) const
{
    const QRectF p = paperRect(page);
    return p.adjusted(twipsToLayout(m_header.LeftMargin), twipsToLayout(m_header.TopMargin),
        -twipsToLayout(m_header.RightMargin), -twipsToLayout(m_header.BottomMargin));
}

int TWPPageModel::pageAt(qreal y) const
{
    if (!m_paged)
        return 0;
    const int page = std::max(0, int(std::floor(y / pagePitch())));
    return hasPage(page) ? page : pageCount() - 1;
}

int TWPPageModel::pageOfPosition(int position) const
{
    if (!m_doc || !m_paged)
        return 0;
    const QTextBlock block = m_doc->findBlock(position);
    if (!block.isValid())
        return pageCount() - 1;
    const QRectF br = m_doc->documentLayout()->blockBoundingRect(block);
    const QTextLayout *tl = block.layout();
    const QTextLine line = tl ? tl->lineForTextPosition(position - block.position()) : QTextLine();
    const qreal y = line.isValid() ? br.top() + line.y() + line.height() / 2 : br.top() + 1;
    return pageAt(y);
}

bool TWPPageModel::layoutFinished() const
{
    // The layout runs from the top; a text laid out anew has no lines in its last paragraph
    // until the layout gets there. (Lines left from an earlier layout make this true too early,
    // which costs time but gives no wrong answers.)
    const QTextBlock last = lastShownBlock(m_doc);
    return !last.isValid() || (last.layout() && last.layout()->lineCount() > 0);
}

QTextBlock TWPPageModel::lastShownBlock(const QTextDocument *doc)
{
    QTextBlock block = doc ? doc->lastBlock() : QTextBlock();
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    return block;
}

bool TWPPageModel::hasPage(int page) const
{
    if (page < 0)
        return false;
    if (!m_doc || !m_paged || page == 0)
        return page == 0;
    if (!layoutFinished()) {
        // The hit test lays the text out down to the page's top (and a bit beyond). Text that
        // is still waiting for its layout then lies below that point: the page is there.
        m_doc->documentLayout()->hitTest(bodyRect(page).topLeft() + QPointF(1, 1), Qt::FuzzyHit);
        if (!layoutFinished())
            return true;
    }
    return page < pageCount();
}

int TWPPageModel::firstPositionOfPage(int page) const
{
    if (!m_doc || !hasPage(page))
        return -1;
    const QRectF body = bodyRect(page);
    return m_doc->documentLayout()->hitTest(body.topLeft() + QPointF(1, 1), Qt::FuzzyHit);
}

QString TWPPageModel::pageText(int page) const
{
    QStringList lines;
    if (!m_doc)
        return QString();
    QAbstractTextDocumentLayout *dl = m_doc->documentLayout();
    // Start from the block that holds the page's first position and stop after the page.
    QTextBlock block = m_doc->findBlock(std::max(0, firstPositionOfPage(page)));
    for (; block.isValid(); block = block.next()) {
        const QTextLayout *tl = block.layout();
        if (!tl || !block.isVisible())
            continue;
        const QRectF br = dl->blockBoundingRect(block);
        if (m_paged && br.top() > (page + 1) * pagePitch())
            break;
        const QString text = block.text();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            if (pageAt(br.top() + line.y() + line.height() / 2) != page)
                continue;
            // Page fields read as their value on this page; hidden text is left out.
            const int start = block.position() + line.textStart();
            const int end = start + line.textLength();
            QString shown;
            auto shownText = [&](int from, int to) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    const int a = std::max(from, f.position()), b = std::min(to, f.position() + f.length());
                    if (a < b && !m_display->hides(f.charFormat()))
                        shown += QStringView(text).mid(a - block.position(), b - a);
                }
            };
            int at = start;
            for (const TWPPageFieldRange &r : fieldsIn(bodyFields(), start, end)) {
                if (r.Start < at)
                    continue;
                shownText(at, r.Start);
                if (!m_display->isHiddenAt(r.Start))
                    shown += pageFieldValue(r.Code, page);
                at = std::min(r.End, end);
            }
            shownText(at, end);
            lines.append(shown);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

int TWPPageModel::sectionOfPage(int page) const
{
    const int pos = firstPositionOfPage(page);
    if (!m_doc || pos < 0)
        return 0;
    for (QTextBlock b = m_doc->findBlock(pos); b.isValid(); b = b.previous()) {
        const QVariant v = b.blockFormat().property(WPTextProperty::SectionStart);
        if (v.isValid())
            return v.toInt();
    }
    return 0;
}

QTextDocument *TWPPageModel::headerFooterFor(TWPPagePropertyKind kind, int page) const
{
    if (m_headerFooters.isEmpty())
        return nullptr;
    // A section without headers or footers of its own takes those of the section before it.
    int section = sectionOfPage(page);
    QList<const TWPHeaderFooter *> candidates;
    for (;;) {
        for (const TWPHeaderFooter &hf : m_headerFooters)
            if (hf.Kind == kind && hf.Section == section && hf.Text)
                candidates.append(&hf);
        if (!candidates.isEmpty())
            break;
        int best = -1;
        for (const TWPHeaderFooter &hf : m_headerFooters)
            if (hf.Kind == kind && hf.Section < section && hf.Section > best && hf.Text)
                best = hf.Section;
        if (best < 0)
            return nullptr;
        section = best;
    }
    const bool first = page == 0 || sectionOfPage(page - 1) != sectionOfPage(page);
    const bool odd = (page + 1) % 2 == 1;
    auto pick = [&](TWPPagePropertyRange r) -> QTextDocument * {
        for (const TWPHeaderFooter *hf : std::as_const(candidates))
            if (hf->Range == r)
                return hf->Text;
        return nullptr;
    };
    if (first)
        if (QTextDocument *d = pick(TWPPagePropertyRange::wpraOnFirstPage))
            return d;
    if (QTextDocument *d = pick(odd ? TWPPagePropertyRange::wpraOnOddPages : TWPPagePropertyRange::wpraOnEvenPages))
        return d;
    return pick(TWPPagePropertyRange::wpraOnAllPages);
}

void TWPPageModel::invalidateResolved()
{
    for (const Resolved &r : std::as_const(m_resolved))
        delete r.Text;
    m_resolved.clear();
    m_knownPageCount = -1;
    m_bodyFieldsValid = false;
    forgetPageSections();
}

void TWPPageModel::forgetPageSections() const
{
    m_pageSections.clear();
    m_pageNumbers.clear();
    m_pageNumberFormats.clear();
}

void TWPPageModel::ensurePageSections(int upTo) const
{
    // The pages are asked one by one, so that no page past upTo needs the layout.
    while (m_pageSections.size() <= upTo) {
        const int page = int(m_pageSections.size());
        if (!hasPage(page))
            break;
        const int section = sectionOfPage(page);
        // The layout went on meanwhile and moved the pages: the list starts again.
        if (m_pageSections.size() != page)
            continue;
        m_pageSections.append(section);
    }
}

void TWPPageModel::ensurePageNumbers(int upTo) const
{
    ensurePageSections(upTo);
    if (m_pageNumbers.size() > m_pageSections.size()) {
        m_pageNumbers.clear();
        m_pageNumberFormats.clear();
    }
    int number = m_pageNumbers.isEmpty() ? 0 : m_pageNumbers.last();
    for (int i = int(m_pageNumbers.size()); i < m_pageSections.size(); ++i) {
        const int section = m_pageSections[i];
        const TWPPageNumbering n = m_numberingSource ? m_numberingSource(section) : TWPPageNumbering();
        const bool sectionStarts = i == 0 || m_pageSections[i - 1] != section;
        number = sectionStarts && n.StartAt >= 0 ? n.StartAt : number + 1;
        m_pageNumbers.append(number);
        m_pageNumberFormats.append(n.Format);
    }
}

int TWPPageModel::pageNumber(int page) const
{
    ensurePageNumbers(page);
    return m_pageNumbers.value(page, page + 1);
}

QString TWPPageModel::pageFieldValue(const QString &code, int page) const
{
    const QString name = code.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (name == QLatin1String("SECTIONPAGES")) {
        ensurePageSections(pageCount() - 1);
        const int section = m_pageSections.value(page);
        return QString::number(std::count(m_pageSections.cbegin(), m_pageSections.cend(), section));
    }
    // Page numbers follow their sections' numbering; the page count is the count of sheets.
    const int shown = name == QLatin1String("PAGE")        ? page
                      : name == QLatin1String("NEXTPAGE")  ? page + 1
                      : name == QLatin1String("PRIORPAGE") ? page - 1
                                                           : -1;
    // Page numbers need the pages up to theirs only; the count of pages needs them all (a next
    // page that is not there is known only once the layout is finished).
    if (shown >= 0 && hasPage(shown)) {
        ensurePageNumbers(shown);
        return WPFormatPageNumber(
            m_pageNumbers.value(shown, shown + 1), m_pageNumberFormats.value(shown, wp::NumberFormat::Decimal));
    }
    const bool needsCount = name == QLatin1String("NUMPAGES") || name == QLatin1String("NEXTPAGE");
    return WPPageFieldResult(code, page + 1, needsCount ? pageCount() : 1);
}

QList<TWPPageFieldRange> TWPPageModel::pageFields(const QTextDocument *text) const
{
    QList<TWPPageFieldRange> ranges = m_fieldSource ? m_fieldSource(text) : QList<TWPPageFieldRange>();
    for (QTextBlock b = text->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QVariant code = f.charFormat().property(WPTextProperty::PageField);
            if (code.isValid())
                ranges.append({f.position(), f.position() + f.length(), code.toString()});
        }
    return ranges;
}

const QList<TWPPageFieldRange> &TWPPageModel::bodyFields() const
{
    if (!m_bodyFieldsValid) {
        m_bodyFields.clear();
        if (m_doc) {
            const int end = m_doc->characterCount() - 1;
            for (TWPPageFieldRange r : pageFields(m_doc)) {
                r.Start = std::clamp(r.Start, 0, end);
                r.End = std::clamp(r.End, r.Start, end);
                if (r.End > r.Start)
                    m_bodyFields.append(r);
            }
            std::sort(m_bodyFields.begin(), m_bodyFields.end(),
                [](const TWPPageFieldRange &a, const TWPPageFieldRange &b) { return a.Start < b.Start; });
        }
        m_bodyFieldsValid = true;
    }
    return m_bodyFields;
}

QTextDocument *TWPPageModel::resolvedFor(QTextDocument *src, int page) const
{
    // A copy is made again when its fields show other values than it was made with (a field
    // showing the count of pages makes the layout run to the end, a page number only to its page).
    QList<TWPPageFieldRange> ranges = pageFields(src);
    QStringList values;
    for (const TWPPageFieldRange &r : std::as_const(ranges))
        values.append(pageFieldValue(r.Code, page));
    const auto key = qMakePair(src, page);
    const auto found = m_resolved.constFind(key);
    if (found != m_resolved.cend()) {
        if (found->Values == values)
            return found->Text;
        delete found->Text;
        m_resolved.erase(found);
    }
    if (m_resolved.size() > 256) {
        for (const Resolved &r : std::as_const(m_resolved))
            delete r.Text;
        m_resolved.clear();
    }
    QTextDocument *copy = src->clone();
    copy->setUndoRedoEnabled(false);
    copy->documentLayout()->setPaintDevice(layoutDevice());
    copy->setDocumentMargin(0);
    // Replace every page field's shown result by its value on this page, last to first so
    // that the positions still ahead stay valid.
    QList<int> order(ranges.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranges[a].Start > ranges[b].Start; });
    for (int i : std::as_const(order)) {
        const TWPPageFieldRange &r = ranges[i];
        QTextCursor c(copy);
        c.setPosition(std::clamp(r.Start, 0, copy->characterCount() - 1));
        c.setPosition(std::clamp(r.End, 0, copy->characterCount() - 1), QTextCursor::KeepAnchor);
        QTextCharFormat fmt = c.charFormat();
        if (c.hasSelection()) {
            // The result takes the format of its first character.
            QTextCursor first(copy);
            first.setPosition(c.selectionStart() + 1);
            fmt = first.charFormat();
        }
        c.insertText(values[i], fmt);
    }
    m_display->applyHiddenTo(copy);
    copy->setTextWidth(bodyRect(page).width());
    m_resolved.insert(key, {copy, values});
    return copy;
}

void TWPPageModel::drawBody(
    QPainter *painter, const QRectF &area, const BandPainter &drawBand, const TWPBodyDecorations &decorations) const
{
    if (!m_doc)
        return;
    if (m_objects) {
        m_objects->prepare(area);
        m_objects->draw(painter, area, true, decorations);
    }
    drawBodyText(painter, area, drawBand, decorations);
    if (m_objects)
        m_objects->draw(painter, area, false, decorations);
}

void TWPPageModel::drawBodyText(
    QPainter *painter, const QRectF &area, const BandPainter &drawBand, const TWPBodyDecorations &decorations) const
{
    // The paragraphs holding page fields are drawn here, whole, and so are the paragraphs of a
    // table that stand beside them; the layout draws the bands between them. A band that ends
    // or begins at a paragraph's edge keeps the layout from drawing any of its lines.
    struct Para
    {
        QTextBlock block;
        QRectF rect;
    };
    QList<Para> paras;
    QAbstractTextDocumentLayout *dl = m_doc->documentLayout();
    // Where a paragraph's lines are (the block's bounding rectangle starts where its layout
    // does, which lies above the lines when the paragraph moved to the next page).
    auto rectOf = [&](const QTextBlock &b) {
        return b.layout()->boundingRect().translated(dl->blockBoundingRect(b).topLeft());
    };
    auto add = [&](const QTextBlock &b) {
        for (const Para &p : std::as_const(paras))
            if (p.block == b)
                return false;
        paras.append({b, rectOf(b)});
        return true;
    };
    for (const TWPPageFieldRange &r : bodyFields()) {
        const QTextBlock block = m_doc->findBlock(r.Start);
        if (!block.isValid() || !block.isVisible() || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const QRectF rect = rectOf(block);
        if (rect.bottom() < area.top() || rect.top() > area.bottom() || !add(block))
            continue;
        if (auto *table = qobject_cast<QTextTable *>(m_doc->frameAt(r.Start))) {
            qreal top = rect.top(), bottom = rect.bottom();
            for (bool grown = true; grown;) {
                grown = false;
                for (QTextBlock b = m_doc->findBlock(table->firstPosition());
                     b.isValid() && b.position() <= table->lastPosition(); b = b.next()) {
                    if (!b.layout() || b.layout()->lineCount() == 0)
                        continue;
                    const QRectF other = rectOf(b);
                    if (other.bottom() >= top && other.top() <= bottom && add(b)) {
                        top = std::min(top, other.top());
                        bottom = std::max(bottom, other.bottom());
                        grown = true;
                    }
                }
            }
        }
    }
    QList<QPair<qreal, qreal>> spans;
    for (const Para &p : std::as_const(paras))
        spans.append({p.rect.top(), p.rect.bottom()});
    std::sort(spans.begin(), spans.end());
    constexpr qreal Apart = 1.0 / 32;
    auto band = [&](qreal top, qreal bottom) {
        painter->save();
        drawBand(QRectF(area.left(), top, area.width(), bottom - top));
        painter->restore();
    };
    qreal y = area.top();
    for (const auto &span : std::as_const(spans)) {
        if (span.first - Apart > y)
            band(y, span.first - Apart);
        y = std::max(y, span.second + Apart);
    }
    if (y < area.bottom())
        band(y, area.bottom());
    for (const Para &p : std::as_const(paras)) {
        const QTextLayout *tl = p.block.layout();
        const qreal origin = dl->blockBoundingRect(p.block).top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal top = origin + line.y();
            if (top + line.height() >= area.top() && top <= area.bottom())
                drawFieldLine(painter, p.block, line, decorations);
        }
    }
}

// Draws one line of the body as the document layout would, but with every page field showing
// its value on the line's page; the text after a field moves by the difference in width (on a
// right-aligned line the text before it, on a centred line both halves).
void TWPPageModel::drawFieldLine(
    QPainter *painter, const QTextBlock &block, const QTextLine &line, const TWPBodyDecorations &decorations) const
{
    QAbstractTextDocumentLayout *dl = m_doc->documentLayout();
    const QRectF br = dl->blockBoundingRect(block);
    const QPointF origin = br.topLeft();
    const int blockPos = block.position();
    const int lineStart = blockPos + line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const qreal top = origin.y() + line.y();
    const qreal baseline = top + line.ascent();
    const int page = pageAt(top + line.height() / 2);
    auto xOf = [&](int position) {
        int p = position - blockPos;
        return line.cursorToX(&p);
    };
    auto formatAt = [&](int position) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.contains(position))
                return f.charFormat();
        }
        return block.charFormat();
    };
    auto fontOf = [&](const QTextCharFormat &fmt) {
        return QFont(fmt.font().resolve(m_doc->defaultFont()), layoutDevice());
    };

    struct Field
    {
        TWPPageFieldRange range;
        QString value;
        qreal width;
        qreal delta;
        QTextCharFormat fmt;
    };
    QList<Field> fields;
    qreal total = 0;
    for (const TWPPageFieldRange &r : fieldsIn(bodyFields(), lineStart, lineEnd)) {
        if (!fields.isEmpty() && r.Start < fields.last().range.End)
            continue;
        Field f{r, pageFieldValue(r.Code, page), 0, 0, formatAt(r.Start)};
        f.range.End = std::min(r.End, lineEnd);
        // A field in hidden text is hidden with it.
        if (m_display->hides(f.fmt))
            f.value.clear();
        f.width = f.value.isEmpty() ? 0 : FormattedPiece(f.value, f.fmt, fontOf(f.fmt)).width();
        f.delta = f.width - (xOf(f.range.End) - xOf(f.range.Start));
        total += f.delta;
        fields.append(f);
    }
    const Qt::Alignment align = block.blockFormat().alignment();
    const qreal lead = (align & Qt::AlignRight) ? -total : (align & Qt::AlignHCenter) ? -total / 2 : 0;
    // Where a position of the line is drawn.
    auto mapX = [&](int position) {
        qreal x = origin.x() + lead + xOf(position);
        for (const Field &f : std::as_const(fields))
            if (f.range.End <= position)
                x += f.delta;
        return x;
    };

    painter->save();
    const QTextBlockFormat bf = block.blockFormat();
    if (bf.background().style() != Qt::NoBrush) {
        const QRectF lines = block.layout()->boundingRect().translated(origin);
        painter->fillRect(QRectF(lines.left(), top, lines.width(), line.height()), bf.background());
    }
    if (line.lineNumber() == 0)
        drawListMarker(painter, block, origin, decorations.Text);
    auto colours = [&](const QTextCharFormat &fmt, int from, int to, qreal x0, qreal x1) {
        // Pieces are cut where the selection ends; a field partly selected shows selected whole.
        const bool selected = decorations.SelectionStart < decorations.SelectionEnd &&
                              from < decorations.SelectionEnd && to > decorations.SelectionStart;
        const QRectF box(x0, top, x1 - x0, line.height());
        if (selected)
            painter->fillRect(box, decorations.Highlight);
        else if (fmt.background().style() != Qt::NoBrush)
            painter->fillRect(box, fmt.background());
        painter->setPen(selected                                  ? decorations.HighlightedText
                        : fmt.foreground().style() != Qt::NoBrush ? fmt.foreground().color()
                                                                  : decorations.Text);
    };
    // The pieces between fields, fragment ends, selection ends and words, each piece drawn where
    // the layout put its first character.
    QList<int> cuts = {lineStart, lineEnd};
    const QString text = block.text();
    for (int p = lineStart; p < lineEnd; ++p)
        if (text.at(p - blockPos).isSpace())
            cuts << p << p + 1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        cuts << f.position() << f.position() + f.length();
    }
    for (const Field &f : std::as_const(fields))
        cuts << f.range.Start << f.range.End;
    cuts << decorations.SelectionStart << decorations.SelectionEnd;
    cuts.removeIf([&](int c) { return c < lineStart || c > lineEnd; });
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const int from = cuts[i], to = cuts[i + 1];
        const auto field = std::find_if(fields.cbegin(), fields.cend(),
            [&](const Field &f) { return from >= f.range.Start && from < f.range.End; });
        if (field != fields.cend()) {
            if (from != field->range.Start)
                continue;
            const qreal x0 = mapX(from);
            colours(field->fmt, from, field->range.End, x0, x0 + field->width);
            FormattedPiece(field->value, field->fmt, fontOf(field->fmt), painter->pen().color())
                .draw(painter, QPointF(x0, baseline));
            continue;
        }
        QTextCharFormat fmt = formatAt(from);
        if (m_display->hides(fmt))
            continue;
        // The looks the display formats give the piece (a hyperlink's colours).
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (from - blockPos >= r.start && from - blockPos < r.start + r.length)
                fmt.merge(r.format);
        colours(fmt, from, to, mapX(from), mapX(to));
        if (fmt.objectType() == QTextFormat::NoObject) {
            QString piece = text.mid(from - blockPos, to - from);
            piece.replace(QChar::LineSeparator, QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
            FormattedPiece(piece, fmt, fontOf(fmt), painter->pen().color())
                .draw(painter, QPointF(mapX(from), baseline));
        } else {
            // Pictures and other objects in the text.
            if (QTextObjectInterface *handler = dl->handlerForObject(fmt.objectType())) {
                for (int p = from; p < to; ++p) {
                    const QSizeF size = handler->intrinsicSize(m_doc, p, fmt);
                    handler->drawObject(
                        painter, QRectF(QPointF(mapX(p), baseline - size.height()), size), m_doc, p, fmt);
                }
            }
        }
    }
    // The caret.
    const int cursor = decorations.CursorPosition;
    if (cursor >= lineStart && cursor <= lineEnd &&
        block.layout()->lineForTextPosition(cursor - blockPos).lineNumber() == line.lineNumber()) {
        const auto inField = std::find_if(fields.cbegin(), fields.cend(),
            [&](const Field &f) { return cursor > f.range.Start && cursor < f.range.End; });
        const qreal x = inField != fields.cend() ? mapX(inField->range.Start) + inField->width : mapX(cursor);
        painter->fillRect(QRectF(x, top, 1, line.height()), decorations.Text);
    }
    painter->restore();
}

void TWPPageModel::drawPage(QPainter *painter, int page, DrawFlags flags, const QRectF &clip, bool grayHeaderFooter,
    const QAbstractTextDocumentLayout::PaintContext *bodyContext) const
{
    if (!m_doc)
        return;
    const QRectF paper(0, 0, paperWidth(), paperHeight());
    const QRectF sheet = paperRect(page);
    const QRectF bodyLocal = bodyRect(page).translated(-sheet.topLeft());
    if (flags & DrawPaper)
        painter->fillRect(paper, m_paperColor);
    if (flags & DrawMarginLines) {
        painter->save();
        painter->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
        painter->drawRect(bodyLocal);
        painter->restore();
    }
    const QRectF bodyClip(paper.left(), bodyLocal.top(), paper.width(), bodyLocal.height());
    const QRectF bodyArea = clip.isNull() ? bodyClip : bodyClip & clip;
    // An editor's selection shows on the lines the model draws itself too.
    TWPBodyDecorations decorations;
    if (bodyContext) {
        decorations.Text = bodyContext->palette.color(QPalette::Text);
        if (!bodyContext->selections.isEmpty()) {
            const QAbstractTextDocumentLayout::Selection &selection = bodyContext->selections.first();
            decorations.SelectionStart = selection.cursor.selectionStart();
            decorations.SelectionEnd = selection.cursor.selectionEnd();
            decorations.Highlight = selection.format.background().color();
            decorations.HighlightedText = selection.format.foreground().color();
        }
    }
    // The page objects may stand anywhere on the sheet, in the margins too.
    const QRectF sheetArea = clip.isNull() ? paper : paper & clip;
    const bool objects = m_objects && (flags & DrawBody) && !sheetArea.isEmpty();
    auto drawObjects = [&](bool behind) {
        painter->save();
        painter->setClipRect(sheetArea, Qt::IntersectClip);
        painter->translate(-sheet.topLeft());
        m_objects->draw(painter, sheetArea.translated(sheet.topLeft()), behind, decorations);
        painter->restore();
    };
    if (objects) {
        m_objects->prepare(sheetArea.translated(sheet.topLeft()));
        drawObjects(true);
    }
    // An empty paint context clip means "everything" to the document layout, so a clip that
    // misses the body must skip it rather than draw the whole document.
    if ((flags & DrawBody) && !bodyArea.isEmpty()) {
        painter->save();
        painter->setClipRect(bodyArea, Qt::IntersectClip);
        painter->translate(-sheet.topLeft());
        drawBodyText(
            painter, bodyArea.translated(sheet.topLeft()),
            [&](const QRectF &band) {
            QAbstractTextDocumentLayout::PaintContext ctx;
            if (bodyContext)
                ctx = *bodyContext;
            else
                ctx.palette.setColor(QPalette::Text, Qt::black);
            ctx.clip = band;
            m_doc->documentLayout()->draw(painter, ctx);
            },
            decorations);
        painter->restore();
    }
    if (flags & DrawHeaderFooter) {
        for (TWPPagePropertyKind kind : {TWPPagePropertyKind::wpIsHeader, TWPPagePropertyKind::wpIsFooter}) {
            QTextDocument *src = headerFooterFor(kind, page);
            if (!src)
                continue;
            QTextDocument *doc = resolvedFor(src, page);
            const qreal h = doc->documentLayout()->documentSize().height();
            const qreal y = kind == TWPPagePropertyKind::wpIsHeader
                                ? twipsToLayout(m_header.MarginHeader)
                                : paper.height() - twipsToLayout(m_header.MarginFooter) - h;
            painter->save();
            painter->translate(bodyLocal.left(), y);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette.setColor(QPalette::Text, grayHeaderFooter ? QColor(Qt::gray) : QColor(Qt::black));
            if (!clip.isNull())
                ctx.clip = clip.translated(-bodyLocal.left(), -y);
            doc->documentLayout()->draw(painter, ctx);
            painter->restore();
        }
    }
    if (objects)
        drawObjects(false);
}

bool TWPPageModel::print(QPrinter *printer, int fromPage, int toPage) const
{
    if (!m_doc || !printer)
        return false;
    // The pointer is no part of the page: a hot hyperlink prints as the others do.
    struct ColdLinks
    {
        TWPDisplayFormats *display;
        QPair<int, int> hot;
        ~ColdLinks() { display->setHotRange(hot.first, hot.second); }
    } cold{m_display, m_display->hotRange()};
    m_display->setHotRange(-1, -1);
    const int count = pageCount();
    const int first = fromPage > 0 ? std::min(fromPage, count) - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, count) - 1 : count - 1;
    const QPageSize size(QSizeF(m_header.PageWidth / 20.0, m_header.PageHeight / 20.0), QPageSize::Point, QString(),
        QPageSize::ExactMatch);
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const qreal scale = printer->resolution() / LayoutDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer->newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        DrawFlags flags = DrawBody | DrawHeaderFooter;
        if (m_paperColor != QColor(Qt::white))
            flags |= DrawPaper;
        drawPage(&painter, page, flags);
        painter.restore();
    }
    return painter.end();
}
