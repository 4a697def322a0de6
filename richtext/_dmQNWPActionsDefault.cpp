/*
 * Keeps one shared set of default actions for the program and finds the editor those actions work
 * on. Registering an editor creates the set on first use and links the editor; the action module
 * then asks back through OnGetWPRichText, and the answer comes from the links, the keyboard focus
 * and the editor remembered in FCurrentRichText. The dialog wrappers at the end hook an
 * environment's BeforeExecuteDialog while they live and put the earlier handler back when they are
 * destroyed.
 */
#include "_dmQNWPActions.h"

#include "PlatformExceptions.h"
#include "WPParagraphBorderDlg.h"

#include <QCoreApplication>

namespace {

// Returned by reference so that creation and release write the same slot; null means that no set
// exists.
TWPDefaultActions *&globalDefaultActions()
{
    static TWPDefaultActions *instance = nullptr;
    return instance;
}

// A link's editor as a rich-text control; a control of another class raises.
TWPCustomRichText *asRichText(TWPCustomRtfEdit *editor)
{
    if (!editor)
        return nullptr;
    auto *richText = qobject_cast<TWPCustomRichText *>(editor);
    if (!richText)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return richText;
}

} // namespace

TWPDefaultActions::TWPDefaultActions(QObject *AOwner) : QObject(AOwner)
{
    FActions = new TdmQNWPActions(nullptr);
    FControlledMemos = new TWPEditBoxLinkCollection(this);
    FControlledMemos->OnUpdateState = [this](QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State) {
        DoEditBoxLinkUpdateState(Sender, EditBox, State);
    };
}

TWPDefaultActions::~TWPDefaultActions()
{
    // The actions go first: their OnGetWPRichText callback reads FControlledMemos, so the links
    // must outlive them.
    delete FActions;
    FActions = nullptr;
    delete FControlledMemos;
    FControlledMemos = nullptr;
}

void TWPDefaultActions::SetControlledMemos(TWPEditBoxLinkCollection *links)
{
    FControlledMemos->Assign(links);
}

void TWPDefaultActions::Loaded()
{
    // A handler that is already set is kept.
    if (!FActions->OnGetWPRichText)
        FActions->OnGetWPRichText = [this](QObject *Sender, TWPCustomRichText *&RichText) {
            DoGetWPRichText(Sender, RichText);
        };
    for (int i = 0; i < FControlledMemos->Count(); ++i)
        if (TWPCustomRichText *richText = asRichText(FControlledMemos->Items(i)->EditBox()))
            richText->SetActionList(FActions->StdActions);
}

void TWPDefaultActions::DoEditBoxLinkUpdateState(QObject *, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State)
{
    if (State != wpAfterGetFocus)
        return;
    // An editor that is not a TWPRichText leaves the remembered one as it was.
    auto *richText = qobject_cast<TWPRichText *>(EditBox);
    if (!richText)
        return;
    FCurrentRichText = richText;
    richText->SetActionList(FActions->StdActions);
}

void TWPDefaultActions::DoGetWPRichText(QObject *, TWPCustomRichText *&RichText)
{
    const int n = FControlledMemos->Count();
    // A single link is the answer whether or not it has the focus. With two links A and B, when B
    // was current and a toolbar takes the focus, neither reports focus; a RichText that came in
    // null is then filled with B from FCurrentRichText, provided B is still linked.
    if (n == 1) {
        RichText = asRichText(FControlledMemos->Items(0)->EditBox());
    } else {
        // Of several focused controls the last in link order wins.
        for (int i = 0; i < n; ++i) {
            TWPCustomRtfEdit *editor = FControlledMemos->Items(i)->EditBox();
            if (editor && editor->hasFocus())
                RichText = asRichText(editor);
        }
        // The control that was current last stays current while it is linked.
        if (!RichText && FCurrentRichText)
            for (int i = 0; i < n; ++i)
                if (FControlledMemos->Items(i)->EditBox() == FCurrentRichText)
                    RichText = FCurrentRichText;
    }
    // When nothing was found this also forgets the earlier editor, so one that is no longer linked
    // is not offered again.
    FCurrentRichText = RichText;
}

