// The accessible press of a widget whose click may ask a modal question: the click does not
// run inside the screen reader's call, which would keep the reader waiting until the question
// closes, but once control is back in the event loop.
#pragma once

#include "SlotGuard.h"

#include <QAccessibleWidget>

// Runs `click` on `widget` from the event loop.
template <typename Widget> void clickFromEventLoop(Widget *widget, void (Widget::*click)())
{
    qn::invokeGuarded(widget, [widget, click] { (widget->*click)(); });
}

// A button-like widget's accessible side: the press is offered while the widget is enabled
// and runs Click from the event loop; everything else is the widget's default.
template <typename Widget, void (Widget::*Click)()> class AccessiblePressWidget : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            clickFromEventLoop(static_cast<Widget *>(widget()), Click);
        else
            QAccessibleWidget::doAction(actionName);
    }
};
