// The command module that every editor window shares: the image list and the action list
// its menus, tool bars and combos are bound to, the word processor's dialogs, the paragraph
// styles, the spell checker and the module's translations. The default actions own the one
// module of the process, keep the registered editors and name the current one.
#pragma once

#include "_HVNLang.h"
#include "_QNWPHTMLPageSetupDlg.h"
#include "_QNWPPrvFrm.h"
#include "ActionList.h"
#include "ImageList.h"
#include "Interface.h"
#include "WPBulletDlg.h"
#include "WPCustomAttrDlg.h"
#include "WPEditBoxLink.h"
#include "WPLanguageControl.h"
#include "WPManageHeaderFooter.h"
#include "WPOneStyleDlg.h"
#include "WPPagePropDlg.h"
#include "WPParagraphBorderDlg.h"
#include "WPParagraphPropDlg.h"
#include "WPReportBandsDialog.h"
#include "WPRichText.h"
#include "WPSpellController.h"
#include "WPStdActions.h"
#include "WPStyleCollection.h"
#include "WPStyleDlg.h"
#include "WPSymbolDlgEx.h"
#include "WPTabDlg.h"
#include "WPTableDlg.h"

#include <QIODevice>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// What an editor's owner offers the commands: saving the text to a string, exporting it and
// the owner's report object.
class IQNRichTextOwner : public IInterface
{
    QN_INTERFACE_ID("{347D38D9-F0E6-4047-A185-E223B66B803C}")
public:
    virtual void SaveToString(QObject *Sender, TWPCustomRichText *RichText) = 0;
    virtual void ExportFile(QObject *Sender, TWPCustomRichText *RichText) = 0;
    // The owner's report object, none when it has none.
    virtual TWPSuperMerge *GetSuperMerge() = 0;
};

using TWPGetRichTextEvent = std::function<void(QObject *Sender, TWPCustomRichText *&RichText)>;

class TdmQNWPActions : public QObject
{
    Q_OBJECT

public:
    explicit TdmQNWPActions(QObject *AOwner = nullptr);
    ~TdmQNWPActions() override;

    // Components, in the module's order.
    qn::ImageList *StdIcons = nullptr;
    TActionList *StdActions = nullptr;
    TWPTableDlg *WPTableDlg1 = nullptr;
    TWPParagraphPropDlg *WPParagraphPropDlg1 = nullptr;
    TWPParagraphBorderDlg *WPParagraphBorderDlg1 = nullptr;
    TWPBulletDlg *WPBulletDlg1 = nullptr;
    TWPTabDlg *WPTabDlg1 = nullptr;
    TWPStyleDlg *WPStyleDlg1 = nullptr;
    TWPOneStyleDlg *WPOneStyleDlg1 = nullptr;
    TWPStyleCollection *WPStyleCollection1 = nullptr;
    TWPPagePropDlg *WPPagePropDlg1 = nullptr;
    TWPSpellController *WPSpellController1 = nullptr;
    THVNLang *siLang = nullptr;

    // The editor's commands.
#define QN_COMMAND(name, tag, category, image, caption, hint, deCaption, deHint, execute, update)                      \
    TAction *name = nullptr;
#include "_dmQNWPActionsCommands.def"
#undef QN_COMMAND

    // The word processor's standard actions.
#define WP_STDACTION(name, cls, category, caption, hint) TWPToolsAction *name = nullptr;
#include "WPStdActions.def"
#undef WP_STDACTION

    // The edit-control actions.
#define QN_EDITACTION(name, style, combo, ownCaption, caption, hint, category, deCaption)                              \
    TWPToolsCustomEditContolAction *name = nullptr;
#include "_dmQNWPActionsEditControls.def"
#undef QN_EDITACTION

    // Dialogs made when the module is created or on first use.
    QPointer<TWPPreviewDlg> FPreviewDlg;
    QPointer<TQNWPHTMLPageSetupDlg> FHTMLPageSetupDlg;
    QPointer<TWPSymbolDlgEx> FSymbolDlg;
    QPointer<TWPReportBandsDialog> FReportBandsDlg;
    QPointer<TWPManageHeaderFooter> FHeaderFooterForm;
    QPointer<TWPLanguageControl> FLanguageControl;

    // Asked by GetWPRichText for the current editor.
    TWPGetRichTextEvent OnGetWPRichText;