TWPDefaultActions *WPDefaultActions()
{
    TWPDefaultActions *&instance = globalDefaultActions();
    if (!instance) {
        instance = new TWPDefaultActions(nullptr);
        // Freed at program end, while the application still exists.
        static const bool freedAtExit = (qAddPostRoutine(FreeWPDefaultActions), true);
        Q_UNUSED(freedAtExit);
        instance->Loaded();
    }
    return instance;
}

void FreeWPDefaultActions()
{
    TWPDefaultActions *instance = globalDefaultActions();
    // The slot is emptied before the delete, so that code run by the destructor cannot reach the
    // half-destroyed set through it.
    globalDefaultActions() = nullptr;
    delete instance;
}

void RegisterWPRichText(TWPCustomRichText *AEditor)
{
    TWPDefaultActions *defaults = WPDefaultActions();
    defaults->ControlledMemos()->AddEditBox(AEditor);
    defaults->FActions->WPStyleCollection1->ApplyToEditor(AEditor, false);
}

void UnregisterWPRichText(TWPCustomRichText *AEditor)
{
    TWPDefaultActions *defaults = WPDefaultActions();
    defaults->ControlledMemos()->RemoveEditBox(AEditor);
    // The editor's window is about to go: the module's tool windows on it come back first.
    if (AEditor)
        defaults->FActions->HandBackToolWindows(AEditor->window());
}

TWPToolsEnviromentDialogEventWrapper::TWPToolsEnviromentDialogEventWrapper(QObject *AEnviroment)
{
    auto *environment = qobject_cast<TWPToolsEnviroment *>(AEnviroment);
    if (!environment)
        return;
    FEnviroment = environment;
    FOldBeforeExecuteDialog = environment->BeforeExecuteDialog;
    // The handler captures this object, which is why the destructor must take it out again.
    // Wrappers on one environment have to end in reverse order of creation, since each puts back
    // the handler it found.
    environment->BeforeExecuteDialog = [this](QObject *Sender, TWPCustomRtfEdit *WPRichText,
                                           TWPCustomAttrDlg *DialogCtrl, QWidget *Form, bool &Abort) {
        DoBeforeExecuteDialog(Sender, WPRichText, DialogCtrl, Form, Abort);
    };
}

TWPToolsEnviromentDialogEventWrapper::~TWPToolsEnviromentDialogEventWrapper()
{
    if (FEnviroment)
        FEnviroment->BeforeExecuteDialog = FOldBeforeExecuteDialog;
}

void TWPToolsEnviromentDialogEventWrapper::DoBeforeExecuteDialog(
    QObject *Sender, TWPCustomRtfEdit *WPRichText, QObject *DialogCtrl, QWidget *Form, bool &Abort)
{
    if (FOldBeforeExecuteDialog)
        FOldBeforeExecuteDialog(Sender, WPRichText, qobject_cast<TWPCustomAttrDlg *>(DialogCtrl), Form, Abort);
}

void TWPToolsBeforExeuteWPParagraphBord2Dialog::DoBeforeExecuteDialog(
    QObject *Sender, TWPCustomRtfEdit *WPRichText, QObject *DialogCtrl, QWidget *Form, bool &Abort)
{
    // The earlier handler runs first, so the list set below is the one that stays.
    TWPToolsEnviromentDialogEventWrapper::DoBeforeExecuteDialog(Sender, WPRichText, DialogCtrl, Form, Abort);
    auto *form = qobject_cast<TWPParagraphBord2 *>(Form);
    auto *dialog = qobject_cast<TWPCustomAttrDlg *>(DialogCtrl);
    if (!form || !dialog)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    // A dialog without an editor keeps the form's list.
    if (dialog->EditBox() && !dialog->EditBox()->WantTabs())
        form->SetBorderTypeItems({QStringLiteral("0=SINGLE")});
}
