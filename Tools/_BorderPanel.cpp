/*
 * Paints a dialog band in one of two ways: a native painter gets a plain fill and frame at each
 * paint, other painters draw once into a bitmap that is tinted and then reused. Changes to the
 * style, line width, size or look and feel drop the bitmap, and the next paint rebuilds it.
 */
#include "_BorderPanel.h"

#include "SlotGuard.h"

#include <QPainter>
#include <QWindow>

TCustomBorderPanel::TCustomBorderPanel(QWidget *parent)
    : TCustomPanel(parent), m_lookAndFeel(new qn::LookAndFeel(this)), m_borderColor(DefaultBorderColor())
{
    SetParentBackground(false);
    SetShowCaption(false);
    SetBevelOuter(bvNone);
    SetColor(DefaultColor());
    m_borderLineWidth = 1;
    m_useDefaultColors = true;
    // The panel paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_lookAndFeel, &qn::LookAndFeel::changed, this, qn::guarded([this] {
        DropBitmap();
        update();
    }));
    Realign();
}

TCustomBorderPanel::~TCustomBorderPanel() = default;

QColor TCustomBorderPanel::DefaultColor()
{
    return {0xD2, 0xE0, 0xEC};
}

QColor TCustomBorderPanel::DefaultBorderColor()
{
    return {0x12, 0x62, 0xAA};
}

void TCustomBorderPanel::SetLookAndFeel(const qn::LookAndFeel *value)
{
    if (value)
        m_lookAndFeel->assign(*value);
}

void TCustomBorderPanel::SetPanelStyle(int style)
{
    m_panelStyle = style;
    DropBitmap();
    update();
}

// The bitmap stays, because this colour is used only on the native path, and there only while
// default colours are off.
void TCustomBorderPanel::SetBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TCustomBorderPanel::SetBorderLineWidth(int width)
{
    m_borderLineWidth = width;
    DropBitmap();
    Realign();
    update();
}

void TCustomBorderPanel::AdjustClientRect(QRect &rect) const
{
    TCustomPanel::AdjustClientRect(rect);
    if (m_borderLineWidth > 0) {
        const int w = m_borderLineWidth;
        // QRect's second point is inclusive, hence the extra 1: at width 100 and line width 2 the
        // area runs from 2 to 97, which is 96 pixels. This replaces the base class's rectangle.
        rect = QRect(QPoint(w, w), QPoint(width() - w - 1, height() - w - 1));
    }
}

void TCustomBorderPanel::DropBitmap()
{
    m_bitmap.clear();
}

// The bitmap is drawn unscaled at the origin, so one built for the old size would no longer fit.
void TCustomBorderPanel::Resize()
{
    DropBitmap();
}

void TCustomBorderPanel::TintImage(qn::AlphaBitmap &bitmap, int style)
{
    switch (style) {
    case bpsDefault:
    case bpsDialogHeader:
        bitmap.makeOpaque();
        bitmap.transformDingy();
        break;
    case bpsDialogFooter: bitmap.darken(10); break;
    default: break;
    }
}

void TCustomBorderPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r(QPoint(0, 0), size());
    qn::LookAndFeelPainter *lf = m_lookAndFeel->painter();
    if (lf->IsNativePainter()) {
        QColor line = m_borderColor;
        // SetColor is skipped once the panel holds the default colour as its own, so ordinary
        // repaints leave the property alone.
        if (m_useDefaultColors) {
            if (Color() != DefaultColor() || ParentColor())
                SetColor(DefaultColor());
            line = DefaultBorderColor();
        }
        // The desktop style fills the band with the panel colour; the outline goes on top.
        painter.fillRect(r, Color());
        if (m_borderLineWidth > 0) {
            qn::Canvas canvas(&painter);
            canvas.frameRect(r, line, m_borderLineWidth);
        }
        return;
    }
    if (m_bitmap.isEmpty()) {
        // Built at the device resolution, so the band stays sharp when the screen is scaled.
        const qreal ratio = devicePixelRatioF();
        // Rounding up keeps the last partial pixel: a width of 101 at ratio 1.5 gives 151.5, so
        // 152.
        m_bitmap.setSize(QSize(qCeil(r.width() * ratio), qCeil(r.height() * ratio)));
        m_bitmap.image().setDevicePixelRatio(ratio);
        m_bitmap.image().fill(Qt::transparent);
        {
            // This painter must end before TintImage changes the pixels, which is why it has its
            // own block.
            QPainter bitmapPainter(&m_bitmap.image());
            qn::Canvas canvas(&bitmapPainter);
            if (m_panelStyle == bpsWindowContent)
                lf->DrawWindowContent(canvas, r);
            else
                lf->DrawPanelContent(canvas, r, m_borderLineWidth > 0);
        }
        TintImage(m_bitmap, m_panelStyle);
        ++m_bitmapBuilds;
    }
    m_bitmap.draw(painter, QPoint(0, 0));
}

TDialogHeaderPanel::TDialogHeaderPanel(QWidget *parent) : TCustomBorderPanel(parent)
{
    resize(width(), 41);
    SetPanelStyle(bpsDialogHeader);
    // With no line, AdjustClientRect keeps the base class's rectangle and no frame is drawn.
    SetBorderLineWidth(0);
}

TDialogFooterPanel::TDialogFooterPanel(QWidget *parent) : TCustomBorderPanel(parent)
{
    resize(width(), 35);
    SetPanelStyle(bpsDialogFooter);
    SetBorderLineWidth(0);
}
