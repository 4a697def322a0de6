/*
 * Paints a group box with a caption band and lets the user resize it by dragging a grip. The
 * header caption and the panel text mirror each other: HeaderChanged copies settings into the
 * panel while a counter is raised, and TextChanged copies back only while that counter is zero. A
 * drag starts in mousePressEvent, resizes in mouseMoveEvent and ends through EndSizeDrag, either
 * on release or when event() sees that the capture is lost. The alignment decides the grip's
 * place, its cursor and which dimensions a drag may change.
 */
#include "_QNGroupBoxEx.h"

#include "SlotGuard.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Pixels. paintEvent and GetHeaderHeight must share this value so that children start where the
// band ends: with an indent of 5 the band covers rows 5 to 24 and GetHeaderHeight returns 25.
constexpr int kHeaderBand = 20;
constexpr int kGrip = 6;

// Screen readers find the group box under its header caption.
class TQNGroupBoxAccessible : public QAccessibleWidget
{
public:
    explicit TQNGroupBoxAccessible(TQNCustomGroupBoxEx *box) : QAccessibleWidget(box, QAccessible::Grouping) {}

    // An accessible name set on the widget wins; the header caption only fills in for an empty
    // one.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TQNCustomGroupBoxEx *>(widget())->Header()->Caption();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks again with each base class name, so derived boxes are found too. The name check is what
// makes the static_cast valid, and a null result lets Qt try other factories.
QAccessibleInterface *groupBoxAccessibleFactory(const QString &className, QObject *object)
{
    if ((className == QLatin1String("TQNGroupBoxEx") || className == QLatin1String("TQNCustomGroupBoxEx")) && object &&
        object->isWidgetType())
        return new TQNGroupBoxAccessible(static_cast<TQNCustomGroupBoxEx *>(object));
    return nullptr;
}

bool horizontalBand(int align)
{
    return align == alTop || align == alBottom;
}
bool verticalBand(int align)
{
    return align == alLeft || align == alRight;
}

} // namespace

