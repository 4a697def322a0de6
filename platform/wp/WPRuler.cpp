/*
 * Draws a horizontal and a vertical ruler for a rich text view and lets the horizontal one edit
 * indents and tab stops. The shared base ties a ruler to one edit, repaints it when the text,
 * zoom, scroll position or caret changes, and gives the offset that turns viewport pixels into
 * ruler pixels. Marker positions are not stored but worked out from the edit and the caret's
 * paragraph for painting and hit tests alike. A press picks a marker, and the release writes the
 * new paragraph format through ApplyDrag; a click on free space adds a tab stop at once.
 */
#include "WPRuler.h"

#include "SlotGuard.h"
#include "WPRichText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int SelectorSize = 17;
// Pixels to either side of a marker that still hit it, so the target is 11 pixels wide.
constexpr int MarkerGrab = 5;

// With no edit this is an empty format, whose margins read as 0 and whose tab list is empty, so
// callers need no null check of their own.
QTextBlockFormat CaretBlockFormat(const TWPCustomRtfEdit *edit)
{
    return edit ? edit->textCursor().blockFormat() : QTextBlockFormat();
}

} // namespace

// ---------------------------------------------------------------------------
// TWPCustomRuler

TWPCustomRuler::TWPCustomRuler(QWidget *parent) : QWidget(parent)
{
    // Qt does not erase the background under this attribute, so a subclass has to cover its whole
    // rectangle when painting. Both rulers start by filling it with FColorBack.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWPCustomRuler::SetRtfEdit(TWPCustomRtfEdit *edit)
{
    // Setting the same edit again must not add a second set of connections.
    if (FEdit == edit)
        return;
    if (FEdit) {
        FEdit->disconnect(this);
        FEdit->viewport()->removeEventFilter(this);
    }
    FEdit = edit;
    if (edit) {
        auto refresh = [this] { update(); };
        connect(edit, &TWPCustomRtfEdit::Change, this, qn::guarded(refresh));
        connect(edit, &TWPCustomRtfEdit::ZoomChanged, this, qn::guarded(refresh));
        connect(edit->horizontalScrollBar(), &QScrollBar::valueChanged, this, qn::guarded(refresh));
        connect(edit->verticalScrollBar(), &QScrollBar::valueChanged, this, qn::guarded(refresh));
        connect(edit->document(), &QTextDocument::cursorPositionChanged, this, qn::guarded(refresh));
        // The caret moves by keys and clicks without changing the text.
        edit->viewport()->installEventFilter(this);
    }
    update();
}

// Watches the viewport's events to trigger repaints and passes them on to the base, so the edit
// still receives them.
bool TWPCustomRuler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // A table border dragged in the text moves its mark here too.
        if (!static_cast<QMouseEvent *>(event)->buttons())
            break;
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
    case QEvent::KeyRelease:
    case QEvent::Resize:
    case QEvent::Paint:
        if (isVisible())
            update();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TWPCustomRuler::SetColorBack(const QColor &value)
{
    FColorBack = value;
    update();
}

void TWPCustomRuler::SetColorMargin(const QColor &value)
{
    FColorMargin = value;
    update();
}

// Distance from the ruler's origin to the viewport's along one axis; adding it to a viewport
// coordinate gives a ruler coordinate. With the viewport at x 30 in the window and the ruler at 4
// it is 26. Both are mapped to the ruler's window, so the edit has to live in that same window.
int TWPCustomRuler::ViewportOffset(bool horizontal) const
{
    if (!FEdit)
        return 0;
    const QPoint origin = FEdit->viewport()->mapTo(window(), QPoint());
    const QPoint mine = mapTo(window(), QPoint());
    return horizontal ? origin.x() - mine.x() : origin.y() - mine.y();
}

// ---------------------------------------------------------------------------
// TWPRuler

TWPRuler::TWPRuler(QWidget *parent) : TWPCustomRuler(parent)
{
    setObjectName(QStringLiteral("WPRuler"));
    setFixedHeight(26);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a marker.
    setMouseTracking(true);
}

QSize TWPRuler::sizeHint() const
{
    return {200, 26};
}

void TWPRuler::SetOptions(TWPRulerOptions value)
{
    FOptions = value;
    update();
}

void TWPRuler::SetTabKind(QTextOption::TabType value)
{
    FTabKind = value;
    update();
}

// The empty rectangle contains no point, so with the option off a press falls through to the
// markers. At a height of 26 the box starts at y 4.
QRect TWPRuler::TabSelectorRect() const
{
    if (!(FOptions & wrShowTabSelector))
        return {};
    return {2, (height() - SelectorSize) / 2, SelectorSize, SelectorSize};
}

// Factor from paragraph format units to pixels. ApplyDrag and the tab click divide by it, so the
// fallback without an edit is 1 and not 0.
qreal TWPRuler::Scale() const
{
    return FEdit ? FEdit->transform().m11() : 1.0;
}

// Origin for indents and tab stops: the content edge of the caret's table cell, or the page margin
// outside a table.
int TWPRuler::TextLeftX() const
{
    if (!FEdit)
        return 0;
    qreal left = 0, right = 0;
    if (FEdit->RulerTableColumns(nullptr, &left, &right))
        return qRound(ViewportOffset(true) + left);
    return PageTextLeftX();
}

// Ignores tables, so the centimetre scale stays put when the caret enters a cell.
int TWPRuler::PageTextLeftX() const
{
    if (!FEdit)
        return 0;
    const QRectF paper = FEdit->RulerPaperRect();
    return qRound(ViewportOffset(true) + paper.left() + FEdit->Header().LeftMargin * FEdit->PixelsPerTwip());
}

int TWPRuler::TextRightX() const
{
    if (!FEdit)
        return width();
    qreal left = 0, right = 0;
    if (FEdit->RulerTableColumns(nullptr, &left, &right))
        return qRound(ViewportOffset(true) + right);
    const QRectF paper = FEdit->RulerPaperRect();
    return qRound(ViewportOffset(true) + paper.right() - FEdit->Header().RightMargin * FEdit->PixelsPerTwip());
}

// Qt stores the first line's indent relative to the left margin, so the two are added. With the
// text at x 50, a scale of 1.5, a left margin of 100 and an indent of -20, the left marker is at
// 200 and the first line's at 170. A tab index outside the list gives -1.
int TWPRuler::MarkerX(TMarker marker, int tabIndex) const
{
    const QTextBlockFormat format = CaretBlockFormat(FEdit);
    const qreal scale = Scale();
    switch (marker) {
    case mkFirstIndent: return qRound(TextLeftX() + (format.leftMargin() + format.textIndent()) * scale);
    case mkLeftIndent: return qRound(TextLeftX() + format.leftMargin() * scale);
    case mkRightIndent: return qRound(TextRightX() - format.rightMargin() * scale);
    case mkTab: {
        const auto tabs = format.tabPositions();
        if (tabIndex < 0 || tabIndex >= tabs.size())
            return -1;
        return qRound(TextLeftX() + tabs.at(tabIndex).position * scale);
    }
    case mkNone: break;
    }
    return -1;
}

void TWPRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FColorBack);
    const int h = height();
    const QRect band(0, 4, width(), h - 8);
    if (FEdit) {
        const QRectF paper = FEdit->RulerPaperRect();
        const int off = ViewportOffset(true);
        const int paperLeft = qRound(off + paper.left());
        const int paperRight = qRound(off + paper.right());
        const int textLeft = TextLeftX();
        const int textRight = TextRightX();
        // In a table the text span is the caret's cell, so the rest of the sheet is shaded like a
        // margin.
        p.fillRect(QRect(QPoint(paperLeft, band.top()), QPoint(textLeft, band.bottom())), FColorMargin);
        p.fillRect(QRect(QPoint(textRight, band.top()), QPoint(paperRight, band.bottom())), FColorMargin);
        p.fillRect(QRect(QPoint(textLeft, band.top()), QPoint(textRight, band.bottom())), Qt::white);

        // Interval marks every quarter centimetre from the text's left edge; numbers on
        // whole centimetres.
        if (FOptions & wpUseIntervalls) {
            // Pixels per centimetre, from about 567 twips: at 0.1 pixel per twip that is about
            // 56.7.
            const qreal cm = 1440.0 / 2.54 * FEdit->PixelsPerTwip();
            // At 4 pixels or less the quarter marks would be a pixel or less apart, so the scale
            // is left out.
            if (cm > 4) {
                QFont font = p.font();
                font.setPixelSize(9);
                p.setFont(font);
                p.setPen(palette().color(QPalette::WindowText));
                const int pageLeft = PageTextLeftX();
                // Counts quarter centimetres from the page margin, negative to its left. With the
                // paper at 0, the margin at 100 and 40 pixels per centimetre the first index is
                // -10. Rounding outwards can overshoot the paper, which the test in the loop cuts
                // off.
                const int first = int(std::floor((paperLeft - pageLeft) / cm * 4));
                const int last = int(std::ceil((paperRight - pageLeft) / cm * 4));
                for (int i = first; i <= last; ++i) {
                    const int x = qRound(pageLeft + i * cm / 4);
                    if (x < paperLeft || x > paperRight || i == 0)
                        continue;
                    // Holds for negative indices too: -4 is a whole centimetre and is labelled 1,
                    // since numbers grow in both directions from the margin.
                    if (i % 4 == 0) {
                        if (cm >= 12)
                            p.drawText(QRect(x - 10, band.top(), 20, band.height()), Qt::AlignCenter,
                                QString::number(std::abs(i / 4)));
                    } else {
                        // Half centimetres get the longer tick, the quarters between them the
                        // shorter one.
                        const int len = i % 2 == 0 ? 4 : 2;
                        p.drawLine(x, h / 2 - len / 2, x, h / 2 + len / 2);
                    }
                }
            }
        }

        // The column borders of the table around the caret (a dragged one where it would go).
        QList<qreal> edges;
        // This can be false with some edges already filled in; borders are drawn only on success.
        if (FEdit->RulerTableColumns(&edges, nullptr, nullptr)) {
            for (qreal e : std::as_const(edges)) {
                // The edges come in viewport pixels, hence the offset. A 7 pixel gap is cleared
                // first so the two lines stand out from the scale beneath.
                const int x = qRound(off + e);
                p.fillRect(QRect(x - 3, band.top(), 7, band.height()), FColorMargin);
                p.setPen(QColor(90, 90, 90));
                p.drawLine(x - 1, band.top() + 3, x - 1, band.bottom() - 3);
                p.drawLine(x + 1, band.top() + 3, x + 1, band.bottom() - 3);
            }
        }

        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(230, 230, 230));
        if (FOptions & wrShowIndents) {
            // First line: a triangle hanging from the top; left indent: a triangle standing
            // on a box; right indent: a triangle standing at the bottom.
            const int first = MarkerX(mkFirstIndent);
            QPainterPath down;
            down.addPolygon(QPolygonF({QPointF(first - 4, 1), QPointF(first + 4, 1), QPointF(first, 8)}));
            down.closeSubpath();
            p.drawPath(down);
            for (const TMarker marker : {mkLeftIndent, mkRightIndent}) {
                const int x = MarkerX(marker);
                QPainterPath up;
                up.addPolygon(QPolygonF({QPointF(x - 4, h - 9), QPointF(x + 4, h - 9), QPointF(x, h - 16)}));
                up.closeSubpath();
                p.drawPath(up);
                if (marker == mkLeftIndent)
                    p.drawRect(QRectF(x - 4, h - 8, 8, 5));
            }
        }
        if (FOptions & wrShowTabStops) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 2));
            const auto tabs = CaretBlockFormat(FEdit).tabPositions();
            for (int i = 0; i < tabs.size(); ++i) {
                const int x = MarkerX(mkTab, i);
                p.drawLine(x, h - 10, x, h - 5);
                // The foot points the way the text runs from a left or right stop. The remaining
                // kinds share a centred foot, so a delimiter stop looks like a centre stop here;
                // the selector box adds a dot to tell them apart.
                if (tabs.at(i).type == QTextOption::LeftTab)
                    p.drawLine(x, h - 5, x + 5, h - 5);
                else if (tabs.at(i).type == QTextOption::RightTab)
                    p.drawLine(x - 5, h - 5, x, h - 5);
                else
                    p.drawLine(x - 4, h - 5, x + 4, h - 5);
            }
        }
    }
    // Stands outside the edit check, so the box shows even with no edit set, and comes last so
    // that it covers what lies beneath.
    if (FOptions & wrShowTabSelector) {
        const QRect box = TabSelectorRect();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(box, FColorBack);
        p.setPen(QColor(120, 120, 120));
        // An outlined rectangle is drawn one pixel wider and taller than its size, so it is shrunk
        // to stay within the box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::black, 2));
        const QPoint c = box.center();
        p.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 3);
        if (FTabKind == QTextOption::LeftTab)
            p.drawLine(c.x(), c.y() + 3, c.x() + 5, c.y() + 3);
        else if (FTabKind == QTextOption::RightTab)
            p.drawLine(c.x() - 5, c.y() + 3, c.x(), c.y() + 3);
        else
            p.drawLine(c.x() - 4, c.y() + 3, c.x() + 4, c.y() + 3);
        if (FTabKind == QTextOption::DelimiterTab)
            p.drawPoint(c.x() + 3, c.y());
    }
}

