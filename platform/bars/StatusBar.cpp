/*
 * Keeps a row of panels in a horizontal layout whose last item is a size grip. The bar's
 * constructor adds the grip first, and both Add methods rely on it being last when they insert in
 * front of it. A panel object creates its own widget as a child of the bar, but only the Add
 * methods place that widget in the layout. Colours are looked up at each paint, so a look and feel
 * change needs just a repaint.
 */
#include "StatusBar.h"

#include "LookAndFeel.h"
#include "SlotGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSizeGrip>

TStatusBarPanel::TStatusBarPanel(TStatusBar *bar, TPanelStyle style, int width, bool stretch)
    : QObject(bar), FStyle(style), FWidth(width), FStretch(stretch)
{
    if (style == psText) {
        FLabel = new QLabel(bar);
        FLabel->setFrameShape(QFrame::StyledPanel);
        FLabel->setFrameShadow(QFrame::Sunken);
        FLabel->setTextFormat(Qt::PlainText);
        FLabel->setContentsMargins(3, 0, 3, 0);
        FFrame = FLabel;
    } else {
        FFrame = new QWidget(bar);
    }
    // A stretching panel gets only a lower bound so the layout can widen it; a fixed width would
    // cancel the stretch factor given in AddTextPanel.
    if (stretch)
        FFrame->setMinimumWidth(width);
    else
        FFrame->setFixedWidth(width);
}

QString TStatusBarPanel::Text() const
{
    return FLabel ? FLabel->text() : QString();
}

void TStatusBarPanel::SetText(const QString &value)
{
    if (FLabel)
        FLabel->setText(value);
}

void TStatusBarPanel::SetWidth(int value)
{
    FWidth = value;
    // The widget pointer clears itself if the widget is destroyed first; the new width is still
    // remembered.
    if (!FFrame)
        return;
    if (FStretch)
        FFrame->setMinimumWidth(value);
    else
        FFrame->setFixedWidth(value);
}

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent), FLookAndFeel(new qn::LookAndFeel(this))
{
    connect(FLookAndFeel, &qn::LookAndFeel::changed, this, qn::guarded([this] { update(); }));
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 1, 0, 1);
    FLayout->setSpacing(2);
    auto *grip = new QSizeGrip(this);
    FLayout->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TStatusBarPanel *TStatusBar::AddTextPanel(int width, bool stretch)
{
    auto *panel = new TStatusBarPanel(this, TStatusBarPanel::psText, width, stretch);
    // Panels go before the size grip.
    FLayout->insertWidget(FLayout->count() - 1, panel->Control(), stretch ? 1 : 0);
    FPanels.append(panel);
    return panel;
}

TStatusBarPanel *TStatusBar::AddContainerPanel(int width, const QString &containerName)
{
    auto *panel = new TStatusBarPanel(this, TStatusBarPanel::psContainer, width, false);
    panel->Control()->setObjectName(containerName);
    // With two panels and the grip, count is 3, so the new panel goes in at 2 and the grip moves
    // to 3.
    FLayout->insertWidget(FLayout->count() - 1, panel->Control(), 0);
    FPanels.append(panel);
    return panel;
}

QColor TStatusBar::DefaultHeaderBackgroundColor() const
{
    if (qn::LookAndFeelPainter *painter = FLookAndFeel->painter())
        return painter->DefaultHeaderBackgroundColor();
    return palette().color(QPalette::Button);
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DefaultHeaderBackgroundColor());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
}
