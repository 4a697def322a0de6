// Answers the message box that a call shows: it reads the box, presses its first button and
// returns its caption followed by the sorted texts of its buttons (empty when no box showed).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

template <typename ShowBox> QStringList answerMessageBox(ShowBox showBox)
{
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        buttons.sort();
        shown << box->windowTitle() << buttons;
        box->buttons().first()->click();
    });
    showBox();
    return shown;
}