void TWPRuler::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !FEdit)
        return;
    // Tested before ReadOnly, because choosing a kind does not touch the text.
    if (TabSelectorRect().contains(pos)) {
        static const QList<QTextOption::TabType> kinds{
            QTextOption::LeftTab, QTextOption::CenterTab, QTextOption::RightTab, QTextOption::DelimiterTab};
        // Steps round the list: from DelimiterTab at index 3, (3 + 1) % 4 leads back to LeftTab.
        SetTabKind(kinds.at((kinds.indexOf(FTabKind) + 1) % kinds.size()));
        return;
    }
    if (FEdit->ReadOnly())
        return;
    FDrag = mkNone;
    FDragTab = -1;
    const int h = height();
    if (FOptions & wrShowIndents) {
        // The height decides between markers at the same x. With a height of 26, y 0 to 12 takes
        // the first line's marker and y 13 or more the left or right indent, the left one first if
        // both are in reach.
        if (pos.y() < h / 2 && std::abs(pos.x() - MarkerX(mkFirstIndent)) <= MarkerGrab)
            FDrag = mkFirstIndent;
        else if (pos.y() >= h / 2 && std::abs(pos.x() - MarkerX(mkLeftIndent)) <= MarkerGrab)
            FDrag = mkLeftIndent;
        else if (pos.y() >= h / 2 && std::abs(pos.x() - MarkerX(mkRightIndent)) <= MarkerGrab)
            FDrag = mkRightIndent;
    }
    // Tab stops are tried only after the indents, so an indent marker in reach wins over a stop at
    // the same place.
    if (FDrag == mkNone && (FOptions & wrShowTabStops)) {
        const int count = int(CaretBlockFormat(FEdit).tabPositions().size());
        for (int i = 0; i < count; ++i)
            if (std::abs(pos.x() - MarkerX(mkTab, i)) <= MarkerGrab) {
                FDrag = mkTab;
                FDragTab = i;
                break;
            }
        // A click in the text area sets a new tab stop of the selected kind.
        if (FDrag == mkNone && pos.x() > TextLeftX() && pos.x() < TextRightX()) {
            // Holds nothing but the tab list, so the merge leaves the paragraph's other settings
            // alone.
            QTextBlockFormat format;
            auto tabs = CaretBlockFormat(FEdit).tabPositions();
            // Back from pixels to format units: a click at 170 with the text at 50 and a scale of
            // 1.5 gives 80.
            tabs.append(QTextOption::Tab((pos.x() - TextLeftX()) / Scale(), FTabKind));
            std::sort(tabs.begin(), tabs.end(),
                [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
            format.setTabPositions(tabs);
            QTextCursor cursor = FEdit->textCursor();
            cursor.mergeBlockFormat(format);
            FEdit->SetModified(true);
            update();
            // FDrag is still mkNone here, so the release that follows this click changes nothing.
            return;
        }
    }
    FDragX = pos.x();
}

void TWPRuler::mouseMoveEvent(QMouseEvent *event)
{
    // No drag is under way, so the move just sets the cursor shape for the indent markers.
    if (FDrag == mkNone) {
        const QPoint pos = event->position().toPoint();
        const bool near = (FOptions & wrShowIndents) && (std::abs(pos.x() - MarkerX(mkFirstIndent)) <= MarkerGrab ||
                                                            std::abs(pos.x() - MarkerX(mkLeftIndent)) <= MarkerGrab ||
                                                            std::abs(pos.x() - MarkerX(mkRightIndent)) <= MarkerGrab);
        setCursor(near ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    FDragX = event->position().toPoint().x();
    // The document is left untouched during the drag; the change is made on release.
    update();
}

void TWPRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (FDrag == mkNone)
        return;
    const QPoint pos = event->position().toPoint();
    // A tab stop dragged off the ruler goes.
    ApplyDrag(pos.x(), FDrag == mkTab && (pos.y() < -10 || pos.y() > height() + 10));
    // Cleared after ApplyDrag, which reads both fields to know what was dragged.
    FDrag = mkNone;
    FDragTab = -1;
    update();
}

// Turns the release position into format units from the text's left edge and writes the property
// of the dragged marker. With the text from 50 to 650 at a scale of 1.5, the width is 400 and an x
// of 200 becomes 100.
void TWPRuler::ApplyDrag(int x, bool removeTab)
{
    if (!FEdit)
        return;
    const qreal scale = Scale();
    const QTextBlockFormat current = CaretBlockFormat(FEdit);
    const qreal width = (TextRightX() - TextLeftX()) / scale;
    QTextBlockFormat format;
    const qreal at = (x - TextLeftX()) / scale;
    switch (FDrag) {
    // Stored relative to the left margin: a position of 80 with a left margin of 100 gives -20, a
    // hanging indent.
    case mkFirstIndent: format.setTextIndent(std::clamp(at, 0.0, width) - current.leftMargin()); break;
    case mkLeftIndent: {
        // The first line keeps its place.
        const qreal left = std::clamp(at, 0.0, width - current.rightMargin() - 10);
        format.setLeftMargin(left);
        // Moving the left margin from 100 to 120 with an indent of -20 makes the indent 100 - 20 -
        // 120 = -40, so the first line still starts at 80.
        format.setTextIndent(current.leftMargin() + current.textIndent() - left);
        break;
    }
    // Measured inwards from the right edge: a position of 350 in a width of 400 gives a margin of
    // 50. The upper bound leaves 10 units between the two indents.
    case mkRightIndent: format.setRightMargin(std::clamp(width - at, 0.0, width - current.leftMargin() - 10)); break;
    case mkTab: {
        auto tabs = current.tabPositions();
        // The list is read again here, so the index from the press is checked against it.
        // Returning leaves the document unmodified.
        if (FDragTab < 0 || FDragTab >= tabs.size())
            return;
        if (removeTab)
            tabs.removeAt(FDragTab);
        else
            tabs[FDragTab].position = std::clamp(at, 0.0, width);
        // A stop can be dragged past its neighbours, so the order is restored. The old index no
        // longer fits the list afterwards, and the release handler clears it.
        std::sort(tabs.begin(), tabs.end(),
            [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
        break;
    }
    case mkNone: return;
    }
    // Every selected paragraph takes the change, as one step of the undo history.
    QTextCursor cursor = FEdit->textCursor();
    // For a tab change the selected paragraphs all receive the caret paragraph's whole tab list.
    cursor.mergeBlockFormat(format);
    FEdit->SetModified(true);
}

// ---------------------------------------------------------------------------
// TWPVertRuler

TWPVertRuler::TWPVertRuler(QWidget *parent) : TWPCustomRuler(parent)
{
    setObjectName(QStringLiteral("WPVertRuler"));
    setFixedWidth(26);
}

QSize TWPVertRuler::sizeHint() const
{
    return {26, 200};
}

int TWPVertRuler::PaperTopY() const
{
    return FEdit ? qRound(ViewportOffset(false) + FEdit->RulerPaperRect().top()) : 0;
}

// Zero point of the vertical scale, the sheet's top edge plus the top margin, in ruler pixels.
int TWPVertRuler::TextTopY() const
{
    return FEdit ? qRound(PaperTopY() + FEdit->Header().TopMargin * FEdit->PixelsPerTwip()) : 0;
}

// With no edit the text is taken to reach the ruler's lower end.
int TWPVertRuler::TextBottomY() const
{
    if (!FEdit)
        return height();
    return qRound(ViewportOffset(false) + FEdit->RulerPaperRect().bottom() -
                  FEdit->Header().BottomMargin * FEdit->PixelsPerTwip());
}

void TWPVertRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FColorBack);
    if (!FEdit)
        return;
    const QRect band(4, 0, width() - 8, height());
    const int paperTop = PaperTopY();
    const int paperBottom = qRound(ViewportOffset(false) + FEdit->RulerPaperRect().bottom());
    const int textTop = TextTopY();
    const int textBottom = TextBottomY();
    p.fillRect(QRect(QPoint(band.left(), paperTop), QPoint(band.right(), textTop)), FColorMargin);
    p.fillRect(QRect(QPoint(band.left(), textBottom), QPoint(band.right(), paperBottom)), FColorMargin);
    p.fillRect(QRect(QPoint(band.left(), textTop), QPoint(band.right(), textBottom)), Qt::white);
    const qreal cm = 1440.0 / 2.54 * FEdit->PixelsPerTwip();
    if (cm <= 4)
        return;
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    const int w = width();
    // Counted from the top margin, so indices above it are negative.
    const int first = int(std::floor((paperTop - textTop) / cm * 4));
    const int last = int(std::ceil((paperBottom - textTop) / cm * 4));
    for (int i = first; i <= last; ++i) {
        const int y = qRound(textTop + i * cm / 4);
        // A zoomed sheet can be far taller than the ruler, so marks outside the widget are skipped
        // along with those off the paper. The zero mark is left out too.
        if (y < paperTop || y > paperBottom || i == 0 || y < 0 || y > height())
            continue;
        if (i % 4 == 0) {
            // Below 12 pixels per centimetre the numbers, each in a box 12 pixels high, would
            // overlap, so only the ticks remain.
            if (cm >= 12)
                p.drawText(
                    QRect(band.left(), y - 6, band.width(), 12), Qt::AlignCenter, QString::number(std::abs(i / 4)));
        } else {
            const int len = i % 2 == 0 ? 4 : 2;
            p.drawLine(w / 2 - len / 2, y, w / 2 + len / 2, y);
        }
    }
}
