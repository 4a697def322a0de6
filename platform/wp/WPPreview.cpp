/*
 * Shows the pages of an editor's document as scaled sheets on a desk and lets the user type into
 * that same document through a text cursor of its own. Relayout() turns paper size, page count,
 * viewport size and zoom settings into FMetrics, which scrolling, painting, hit testing and the
 * caret then read. PageRect() ties page numbers to viewport coordinates: painting and the caret
 * use it one way, mouse clicks the other. The page number and the vertical scroll bar drive each
 * other, so FSettingPage marks scroll changes made by the code itself.
 */
#include "WPPreview.h"

#include "SlotGuard.h"
#include "WPPlacedPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// Page offsets and gaps are kept in twips and divided by this for layout: 1440 twips per inch / 96
// = 15, so an offset of 360 twips becomes 24 pixels.
constexpr qreal TwipsPerPixel = 15.0; // at 96 pixels per inch
// Zoom limits in percent. They bound the zoom asked for and, divided by 100, the scale Relayout()
// works out.
constexpr int MinZooming = 1;
constexpr int MaxZooming = 1000;
const QColor DeskColor(0x80, 0x80, 0x80);
const QColor ShadowColor(0x40, 0x40, 0x40);

} // namespace

TWPPreview::TWPPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt would not deliver composed text to inputMethodEvent().
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent() fills the whole exposed area with the desk colour first, so a background fill
    // by Qt would be wasted.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::ArrowCursor);
}

TWPPreview::~TWPPreview() = default;

void TWPPreview::SetWPRichText(TWPCustomRtfEdit *editor)
{
    // Dropping the old model's connection first keeps a second call with the same editor from
    // running Relayout() twice for one layout change.
    if (FConnectedModel)
        disconnect(FConnectedModel, nullptr, this, nullptr);
    FEditor = editor;
    // Every page is shown: pictures placed on pages the editor has not shown since the last
    // change find their lines first.
    if (editor)
        editor->placedPictures()->finishAlignment();
    FConnectedModel = editor ? editor->pageModel() : nullptr;
    if (FConnectedModel)
        connect(editor->pageModel(), &TWPPageModel::layoutChanged, this, qn::guarded([this] { Relayout(); }));
    // The cursor belongs to the editor's own document, not to a copy, so what is typed here
    // changes the editor's text.
    FCursor = Pages() ? QTextCursor(Pages()->document()) : QTextCursor();
    // The last valid cursor position is characterCount() - 1, because Qt counts the final
    // paragraph separator: an empty document has a count of 1 and allows position 0 alone.
    if (editor && Pages())
        FCursor.setPosition(qBound(0, editor->CPPosition(), Pages()->document()->characterCount() - 1));
    FPageNumber = 0;
    Relayout();
}

void TWPPreview::AssignPrintProperties(const TWPCustomRtfEdit *editor)
{
    FPrintHeader = editor ? const_cast<TWPCustomRtfEdit *>(editor)->Header() : TWPPageHeader();
    FPrintTitle = editor ? editor->LastFileName() : QString();
}

// Null both without an editor and while its page model has no document, so callers need one test
// before they use document().
const TWPPageModel *TWPPreview::Pages() const
{
    const TWPPageModel *pages = FEditor ? FEditor->pageModel() : nullptr;
    return pages && pages->document() ? pages : nullptr;
}

// Without pages this is QSizeF(), whose width and height are -1; the tests for paper sizes above 0
// in Relayout() rely on that.
QSizeF TWPPreview::PaperSize() const
{
    const TWPPageModel *pages = Pages();
    return pages ? QSizeF(pages->paperWidth(), pages->paperHeight()) : QSizeF();
}

int TWPPreview::PageCount() const
{
    const TWPPageModel *pages = Pages();
    return pages ? pages->pageCount() : 0;
}

void TWPPreview::SetLayoutMode(TWPLayoutMode value)
{
    FLayoutMode = value;
    Relayout();
}

void TWPPreview::SetAutoZoom(TWPAutoZoom value)
{
    FAutoZoom = value;
    Relayout();
}

void TWPPreview::SetColumns(int value)
{
    // At least 1, since the column count becomes a divisor in Relayout().
    FColumns = qMax(1, value);
    Relayout();
}

void TWPPreview::SetRows(int value)
{
    FRows = qMax(1, value);
    Relayout();
}