TQNCustomGroupBoxEx::TQNCustomGroupBoxEx(QWidget *parent)
    : TCustomPanel(parent), m_lookAndFeel(new qn::LookAndFeel(this))
{
    // A function-local static runs its initializer once per process, so the factory is installed
    // once however many boxes are built.
    static const bool installed = [] {
        QAccessible::installFactory(groupBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    m_headerUpdateCount = 0;
    m_showBorder = true;
    SetShowCaption(false);
    m_sizeDragging = false;
    m_sizeGrip = false;
    m_header = new TQNGroupHeaderSettingsEx(this);
    m_header->SetVisible(true);
    // Connected after the SetVisible call above, whose change notice would otherwise already run
    // HeaderChanged during construction.
    connect(m_header, &TQNGroupHeaderSettings::OnChange, this, qn::guarded(this, &TQNCustomGroupBoxEx::HeaderChanged));
    connect(m_lookAndFeel, &qn::LookAndFeel::changed, this, qOverload<>(&QWidget::update));
    // Without tracking, move events arrive only while a button is down, and the cursor could not
    // change when the pointer merely hovers over the grip.
    setMouseTracking(true);
    Realign();
}

TQNCustomGroupBoxEx::~TQNCustomGroupBoxEx()
{
    // The settings go first so that no change notice reaches a half-destroyed box.
    disconnect(m_header, nullptr, this, nullptr);
}

void TQNCustomGroupBoxEx::SetHeader(const TQNGroupHeaderSettings *value)
{
    if (value)
        m_header->Assign(*value);
}

void TQNCustomGroupBoxEx::SetLookAndFeel(const qn::LookAndFeel *value)
{
    if (value)
        m_lookAndFeel->assign(*value);
}

void TQNCustomGroupBoxEx::SetShowBoarder(bool value)
{
    m_showBorder = value;
    Realign();
    update();
}

int TQNCustomGroupBoxEx::GetHeaderHeight() const
{
    return kHeaderBand + m_header->HorizIndent();
}

// True for every alignment except alNone, also for one that is neither a horizontal nor a vertical
// band; such a box still gets the corner square from GetSizeGripRect.
bool TQNCustomGroupBoxEx::IsSizeGripActive() const
{
    return m_align != alNone;
}

QRect TQNCustomGroupBoxEx::GetSizeGripRect() const
{
    // Left, top, right, bottom with right = left + width.
    const int right = width();
    const int bottom = height();
    // A QRect built from two points includes both, hence the second -1. In a 200 by 100 box this
    // gives (1, 93) to (198, 98), a strip 6 rows high that leaves the outermost pixel free for the
    // border.
    if (horizontalBand(m_align))
        return QRect(QPoint(1, bottom - 1 - kGrip), QPoint(right - 1 - 1, bottom - 1 - 1));
    if (verticalBand(m_align))
        return QRect(QPoint(right - 1 - kGrip, 1), QPoint(right - 1 - 1, bottom - 1 - 1));
    return QRect(right - kGrip, bottom - kGrip, kGrip, kGrip);
}

void TQNCustomGroupBoxEx::AdjustClientRect(QRect &rect) const
{
    TCustomPanel::AdjustClientRect(rect);
    // The header is null until the constructor creates it, and the client area may be asked for
    // before that.
    if (!m_header)
        return;
    if (m_header->Visible())
        rect.setTop(rect.top() + GetHeaderHeight());
    if (m_showBorder)
        rect.adjust(1, 0, -2, -1);
    // An aligned box keeps its children off the grip strip. The corner grip of an unaligned box
    // takes no space from them.
    if (m_sizeGrip && IsSizeGripActive()) {
        if (verticalBand(m_align))
            rect.setRight(rect.right() - kGrip);
        else
            rect.setBottom(rect.bottom() - kGrip);
    }
}

void TQNCustomGroupBoxEx::Loaded()
{
    m_loading = false;
    HeaderChanged();
}

// SetCaption can lead back into TextChanged. The raised counter stops that from writing the header
// caption again, which would raise OnChange and start an endless round.
void TQNCustomGroupBoxEx::HeaderChanged()
{
    if (m_loading)
        return;
    ++m_headerUpdateCount;
    try {
        SetCaption(m_header->Caption());
        Realign();
        update();
    } catch (...) {
        // A counter left raised after an exception would stop TextChanged from ever mirroring the
        // text again.
        --m_headerUpdateCount;
        throw;
    }
    --m_headerUpdateCount;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TQNCustomGroupBoxEx::TextChanged()
{
    TCustomPanel::TextChanged();
    // A text set on the panel goes to the header, whose notice runs HeaderChanged; that sets the
    // same text with the counter at 1, and the round ends here.
    if (m_headerUpdateCount == 0 && m_header)
        m_header->SetCaption(TCustomPanel::Caption());
}

void TQNCustomGroupBoxEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_canvas.setPainter(&painter);
    m_canvas.setFont(font());
    m_canvas.setFontColor(palette().color(QPalette::WindowText));
    m_canvas.saveClipRegion();
    qn::LookAndFeelPainter *lf = m_lookAndFeel->painter();
    QRect r = rect();
    lf->DrawGroupBoxBackground(m_canvas, r, r);
    r.setTop(r.top() + m_header->HorizIndent());
    if (m_align != alNone)
        r.setBottom(r.bottom() - kGrip);
    lf->DrawPanelContent(m_canvas, r, m_showBorder);
    if (m_header->Visible()) {
        // Keeps the top, which already lies below the indent, and cuts the content rectangle down
        // to the band.
        r.setHeight(kHeaderBand);
        TQNCustomGroupHeader::PaintHeader(this, m_lookAndFeel, m_header, r, m_canvas, isEnabled());
    }
    if (m_sizeGrip && (IsSizeGripActive() || rect().contains(mapFromGlobal(QCursor::pos()))))
        PaintSizeGrip();
    m_canvas.restoreClipRegion();
    // The painter lives on the stack, so the canvas must let go of it before this function
    // returns.
    m_canvas.setPainter(nullptr);
}

void TQNCustomGroupBoxEx::PaintSizeGrip()
{
    const QRect g = GetSizeGripRect();
    if (m_lookAndFeel->skinPainter()) {
        qn::LookAndFeelPainter *lf = m_lookAndFeel->painter();
        if (horizontalBand(m_align))
            lf->DrawSplitter(m_canvas, g, m_sizeDragging, false, true);
        else if (verticalBand(m_align))
            lf->DrawSplitter(m_canvas, g, m_sizeDragging, false, false);
        else
            lf->DrawSizeGrip(m_canvas, g, lf->DefaultSizeGripAreaColor(), qn::Corner::BottomRight);
        return;
    }
    m_canvas.fillRect(g, Color());
    const int right = g.x() + g.width();
    // Each dot is a light square with a dark one shifted by a pixel, every 6 pixels. A grip needs
    // a width of 8 for its first dot; a narrower one is only filled.
    for (int x = g.left() + 4; x + 4 <= right; x += 6) {
        m_canvas.fillRect(QRect(x, g.top(), 2, 2), palette().color(QPalette::Base));
        m_canvas.fillRect(QRect(x + 1, g.top() + 1, 2, 2), palette().color(QPalette::Dark));
    }
}

Qt::CursorShape TQNCustomGroupBoxEx::gripCursor() const
{
    if (horizontalBand(m_align))
        return Qt::SizeVerCursor;
    if (verticalBand(m_align))
        return Qt::SizeHorCursor;
    return Qt::SizeFDiagCursor;
}

void TQNCustomGroupBoxEx::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_sizeGrip && event->button() == Qt::LeftButton && GetSizeGripRect().contains(p)) {
        raise();
        SetSizeDragging(true);
        // Stores the distance from the pointer to the right and bottom edges, not a size. Pressing
        // at (197, 96) in a 200 by 100 box gives (3, 4); moving to (220, 110) then makes an
        // unaligned box 223 by 114.
        m_origSize = QSize(width() - p.x(), height() - p.y());
        grabMouse();
        if (verticalBand(m_align) || horizontalBand(m_align))
            setCursor(gripCursor());
        else if (!m_overrideCursor) {
            // Qt stacks override cursors, so the flag pairs this one with a single restore in
            // EndSizeDrag.
            m_overrideCursor = true;
            QApplication::setOverrideCursor(gripCursor());
        }
        event->accept();
        return;
    }
    TCustomPanel::mousePressEvent(event);
}

