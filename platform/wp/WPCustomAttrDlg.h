#pragma once

#include "WPRichText.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class TWPCustomAttrDlg;

// The word processor's environment: one may be installed per program. Before any dialog of
// an editor opens it is asked whether the dialog may open.
class TWPToolsEnviroment : public QObject
{
    Q_OBJECT
public:
    explicit TWPToolsEnviroment(QObject *parent = nullptr);
    ~TWPToolsEnviroment() override;

    // The installed environment, nullptr when there is none.
    static TWPToolsEnviroment *Instance();

    // Whether a dialog may open: the answer starts True and BeforeExecuteDialog may change it;
    // without an environment the answer is True.
    static bool MayOpenDialog(TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form);

    std::function<void(TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form, bool &allow)>
        BeforeExecuteDialog;
};

// The base of the word processor's dialog components: a non-visual object that opens a dialog
// form on an editor (its EditBox) when Execute runs.
class TWPCustomAttrDlg : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TWPCustomRtfEdit *EditBox READ EditBox WRITE SetEditBox)

public:
    explicit TWPCustomAttrDlg(QObject *owner = nullptr);

    // The editor the dialog works on; it becomes none when that editor is destroyed.
    TWPCustomRtfEdit *EditBox() const { return m_editBox; }
    virtual void SetEditBox(TWPCustomRtfEdit *editor) { m_editBox = editor; }

    // Opens the dialog; True when it was confirmed (or shown, for modeless dialogs).
    virtual bool Execute() { return false; }
    bool Show() { return Execute(); }
    virtual void Close() {}

    // Makes the form and frees it without showing it (for tests of a dialog's set-up).
    bool CreateAndFreeDialog = false;
    // Raised by the form base when the form shows.
    std::function<void(QObject *Sender)> OnShowDialog;

protected:
    // The pre-check before a form opens. With an EditBox: remembers its Modified flag, refuses
    // a read-only editor (False), else marks the editor changed. Without one: remembers True.
    bool Changing();
    // Sets the EditBox's Modified flag back to the value Changing remembered.
    void RestoreModified();
    // Asks the environment whether the form may open.
    bool MayOpenDialog(QWidget *form);

private:
    QPointer<TWPCustomRtfEdit> m_editBox;
    bool m_rememberedModified = true;
};

// The base of the word processor's dialog forms.
class TWPShadedForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWPShadedForm(QWidget *parent = nullptr);

    // The dialog component that shows the form, if any.
    TWPCustomAttrDlg *Dialog() const { return m_dialog; }
    void SetDialog(TWPCustomAttrDlg *dialog) { m_dialog = dialog; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TWPCustomAttrDlg> m_dialog;
};