void TWPPreview::SetZooming(int value)
{
    FZooming = qBound(MinZooming, value, MaxZooming);
    Relayout();
}

int TWPPreview::CurrentZooming() const
{
    // The scale in effect, which differs from the zoom that was set while an auto zoom or the
    // thumbnail mode decides it. A scale of 0.756 gives 76.
    return qRound(FMetrics.Scale * 100);
}

int TWPPreview::PageColumns() const
{
    return FMetrics.Columns;
}

void TWPPreview::SetSinglePageMode(bool value)
{
    FSinglePageMode = value;
    Relayout();
}

void TWPPreview::SetPaperColor(const QColor &value)
{
    FPaperColor = value.isValid() ? value : QColor(Qt::white);
    viewport()->update();
}

void TWPPreview::SetViewOptions(TWPViewOptions value)
{
    FViewOptions = value;
    Relayout();
}

void TWPPreview::SetEditOptionsEx(TWPEditOptionsEx value)
{
    FEditOptionsEx = value;
    viewport()->update();
}

void TWPPreview::SetReadonly(bool value)
{
    FReadonly = value;
    viewport()->setCursor(Editable() ? Qt::IBeamCursor : Qt::ArrowCursor);
    viewport()->update();
}

void TWPPreview::SetCaretDisabled(bool value)
{
    FCaretDisabled = value;
    viewport()->setCursor(Editable() ? Qt::IBeamCursor : Qt::ArrowCursor);
    viewport()->update();
}

// All four values are twips. They do not grow with the zoom: Relayout() converts them to pixels
// and scales the paper alone.
void TWPPreview::SetOffsets(int xOffset, int yOffset, int xBetween, int yBetween)
{
    FXOffset = qMax(0, xOffset);
    FYOffset = qMax(0, yOffset);
    FXBetween = qMax(0, xBetween);
    FYBetween = qMax(0, yBetween);
    Relayout();
}

void TWPPreview::Refresh(bool)
{
    Relayout();
}

void TWPPreview::Invalidate()
{
    viewport()->update();
}

void TWPPreview::Repaint()
{
    viewport()->repaint();
}

void TWPPreview::SetScrollBarSize(int)
{
    UpdateScrollBars();
}

// Governs the caret, the mouse cursor's shape and whether keys, clicks and composed text reach the
// document; a single objection is enough to refuse them.
bool TWPPreview::Editable() const
{
    return !FReadonly && !FCaretDisabled && !FEditOptionsEx.testFlag(wpDisableCaret) && Pages();
}

