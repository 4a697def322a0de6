// Helpers for the tests of the word processor's dialogs: a small document, answering the
// modal form a dialog shows, and screenshots on request.
#pragma once

#include "Screenshot.h"

#include "WPCustomAttrDlg.h"
#include "WPRichText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace WPDialogTest {

// "Hello world" and "Second line" in two paragraphs, unmodified, caret in the first.
inline void fillSmall(TWPRichText &edit)
{
    edit.resize(600, 400);
    QTextCursor c(edit.document());
    c.insertText(QStringLiteral("Hello world"));
    c.insertBlock();
    c.insertText(QStringLiteral("Second line"));
    c.setPosition(2);
    edit.setTextCursor(c);
    edit.document()->clearUndoRedoStacks();
    edit.SetModified(false);
}

// Answers the next modal form (of class Form) with the function; the form is shown first.
template <class Form> void onForm(std::function<void(Form *)> answer, bool *seen = nullptr)
{
    QTimer::singleShot(0, [answer, seen] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (seen)
            *seen = form != nullptr;
        if (!form) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        answer(form);
    });
}

// A component of a form by its name; fails the test when missing.
template <class T> T *child(QWidget *form, const char *name)
{
    T *w = form->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("form %s has no %s", qPrintable(form->objectName()), name);
    return w;
}

inline void clickOk(QWidget *form)
{
    form->findChild<QDialogButtonBox *>(QStringLiteral("ButtonBox"))->button(QDialogButtonBox::Ok)->click();
}

inline void clickCancel(QWidget *form)
{
    form->findChild<QDialogButtonBox *>(QStringLiteral("ButtonBox"))->button(QDialogButtonBox::Cancel)->click();
}

// An environment that refuses every dialog and counts the requests.
struct RefusingEnvironment
{
    TWPToolsEnviroment env;
    int asked = 0;
    RefusingEnvironment()
    {
        env.BeforeExecuteDialog = [this](QObject *, TWPCustomRtfEdit *, TWPCustomAttrDlg *, QWidget *, bool &abort) {
            ++asked;
            abort = true;
        };
    }
};

} // namespace WPDialogTest
