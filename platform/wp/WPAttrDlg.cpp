/*
 * Links a dialog component with its editor and runs the showing and closing of its window. On show
 * the window is placed, then FormShow runs, then the environment and the component's handler are
 * told. On close, done and closeEvent both go through RunClose, which asks FormClose whether the
 * window is to be freed.
 */
#include "WPAttrDlg.h"

#include "WPEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

TWPCustomAttrDlg::TWPCustomAttrDlg(QObject *owner) : QObject(owner) {}

TWPCustomAttrDlg::~TWPCustomAttrDlg() = default;

TWPPreviewEditor *TWPCustomAttrDlg::EditBox() const
{
    // FEditBox is a plain pointer and does not notice its editor's end. The QPointer to the
    // editor's widget does, so it decides whether FEditBox may still be used. An editor without a
    // widget therefore counts as none.
    return FEditBoxWidget ? FEditBox : nullptr;
}

void TWPCustomAttrDlg::SetEditBox(TWPPreviewEditor *editor)
{
    FEditBox = editor;
    FEditBoxWidget = editor ? editor->EditorWidget() : nullptr;
}

bool TWPCustomAttrDlg::MayOpenDialog(QWidget *form)
{
    TWPPreviewEditor *editor = EditBox();
    return TWPToolsEnviroment::MayOpenDialog(editor ? editor->EditorWidget() : nullptr, this,
                                             form);
}

TWPShadedForm::TWPShadedForm(TWPCustomAttrDlg *dialog, QWidget *parent)
    : QDialog(parent), FOwnerDialog(dialog)
{
}

void TWPShadedForm::SetWindowStateValue(TWindowState value)
{
    switch (value) {
    case wsNormal:
        // Only the maximized and minimized bits change, so other states such as full screen are
        // kept.
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        break;
    case wsMinimized:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case wsMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    }
}

void TWPShadedForm::PlaceWindow()
{
    QRect area;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        break;
    case poMainFormCenter:
    case poOwnerFormCenter:
        // Centres on the parent, else on the active window; if there is neither, or it is this
        // window, the primary screen is used.
        if (QWidget *main = parentWidget() ? parentWidget() : QApplication::activeWindow();
            main && main != this)
            area = main->frameGeometry();
        else if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        break;
    default:
        return;
    }
    // In an area of 1000 x 800 at 0,0 the centre is 499,399, so a frame of 400 x 300 moves to
    // 299,249. A maximized window is not moved.
    if (area.isValid() && !(windowState() & Qt::WindowMaximized))
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TWPShadedForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; placing and FormShow must not run again for those.
    if (!event->spontaneous()) {
        PlaceWindow();
        FormShow();
        TWPToolsEnviroment::NotifyShowDialog(FOwnerDialog, this);
        if (FOwnerDialog && FOwnerDialog->OnShowDialog)
            FOwnerDialog->OnShowDialog(this);
    }
    QDialog::showEvent(event);
}

void TWPShadedForm::RunClose()
{
    // A FormClose that closes the window itself would come back here; the flag stops that second
    // run.
    if (FClosing)
        return;
    FClosing = true;
    TCloseAction action = caHide;
    FormClose(action);
    // Only caFree has an effect of its own; the other actions all leave the window hidden but
    // alive.
    FFreeAfterClose = action == caFree;
    FClosing = false;
}

void TWPShadedForm::done(int result)
{
    // FormClose runs before QDialog::done hides the window and reports the result.
    RunClose();
    QDialog::done(result);
    // Deletion waits for the event loop because callers may still be using the window. FormClose
    // may ask for caFree only if the window was created with new.
    if (FFreeAfterClose)
        deleteLater();
}

void TWPShadedForm::closeEvent(QCloseEvent *event)
{
    if (isVisible()) {
        QDialog::closeEvent(event); // rejects, which runs done()
        return;
    }
    // A window that never showed closes without a result.
    RunClose();
    event->accept();
    if (FFreeAfterClose)
        deleteLater();
}