// Builds the new metrics in a local value first, so that they can be compared with the old ones
// before replacing them. Setters that affect geometry, resizing and the model's layoutChanged
// signal all end up here.
void TWPPreview::Relayout()
{
    Metrics m;
    const QSizeF paper = PaperSize();
    m.XOffset = FXOffset / TwipsPerPixel;
    m.YOffset = FYOffset / TwipsPerPixel;
    m.XBetween = FXBetween / TwipsPerPixel;
    m.YBetween = FYBetween / TwipsPerPixel;
    const qreal width = viewport()->width();
    const qreal height = viewport()->height();
    const int count = PageCount();

    // Columns that fit at a fixed scale. N pages have only N - 1 gaps, so one gap is added to the
    // room before dividing by page plus gap. With a width of 1000, offsets of 20, gaps of 10 and
    // pages 230 wide: 970 / 240 gives 4, and 4 * 230 + 3 * 10 = 950 fits into 960.
    auto fitColumns = [&](qreal scale) {
        const qreal cell = paper.width() * scale + m.XBetween;
        return cell > 0 ? qMax(1, int((width - 2 * m.XOffset + m.XBetween) / cell)) : 1;
    };
    // Scale at which the given columns fill the width. Offsets and gaps keep their size at any
    // zoom, so they come off before the division: a width of 1000, offsets of 20, a gap of 10 and
    // two pages 500 wide give 950 / 1000 = 0.95.
    auto widthScale = [&](int columns) {
        const qreal room = width - 2 * m.XOffset - (columns - 1) * m.XBetween;
        return paper.width() > 0 ? room / (columns * paper.width()) : 1.0;
    };

    qreal zoom = FZooming / 100.0;
    int columns = FColumns;
    // Thumbnails have their own fixed zoom and take as many columns as fit; the zoom, auto zoom
    // and column settings are left out here but kept for the other modes.
    if (FLayoutMode == TWPLayoutMode::wplayThumbnails) {
        zoom = ThumbnailZooming / 100.0;
        columns = fitColumns(zoom);
    } else {
        switch (FAutoZoom) {
        case TWPAutoZoom::wpAutoZoomOff: break;
        case TWPAutoZoom::wpAutoZoomWidth: zoom = widthScale(columns); break;
        case TWPAutoZoom::wpAutoZoomFullPage: {
            const qreal room = height - 2 * m.YOffset - (FRows - 1) * m.YBetween;
            const qreal heightScale = paper.height() > 0 ? room / (FRows * paper.height()) : 1.0;
            // The smaller scale wins, so that the asked-for columns and rows both fit into the
            // viewport.
            zoom = qMin(widthScale(columns), heightScale);
            break;
        }
        case TWPAutoZoom::wpAutoZoomAdjustColumnCount: columns = fitColumns(zoom); break;
        }
    }
    // A viewport narrower than its offsets and gaps makes the fitted scale zero or negative; the
    // lower bound keeps it positive, which the divisions by Scale in painting and hit testing
    // need.
    m.Scale = qBound(MinZooming / 100.0, zoom, MaxZooming / 100.0);
    m.Columns = qMax(1, columns);
    m.Cell = paper * m.Scale;
    // Rounds up so that a partly filled last row counts: 7 pages in 3 columns give (7 + 2) / 3 = 3
    // rows.
    m.RowCount = count > 0 ? (count + m.Columns - 1) / m.Columns : 0;
    // Columns without a page add no width: 2 pages in 5 columns are measured as 2, so PageRect()
    // centres the sheets there are.
    const int shownColumns = qMin(m.Columns, qMax(1, count));
    m.ContentWidth = 2 * m.XOffset + shownColumns * m.Cell.width() + (shownColumns - 1) * m.XBetween;
    const int shownRows = FSinglePageMode ? qMin(1, m.RowCount) : m.RowCount;
    m.ContentHeight = 2 * m.YOffset + shownRows * m.Cell.height() + qMax(0, shownRows - 1) * m.YBetween;
    // Typing in the preview changes the layout too; the view then stays where it is.
    const bool moved = m.Scale != FMetrics.Scale || m.Columns != FMetrics.Columns || m.RowCount != FMetrics.RowCount ||
                       m.Cell != FMetrics.Cell;
    FMetrics = m;

    // The document may have lost pages, so the current page is bounded before it is scrolled to.
    if (count > 0)
        FPageNumber = qBound(0, FPageNumber, count - 1);
    else
        FPageNumber = 0;
    // The ranges must be updated before ScrollToPage(), because a scroll bar cuts a value to the
    // range it has at that moment.
    UpdateScrollBars();
    if (moved || FSinglePageMode)
        ScrollToPage(FPageNumber);
    viewport()->update();
    emit UpdateExternScrollbar();
}

void TWPPreview::UpdateScrollBars()
{
    const QSize view = viewport()->size();
    // A new range can shift a bar's value and so call scrollContentsBy(); the flag keeps that from
    // being taken for the user's scrolling and replacing the current page.
    FSettingPage = true;
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, qMax(0, qCeil(FMetrics.ContentWidth) - view.width()));
    if (FSinglePageMode) {
        // One step per page row.
        verticalScrollBar()->setRange(0, qMax(0, FMetrics.RowCount - 1));
        verticalScrollBar()->setPageStep(1);
        verticalScrollBar()->setSingleStep(1);
    } else {
        verticalScrollBar()->setPageStep(view.height());
        verticalScrollBar()->setSingleStep(20);
        verticalScrollBar()->setRange(0, qMax(0, qCeil(FMetrics.ContentHeight) - view.height()));
    }
    FSettingPage = false;
}

// Brings the row holding the page to the top: page 7 in 3 columns is in row 2. The top offset is
// not added to the value, so that strip of desk stays visible above the row.
void TWPPreview::ScrollToPage(int page)
{
    const int row = page / qMax(1, FMetrics.Columns);
    FSettingPage = true;
    if (FSinglePageMode)
        verticalScrollBar()->setValue(row);
    else
        verticalScrollBar()->setValue(qRound(row * (FMetrics.Cell.height() + FMetrics.YBetween)));
    FSettingPage = false;
}

