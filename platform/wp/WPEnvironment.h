#pragma once

// The word-processor environment: one object of the process through which an
// application may watch, and veto, every dialog the word-processor components
// are about to open.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class TWPToolsEnviroment : public QObject
{
    Q_OBJECT

public:
    // editor: the editor the dialog works on (may be null); dialog: the dialog
    // component; form: the dialog's window. allow starts True.
    using TBeforeExecuteDialog =
        std::function<void(QObject *editor, QObject *dialog, QWidget *form, bool &allow)>;
    using TBeforeShowDialog = std::function<void(QObject *dialog, QWidget *form)>;

    // The newest environment becomes the process's environment while it lives.
    explicit TWPToolsEnviroment(QObject *parent = nullptr);
    ~TWPToolsEnviroment() override;

    static TWPToolsEnviroment *Instance();

    TBeforeExecuteDialog BeforeExecuteDialog;
    TBeforeShowDialog BeforeShowDialog;

    // Asks the environment; True without an environment or without a handler.
    static bool MayOpenDialog(QObject *editor, QObject *dialog, QWidget *form);
    // Tells the environment that a dialog's window is about to show.
    static void NotifyShowDialog(QObject *dialog, QWidget *form);

private:
    QPointer<TWPToolsEnviroment> FPrevious;
};
