/*
 * Draws a panel and keeps its layout area in step with its border and bevel. Setters that affect
 * the inset call Realign, which turns the client rectangle into contents margins; a resize does
 * the same and then calls the Resize hook. Colour changes go through applyColor, which writes the
 * effective colour into the palette.
 */
#include "CustomPanel.h"

#include <QEvent>
#include <QPainter>

TCustomPanel::TCustomPanel(QWidget *parent) : QWidget(parent)
{
    m_color = palette().color(QPalette::Window);
    // In the constructor this reaches only this class's AdjustClientRect; a subclass's override
    // takes effect from the next Realign.
    Realign();
}

QColor TCustomPanel::Color() const
{
    if (m_parentColor && parentWidget())
        return parentWidget()->palette().color(QPalette::Window);
    return m_color;
}

void TCustomPanel::SetColor(const QColor &color)
{
    m_color = color;
    m_parentColor = false;
    applyColor();
}

void TCustomPanel::SetParentColor(bool value)
{
    m_parentColor = value;
    applyColor();
}

void TCustomPanel::SetParentBackground(bool value)
{
    m_parentBackground = value;
    update();
}

void TCustomPanel::SetShowCaption(bool value)
{
    m_showCaption = value;
    update();
}

void TCustomPanel::SetBevelOuter(int value)
{
    m_bevelOuter = value;
    Realign();
    update();
}

void TCustomPanel::SetBorderWidth(int value)
{
    m_borderWidth = qMax(0, value);
    Realign();
    update();
}

void TCustomPanel::SetCaption(const QString &value)
{
    // An unchanged caption returns early, so TextChanged runs for real changes only.
    if (value == m_caption)
        return;
    m_caption = value;
    TextChanged();
    update();
}

QRect TCustomPanel::ClientRect() const
{
    QRect r(QPoint(0, 0), size());
    AdjustClientRect(r);
    return r;
}

void TCustomPanel::Realign()
{
    const QRect whole(QPoint(0, 0), size());
    const QRect client = ClientRect();
    // Right and bottom are worked out from position plus size, as QRect::right() is one less. At
    // 100 by 50 with an inset of 1 the client is 98 wide from x 1, so the right margin is 100 - 99
    // = 1.
    setContentsMargins(client.left() - whole.left(), client.top() - whole.top(),
        (whole.x() + whole.width()) - (client.x() + client.width()),
        (whole.y() + whole.height()) - (client.y() + client.height()));
}

void TCustomPanel::AdjustClientRect(QRect &rect) const
{
    // A border width of 3 with a raised bevel insets each side by 4.
    const int inset = m_borderWidth + (m_bevelOuter != bvNone ? 1 : 0);
    rect.adjust(inset, inset, -inset, -inset);
}

void TCustomPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_parentBackground || autoFillBackground())
        painter.fillRect(rect(), Color());
    if (m_showCaption && !m_caption.isEmpty())
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

void TCustomPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Realign();
    Resize();
}

void TCustomPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange && m_parentColor)
        applyColor();
}

void TCustomPanel::applyColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Color());
    setPalette(p);
    update();
}