void TQNCustomGroupBoxEx::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_sizeGrip) {
        TCustomPanel::mouseMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (m_sizeDragging) {
        int w = horizontalBand(m_align) ? width() : p.x() + m_origSize.width();
        int h = verticalBand(m_align) ? height() : p.y() + m_origSize.height();
        // The lower limits keep the grip within reach: with no indent the box stays at least 6
        // wide and 26 high.
        w = qMax(w, kGrip);
        h = qMax(h, GetHeaderHeight() + kGrip);
        SetDraggedBounds(x(), y(), w, h);
        event->accept();
        return;
    }
    if (GetSizeGripRect().contains(p))
        setCursor(gripCursor());
    else
        unsetCursor();
    TCustomPanel::mouseMoveEvent(event);
}

void TQNCustomGroupBoxEx::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_sizeDragging) {
        EndSizeDrag();
        event->accept();
        return;
    }
    TCustomPanel::mouseReleaseEvent(event);
}

void TQNCustomGroupBoxEx::EndSizeDrag()
{
    // Cleared first, so that an UngrabMouse event caused by releasing the mouse does not end the
    // drag a second time.
    SetSizeDragging(false);
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (m_overrideCursor) {
        m_overrideCursor = false;
        QApplication::restoreOverrideCursor();
    }
    update();
}

// Only observes: each case goes on to the base class, so the events keep their normal effect.
bool TQNCustomGroupBoxEx::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The capture is gone without a button release: end the drag cleanly.
        if (m_sizeDragging)
            EndSizeDrag();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // The corner grip shows only while the pointer is inside.
        if (m_sizeGrip && !IsSizeGripActive())
            update();
        break;
    default: break;
    }
    return TCustomPanel::event(event);
}

void TQNCustomGroupBoxEx::SetDraggedBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

TQNGroupBoxEx::TQNGroupBoxEx(QWidget *parent) : TQNCustomGroupBoxEx(parent)
{
    SetParentColor(false);
}
