#pragma once

#include "WPRichText.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class TWPCustomAttrDlg;

// The before-execute dialog event: Sender is the environment, Abort starts False and a
// handler sets it to keep the dialog from opening.
using TWPToolsEnviromentDialogEvent = std::function<void(
    QObject *Sender, TWPCustomRtfEdit *WPRichText, TWPCustomAttrDlg *DialogCtrl, QWidget *Form, bool &Abort)>;

// The word processor's environment: one global one may be installed per program, and an
// editor may have one of its own (TWPCustomRtfEdit::Enviroment). Before a dialog of an editor
// opens, the editor's environment is asked, else the global one.
class TWPToolsEnviroment : public QObject
{
    Q_OBJECT
public:
    explicit TWPToolsEnviroment(QObject *parent = nullptr);
    ~TWPToolsEnviroment() override;

    // The installed global environment, nullptr when there is none.
    static TWPToolsEnviroment *Instance();
    // The environment the dialogs of an editor (may be none) ask.
    static TWPToolsEnviroment *For(TWPCustomRtfEdit *editor);

    // Whether a dialog may open: True unless BeforeExecuteDialog sets Abort; without an
    // environment the answer is True.
    static bool MayOpenDialog(TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form);

    TWPToolsEnviromentDialogEvent BeforeExecuteDialog;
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

// The base of the word processor's dialog forms. A form speaks the language of the layer's
// tables: it localises itself once it is built (its constructor calls Localize) and again
// whenever the language's texts are reloaded.
class TWPShadedForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWPShadedForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The dialog component that shows the form, if any.
    TWPCustomAttrDlg *Dialog() const { return m_dialog; }
    void SetDialog(TWPCustomAttrDlg *dialog) { m_dialog = dialog; }

    // The form's section of the language tables, "WPTDlg/<name>/": its object name without
    // the leading "T".
    QString LocalizationName() const;
    // Gives the form the texts of the language in force: those of its controls by their
    // names, then those it sets in code (retranslate).
    void Localize();
    // The form's text of `key` in the language in force, else `english`.
    QString FormText(const QString &key, const QString &english) const;

protected:
    // The texts the form sets in code, set again from FormText and the layer's messages.
    virtual void retranslate() {}
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TWPCustomAttrDlg> m_dialog;
};