// Page numbers count from 0, and values outside the document go to its first or last page.
void TWPPreview::SetPageNumber(int value)
{
    const int count = PageCount();
    FPageNumber = count > 0 ? qBound(0, value, count - 1) : 0;
    ScrollToPage(FPageNumber);
    viewport()->update();
    emit UpdateExternScrollbar();
}

void TWPPreview::scrollContentsBy(int, int)
{
    if (!FSettingPage && FMetrics.RowCount > 0) {
        // The user scrolled: the current page is the first of the row at the top.
        int row;
        if (FSinglePageMode) {
            row = verticalScrollBar()->value();
        } else {
            const qreal pitch = FMetrics.Cell.height() + FMetrics.YBetween;
            // Rounding changes the current row once more than half of it has scrolled off: with a
            // pitch of 400, a value of 150 is still row 0 and 250 is row 1.
            row = pitch > 0 ? qRound(verticalScrollBar()->value() / pitch) : 0;
        }
        row = qBound(0, row, FMetrics.RowCount - 1);
        FPageNumber = qMin(row * FMetrics.Columns, PageCount() - 1);
        emit UpdateExternScrollbar();
    }
    // The base class is not called to shift pixels; the whole viewport is painted again from the
    // new scroll values.
    viewport()->update();
}

// A page's sheet in viewport coordinates, scrolling included. The result is empty for a page that
// does not exist or, in single page mode, stands in another row; callers test for that.
QRect TWPPreview::PageRect(int page) const
{
    const int count = PageCount();
    if (page < 0 || page >= count)
        return {};
    const int columns = qMax(1, FMetrics.Columns);
    const int row = page / columns;
    const int column = page % columns;
    qreal originX = 0;
    // Centres only content narrower than the viewport. Wider content starts at 0, or its left part
    // could not be reached by scrolling.
    if (FMetrics.ContentWidth < viewport()->width() &&
        (FViewOptions.testFlag(wpCenterPaintPages) || FLayoutMode == TWPLayoutMode::wplayThumbnails))
        originX = (viewport()->width() - FMetrics.ContentWidth) / 2;
    const qreal x = originX + FMetrics.XOffset + column * (FMetrics.Cell.width() + FMetrics.XBetween) -
                    horizontalScrollBar()->value();
    qreal y;
    if (FSinglePageMode) {
        // In single page mode the vertical bar counts rows, not pixels, so its value is compared
        // with the row and not subtracted from y.
        if (row != verticalScrollBar()->value())
            return {};
        y = FMetrics.YOffset;
    } else {
        y = FMetrics.YOffset + row * (FMetrics.Cell.height() + FMetrics.YBetween) - verticalScrollBar()->value();
    }
    return QRectF(QPointF(x, y), FMetrics.Cell).toRect();
}

// The page whose sheet contains a viewport point, or -1 on the desk, in a gap or on a shadow.
// Pages PageRect() leaves empty contain no point.
int TWPPreview::PageAt(const QPoint &point) const
{
    for (int page = 0, count = PageCount(); page < count; ++page)
        if (PageRect(page).contains(point))
            return page;
    return -1;
}

void TWPPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TWPPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), DeskColor);
    const TWPPageModel *pages = Pages();
    if (!pages)
        return;
    const bool gray = !FViewOptions.testFlag(wpDontGrayHeaderFooterInLayout);
    const QRect visible = event->rect();
    for (int page = 0, count = pages->pageCount(); page < count; ++page) {
        const QRect sheet = PageRect(page);
        // The sheet is widened by 3 pixels for this test because its shadow reaches that far
        // beyond the right and bottom edges.
        if (sheet.isEmpty() || !sheet.adjusted(0, 0, 3, 3).intersects(visible))
            continue;
        painter.fillRect(sheet.translated(3, 3), ShadowColor);
        const QRect shown = visible.intersected(sheet);
        if (shown.isEmpty())
            continue; // only the shadow is in view; an empty clip would mean "everything"
        painter.fillRect(sheet, FPaperColor);
        // Saved so that the border and caret below are drawn in viewport coordinates again,
        // without the page's translation and scale.
        painter.save();
        // The page model clips to the page itself.
        painter.translate(sheet.topLeft());
        painter.scale(FMetrics.Scale, FMetrics.Scale);
        // The exposed part is made relative to the sheet, then divided by the scale to reach page
        // units: a part starting 100 pixels in at scale 0.5 starts at 200. The extra unit on each
        // side covers edges lost to rounding.
        const QRectF clip = QRectF(shown.translated(-sheet.topLeft()));
        pages->drawPage(&painter, page, TWPPageModel::DrawBody | TWPPageModel::DrawHeaderFooter,
            QRectF(clip.topLeft() / FMetrics.Scale, clip.size() / FMetrics.Scale).adjusted(-1, -1, 1, 1), gray);
        painter.restore();
        if (FLayoutMode == TWPLayoutMode::wplayThumbnails) {
            painter.setPen(Qt::black);
            // A one pixel outline is drawn just outside a rectangle's right and bottom edges, so
            // the rectangle shrinks by one to keep the border on the sheet.
            painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        }
    }
    if (Editable() && hasFocus()) {
        const QRectF caret = CaretRect();
        if (!caret.isNull())
            painter.fillRect(caret, Qt::black);
    }
}