    // The current editor; raises when OnGetWPRichText is not assigned.
    TWPCustomRichText *GetWPRichText();
    // The report object of the current editor's owner, none when there is no editor or its
    // owner offers none.
    TWPSuperMerge *GetSuperMerge();
    // Takes the module's tool windows (the header and footer manager) back from `window`,
    // which they stand on as its tool windows, before that window goes.
    void HandBackToolWindows(QWidget *window);
    // An update handler for the action list: disables the actions (but XA_Load and XA_New)
    // while there is no current editor.
    void MDIActionsUpdate(QObject *Sender, bool &Handled);

    // Attaches the edit-control actions to the combos of an editor window, found by their
    // names among the window's children (dxBarCBFontSize ...); actions without a combo there
    // keep theirs.
    void AttachEditControls(QObject *window);

    // Copies the dictionaries beside the program into the user's folder and loads them.
    void InstallDictionaries();
    // The index of the loaded dictionary with the file name `FileName` (case-insensitive),
    // -1 when none.
    int IndexOfDictionary(const QString &FileName) const;
    // Switches the word processor and the module's texts to `lang` ("DE", "EN", "FR", "IT").
    bool SetLanguage(const QString &lang);

    void DataModuleCreate(QObject *Sender);
    void DataModuleDestroy(QObject *Sender);

    // Command handlers; shared ones read the action's Tag.
    void XA_NewExecute(QObject *Sender);
    void XA_LoadExecute(QObject *Sender);
    void XA_SaveExecute(QObject *Sender);
    void XA_SaveAsExecute(QObject *Sender);
    void XA_SaveToStringExecute(QObject *Sender);
    void XA_ExportFileExecute(QObject *Sender);
    void XA_DocPropExecute(QObject *Sender);
    void XA_PrintExecute(QObject *Sender);
    void XA_PrintDialogExecute(QObject *Sender);
    void XA_DiaPreviewExecute(QObject *Sender);
    void XA_DiaPageSetupExecute(QObject *Sender);
    void XA_HTMLPageSetupExecute(QObject *Sender);
    void XA_DelParFormatExecute(QObject *Sender);
    void XA_DelCharFormatExecute(QObject *Sender);
    void XA_SelectTableExecute(QObject *Sender);
    void XA_AllViewExecute(QObject *Sender);
    void XA_ManageHeaderFooterExecute(QObject *Sender);
    void XY_ShowSpecialCharsExecute(QObject *Sender);
    void XA_FieldsMarkersExecute(QObject *Sender);
    void XA_InsPageBreakExecute(QObject *Sender);
    void XA_InsColumnBreakExecute(QObject *Sender);
    void XA_InsSectionBreakExecute(QObject *Sender);
    void XA_InsGraphicExecute(QObject *Sender);
    void XA_InsSymbolExecute(QObject *Sender);
    void XA_InsHyperlinkExecute(QObject *Sender);
    void XA_FInsPageExecute(QObject *Sender);
    void XA_InsNamedFieldExecute(QObject *Sender);
    void XA_InsMailmergeFieldExecute(QObject *Sender);
    void XA_InsertFormFieldExecute(QObject *Sender);
    void XA_InsBookmarkExecute(QObject *Sender);
    void XA_InsertTextBoxExecute(QObject *Sender);
    void XA_FrmFontDialogExecute(QObject *Sender);
    void XA_FrmIndentSpacingExecute(QObject *Sender);
    void XA_FrmBorderExecute(QObject *Sender);
    void XA_FrmTabStopsExecute(QObject *Sender);
    void XA_FrmNumbersExecute(QObject *Sender);
    void XA_Col_OffExecute(QObject *Sender);
    void XA_FrmCap_LowercaseExecute(QObject *Sender);
    void XA_FrmCap_UppercaseExecute(QObject *Sender);
    void XA_FrmCap_OffExecute(QObject *Sender);
    void XA_SpellCheckExecute(QObject *Sender);
    void XA_SpellAsYouGoExecute(QObject *Sender);
    void XA_SpellThesaurusExecute(QObject *Sender);
    void XA_ConfigSpellcheckerExecute(QObject *Sender);
    void XA_CreateTableExecute(QObject *Sender);
    void XA_SplitTableExecute(QObject *Sender);
    void XY_GraphicOptAsCharExecute(QObject *Sender);
    void XY_GraphicOptAsCharUpdate(QObject *Sender);
    void XA_ShowRepBandExecute(QObject *Sender);
    void XA_ConvertTokensExecute(QObject *Sender);
    void XA_CreateReportExecute(QObject *Sender);
    void WPTabDlg1ShowDialog(QObject *Sender);

private:
    // Makes the components with their settings, as loading the module's form does.
    void createComponents();
    void createActions();
    void createDialogs();
    void createStyles();
    void createSpellController();
    void createTranslations();
    using Handler = void (TdmQNWPActions::*)(QObject *);
    void bindHandlers(TAction *action, Handler execute, Handler update);
    // The word processor's global localisation while this module installed it.
    std::unique_ptr<TWPLocalizationInterface> m_localization;
    // Stands for "no handler" in the command table.
    void NoHandler(QObject *) {}
};

