#pragma once

// Bases of the word-processor dialogs: a non-visual dialog component that is
// given an editor and shows its window on Execute, and the dialog window that
// such a component creates, linked to it.

#include "WPPageSource.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class TWPShadedForm;

// Where a dialog window appears when it shows.
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// What happens to a form when its close has run.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TWPCustomAttrDlg : public QObject
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TWPCustomAttrDlg(QObject *owner = nullptr);
    ~TWPCustomAttrDlg() override;

    // The editor the dialog works on; none once that editor is destroyed.
    TWPPreviewEditor *EditBox() const;
    void SetEditBox(TWPPreviewEditor *editor);

    // Raised with the dialog's window as Sender when the window shows.
    TNotifyEvent OnShowDialog;

    // Shows the dialog; True when it was shown.
    virtual bool Execute() = 0;
    // Closes the dialog's window when one is open.
    virtual void Close() {}
    void Show() { Execute(); }

protected:
    // The environment's answer whether the dialog may open.
    bool MayOpenDialog(QWidget *form);

private:
    TWPPreviewEditor *FEditBox = nullptr;
    QPointer<QWidget> FEditBoxWidget;
};

// A dialog window created by a dialog component. Closing runs FormClose once,
// whatever closes the window (a button, Escape, the title bar, the component).
class TWPShadedForm : public QDialog
{
    Q_OBJECT

public:
    explicit TWPShadedForm(TWPCustomAttrDlg *dialog, QWidget *parent = nullptr);

    TWPCustomAttrDlg *OwnerDialog() const { return FOwnerDialog; }

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    void SetWindowStateValue(TWindowState value);

    // Outer position and client size, as the component stores them.
    int Left() const { return pos().x(); }
    int Top() const { return pos().y(); }
    void SetLeft(int value) { move(value, pos().y()); }
    void SetTop(int value) { move(pos().x(), value); }
    void SetWidth(int value) { resize(value, height()); }
    void SetHeight(int value) { resize(width(), value); }

    void done(int result) override;

protected:
    // Runs before the window shows, after it has been placed.
    virtual void FormShow() {}
    // Runs when the window closes; caFree frees it afterwards.
    virtual void FormClose(TCloseAction &action) { Q_UNUSED(action); }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void RunClose();
    void PlaceWindow();

    QPointer<TWPCustomAttrDlg> FOwnerDialog;
    TPosition FPosition = poDesigned;
    bool FClosing = false;
    bool FFreeAfterClose = false;
};
