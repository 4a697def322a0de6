#pragma once

#include <QComboBox>
#include <QWidgetAction>

#include <functional>

// The action behind a bar item that shows an editor (a combo box) on each bar it stands on:
// the item makes the editors, the action keeps the ones made.
class TBarEditorAction : public QWidgetAction
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    TBarEditorAction(QObject *owner, Factory factory) : QWidgetAction(owner), FFactory(std::move(factory)) {}

    // The combo boxes made so far, one per bar the item is on.
    QList<QComboBox *> Combos() const
    {
        QList<QComboBox *> result;
        const QList<QWidget *> widgets = createdWidgets();
        for (QWidget *widget : widgets)
            if (auto *box = qobject_cast<QComboBox *>(widget))
                result.append(box);
        return result;
    }

protected:
    QWidget *createWidget(QWidget *parent) override { return FFactory(parent); }

private:
    Factory FFactory;
};