// Where the caret stands in the viewport, or a null rectangle when the text line is not laid out
// or its page is not shown. The path is line to block, block to document, document to page, then
// scaled and moved onto the sheet.
QRectF TWPPreview::CaretRect() const
{
    const TWPPageModel *pages = Pages();
    if (!pages || FCursor.isNull())
        return {};
    const QTextBlock block = FCursor.block();
    const QTextLayout *layout = block.layout();
    if (!layout)
        return {};
    const int offset = FCursor.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    const QRectF blockRect = pages->document()->documentLayout()->blockBoundingRect(block);
    const QPointF inDocument(blockRect.left() + line.cursorToX(offset), blockRect.top() + line.y());
    const int page = pages->pageOfPosition(FCursor.position());
    const QRect sheet = PageRect(page);
    if (sheet.isEmpty())
        return {};
    const QPointF onPage = (inDocument - pages->paperRect(page).topLeft()) * FMetrics.Scale;
    // The caret is one pixel wide at any zoom and at least one pixel high, so it does not vanish
    // on very small pages.
    return QRectF(sheet.topLeft() + onPage, QSizeF(1, qMax(1.0, line.height() * FMetrics.Scale)));
}

void TWPPreview::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const TWPPageModel *pages = Pages();
    const int page = PageAt(event->position().toPoint());
    if (!Editable() || !pages || page < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QRect sheet = PageRect(page);
    // The reverse of CaretRect(): viewport to sheet, divided by the scale, then shifted by the
    // page's place in the document.
    const QPointF onPage = (event->position() - sheet.topLeft()) / FMetrics.Scale;
    // A fuzzy hit gives the nearest text position for clicks beside or below the text; -1 leaves
    // the caret where it was.
    const int position =
        pages->document()->documentLayout()->hitTest(onPage + pages->paperRect(page).topLeft(), Qt::FuzzyHit);
    if (position >= 0)
        FCursor.setPosition(position);
    viewport()->update();
}

// Moves and edits act directly on FCursor. Moves carry the anchor along, so the arrow keys never
// build a selection.
void TWPPreview::keyPressEvent(QKeyEvent *event)
{
    if (!Editable()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Left: FCursor.movePosition(QTextCursor::PreviousCharacter); break;
    case Qt::Key_Right: FCursor.movePosition(QTextCursor::NextCharacter); break;
    case Qt::Key_Up: FCursor.movePosition(QTextCursor::Up); break;
    case Qt::Key_Down: FCursor.movePosition(QTextCursor::Down); break;
    case Qt::Key_Backspace: FCursor.deletePreviousChar(); break;
    case Qt::Key_Delete: FCursor.deleteChar(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: FCursor.insertBlock(); break;
    default: {
        const QString text = event->text();
        // Control characters such as Escape are not inserted; they go to the base class with other
        // unhandled keys, which is how Page Up and Page Down still scroll.
        if (!text.isEmpty() && text.at(0).isPrint())
            FCursor.insertText(text);
        else
            handled = false;
    }
    }
    if (!handled) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    viewport()->update();
}

void TWPPreview::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed carries no commit string and is ignored; it enters the document
    // once the input method commits it.
    if (Editable() && !event->commitString().isEmpty()) {
        FCursor.insertText(event->commitString());
        viewport()->update();
    }
    event->accept();
}

// The caret is painted only with focus, so gaining or losing focus needs a repaint to show or
// remove it.
void TWPPreview::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TWPPreview::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