// The owner of the process's command module and of the list of registered editors.
class TWPDefaultActions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TWPEditBoxLinkCollection *ControlledMemos READ ControlledMemos WRITE SetControlledMemos)

public:
    explicit TWPDefaultActions(QObject *AOwner = nullptr);
    ~TWPDefaultActions() override;

    // The command module; owned.
    TdmQNWPActions *FActions = nullptr;

    TWPEditBoxLinkCollection *ControlledMemos() const { return FControlledMemos; }
    // Copies `links` into the object's own collection.
    void SetControlledMemos(TWPEditBoxLinkCollection *links);

    virtual void Loaded();
    // The links' notification handler.
    virtual void DoEditBoxLinkUpdateState(QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State);
    // The current-editor rule, the module's OnGetWPRichText.
    virtual void DoGetWPRichText(QObject *Sender, TWPCustomRichText *&RichText);

    // The control that was current last (only compared once it is unregistered).
    TWPCustomRichText *CurrentRichText() const { return FCurrentRichText; }

private:
    TWPCustomRichText *FCurrentRichText = nullptr;
    TWPEditBoxLinkCollection *FControlledMemos = nullptr;
};

// The process's default actions, made (and loaded) on the first call.
TWPDefaultActions *WPDefaultActions();
// Frees the default actions and their module (at program end; tests start afresh with it).
void FreeWPDefaultActions();
// The pictures of the standard actions in the module's StdIcons, by action name.
const QHash<QString, int> &StandardActionImages();
// Adds the editor to the registered editors and gives it the module's paragraph styles.
void RegisterWPRichText(TWPCustomRichText *AEditor);
// Removes every link of the editor.
void UnregisterWPRichText(TWPCustomRichText *AEditor);

// Borrows the environment's before-execute dialog event for one dialog run and puts the
// previous handler back when destroyed.
class TWPToolsEnviromentDialogEventWrapper
{
public:
    explicit TWPToolsEnviromentDialogEventWrapper(QObject *AEnviroment);
    virtual ~TWPToolsEnviromentDialogEventWrapper();

    TWPToolsEnviromentDialogEventWrapper(const TWPToolsEnviromentDialogEventWrapper &) = delete;
    TWPToolsEnviromentDialogEventWrapper &operator=(const TWPToolsEnviromentDialogEventWrapper &) = delete;

    virtual void DoBeforeExecuteDialog(
        QObject *Sender, TWPCustomRtfEdit *WPRichText, QObject *DialogCtrl, QWidget *Form, bool &Abort);

protected:
    QPointer<TWPToolsEnviroment> FEnviroment;
    TWPToolsEnviromentDialogEvent FOldBeforeExecuteDialog;
};

// Offers only single borders in the paragraph-border dialog of an editor without tabs.
class TWPToolsBeforExeuteWPParagraphBord2Dialog : public TWPToolsEnviromentDialogEventWrapper
{
public:
    using TWPToolsEnviromentDialogEventWrapper::TWPToolsEnviromentDialogEventWrapper;

    void DoBeforeExecuteDialog(
        QObject *Sender, TWPCustomRtfEdit *WPRichText, QObject *DialogCtrl, QWidget *Form, bool &Abort) override;
};

// The shell folder numbers GetSpecialFolderPath knows besides a few others.
constexpr int CSIDL_APPDATA = 26; // the user's roaming application data

// A read-only stream over the program's resource `name` of the data type, none when the
// program has no such resource.
std::unique_ptr<QIODevice> GetRCDataStream(const QString &name);
// The path of a shell folder by its number (26: the roaming application data), empty when
// there is none.
bool GetSpecialFolderPath(int folder, QString &path);
