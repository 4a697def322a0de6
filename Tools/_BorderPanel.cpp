#include "_BorderPanel.h"

#include "_QNDPIScaling.h"

#include <QPainter>

TCustomBorderPanel::TCustomBorderPanel(QWidget *parent)
    : QWidget(parent), m_color(DefaultColor()), m_borderColor(DefaultBorderColor())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBorderLineWidth(1);
}

QColor TCustomBorderPanel::DefaultColor()
{
    return {0xD2, 0xE0, 0xEC};
}

QColor TCustomBorderPanel::DefaultBorderColor()
{
    return {0x12, 0x62, 0xAA};
}

void TCustomBorderPanel::SetPanelStyle(int style)
{
    m_style = style;
    update();
}

void TCustomBorderPanel::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TCustomBorderPanel::SetBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TCustomBorderPanel::SetBorderLineWidth(int width)
{
    m_borderLineWidth = width;
    const int inset = qMax(0, width);
    setContentsMargins(inset, inset, inset, inset);
    update();
}

QColor TCustomBorderPanel::BackgroundColor() const
{
    const QColor base = m_useDefaultColors ? DefaultColor() : m_color;
    switch (m_style) {
    case bpsDefault:
    case bpsDialogHeader: {
        // 30 per cent of the way to white.
        auto lighten = [](int c) { return c + MulDiv(255 - c, 3, 10); };
        return {lighten(base.red()), lighten(base.green()), lighten(base.blue())};
    }
    case bpsDialogFooter: {
        auto darken = [](int c) { return qMax(0, c - 10); };
        return {darken(base.red()), darken(base.green()), darken(base.blue())};
    }
    default:
        return base;
    }
}

void TCustomBorderPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColor());
    if (m_borderLineWidth > 0) {
        QPen pen(m_useDefaultColors ? DefaultBorderColor() : m_borderColor);
        pen.setWidth(m_borderLineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const qreal half = m_borderLineWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

TDialogHeaderPanel::TDialogHeaderPanel(QWidget *parent) : TCustomBorderPanel(parent)
{
    resize(width(), 41);
    SetPanelStyle(bpsDialogHeader);
    SetBorderLineWidth(0);
}

TDialogFooterPanel::TDialogFooterPanel(QWidget *parent) : TCustomBorderPanel(parent)
{
    resize(width(), 35);
    SetPanelStyle(bpsDialogFooter);
    SetBorderLineWidth(0);
}
