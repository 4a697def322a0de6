#pragma once

// The word-processor window: the rich-text control with its rulers, a status bar, the main
// menu, four rows of tool bars and the control's two context menus, all bound to the shared
// editor commands. It runs as a window of its own or docked into a parent and switches
// groups of commands through its page-layout, file, HTML and window modes.

#include "_dmQNWPActions.h"
#include "_WPReportHelper.h"
#include "BarItems.h"
#include "Bars.h"
#include "Interface.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEventLoop;
class TDXPopUpToPopUpMenu;
class TWPCustomRichText;
class TWPCustomRtfEdit;
class TWPEditBoxLinkCollection;
class TWPSuperMerge;
namespace wp {
class WPTextWriter;
struct WPPicture;
} // namespace wp
class TdWPRichText;
class TStatusBar;
class TWPRuler;
class TWPVertRuler;

namespace Ui {
class TfrmQNWPRichText;
}

class TfrmQNWPRichText : public QWidget, public IQNRichTextOwner, public InterfaceAnswerer
{
    Q_OBJECT
    QN_COMPONENT_IINTERFACE

public:
    explicit TfrmQNWPRichText(QWidget *AOwner = nullptr);
    ~TfrmQNWPRichText() override;

    // Components of the form.
    TdWPRichText *WPRichText1 = nullptr;
    TWPRuler *WPRuler1 = nullptr;
    TWPVertRuler *WPVertRuler1 = nullptr;
    TStatusBar *dxStatusBar = nullptr;
    TBarManager *dxBarManager = nullptr;
    TBar *dxBarMainMenu = nullptr;
    TBarPopupMenu *dxBarPopupMenuObjects = nullptr;
    TBarPopupMenu *dxBarPopupMenuGraphics = nullptr;
    TDXPopUpToPopUpMenu *DXPopUpToPopUpMenuObjects = nullptr;
    TDXPopUpToPopUpMenu *DXPopUpToPopUpMenuGraphics = nullptr;

    // The form's own items.
    TBarButton *CloseApp1 = nullptr;
    TBarButton *ShowHorzRuler1 = nullptr;
    TBarButton *ShowVertRuler1 = nullptr;
    TBarButton *ShowThumbNails1 = nullptr;
    TBarButton *ShowGutter1 = nullptr;
    TBarButton *btnFonSizeUp = nullptr;
    TBarButton *btnFontSizeDown = nullptr;
    TBarButton *SpellAsYouGo1 = nullptr;
    TBarCombo *dxBarCBFontSize = nullptr;
    TBarCombo *dxBarCBFontSizeManual = nullptr;
    TBarCombo *dxBarCBHTMLFontSize = nullptr;
    TBarCombo *dxBarCBScreenFont = nullptr;
    TBarCombo *dxBarCBPrinterFont = nullptr;
    TBarCombo *dxBarCBTrueTypeFont = nullptr;
    TBarCombo *dxBarCBStyleNames = nullptr;
    TBarColorCombo *dxBarCBFontColor = nullptr;
    TBarColorCombo *dxBarCBBkColor = nullptr;
    TBarColorCombo *dxBarCBParColor = nullptr;

    // Item groups.
    TBarItemGroup *dxBarGroupHTML = nullptr;
    TBarItemGroup *dxBarGroupPrinterFonts = nullptr;
    TBarItemGroup *dxBarGroupTrueTypeFonts = nullptr;
    TBarItemGroup *dxBarGroupReserved = nullptr;
    TBarItemGroup *dxBarGroupWordProcessor = nullptr;
    TBarItemGroup *dxBarGroupReporting = nullptr;
    TBarItemGroup *dxBarGroupBookmarks = nullptr;
    TBarItemGroup *dxBarGroupTextBox = nullptr;
    TBarItemGroup *dxBarGroupThesaurus = nullptr;
    TBarItemGroup *dxBarGroupFileMode = nullptr;
    TBarItemGroup *dxBarGroupStringMode = nullptr;
    TBarItemGroup *dxBarGroupTable = nullptr;
    TBarItemGroup *dxBarGroupRulers = nullptr;
    TBarItemGroup *dxBarGroupMultiPageMode = nullptr;
    TBarItemGroup *dxBarGroupHeaderFooter = nullptr;
    TBarItemGroup *dxBarGroupDocumentProperties = nullptr;
    TBarItemGroup *dxBarGroupExport = nullptr;
    TBarItemGroup *dxBarGroupAllowNew = nullptr;
    TBarItemGroup *dxBarGroupAllowOpen = nullptr;

    // The modes.
    void SetPageLayoutMode(bool AValue);
    void SetFileMode(bool AValue);
    void SetHTMLMode(bool AValue);
    void UpdateViewOptions();
    // 0 docked into a parent, 1 a window of its own.
    void SetWindowMode(quint8 AMode);
    quint8 WindowMode() const { return FWindowMode; }
    // Docks the window into AParent (switching to docked mode); null takes it out.
    void SetParent(QWidget *AParent);

    // The control's document as RTF under a file name, and back.
    bool SaveToFile(const QString &AFileName);
    bool LoadFromFile(const QString &AFileName);
    // Shows the window modally and returns when it has closed.
    int ShowModal();

    // What the editor's owner offers the commands.
    void SaveToString(QObject *Sender, TWPCustomRichText *RichText) override;
    void ExportFile(QObject *Sender, TWPCustomRichText *RichText) override;
    TWPSuperMerge *GetSuperMerge() override;
    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    // Fired by SaveToString for a modified text; nothing in the program assigns it.
    std::function<void(QObject *Sender)> OnSaveToString;
    // Fired when the text changes, with the window as Sender.
    std::function<void(QObject *Sender)> OnChange;

    // The item standing for a command, by the command's name; null when the form has none.
    TBarItem *ItemForCommand(const QString &command) const { return FCommandItems.value(command); }
    // The names of the commands the menus, bars and groups refer to.
    QStringList CommandNames() const { return FCommandItems.keys(); }
    // Binds every item to the command of its name found among `commands`' children.
    void BindCommands(QObject *commands);

    // Handlers of the form.
    void FormShow();
    void FormCloseQuery(bool &CanClose);
    void EditBoxLinkUpdateState(QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State);
    void CloseApp1Click();
    void ShowHorzRuler1Click();
    void ShowVertRuler1Click();
    void btnFonSizeUpClick();
    void btnFontSizeDownClick();
    void WPRichText1AfterLoadText(QObject *Sender);
    void WPRichText1Change();
    void WPRichText1HyperLinkEvent(const QString &text, const QString &url, int IgnoredNumber);
    void WPRichText1OpenDialog(QObject *Sender, int DialogType, bool &ResultValue);
    // The picture files of an HTML save (for the document's save events).
    void WPRichText1PrepareImageforSaving(wp::WPTextWriter *Writer, wp::WPPicture *Picture);
    void DoBeforeSaveToStream(wp::WPTextWriter *Writer);

    bool FModifiedOnSave = false;
    bool FAllowSaveToString = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateBars();
    TBarButton *Command(const QString &command, bool checked = false);
    TBarSubItem *SubItem(const QString &name, const QString &caption);
    TBarCombo *SizeCombo() const;
    void WMShowReportBands();
    bool IsWebPageFormat() const;
    bool IsFileMode() const;
    bool IsModified() const;
    bool IsReadOnly() const;

    Ui::TfrmQNWPRichText *ui;
    TWPEditBoxLinkCollection *FEditBoxLinks = nullptr;
    std::unique_ptr<THTMLImages> FHTMLImages;
    QHash<QString, TBarItem *> FCommandItems;
    quint8 FWindowMode = 0;
    bool FReadOnlyView = false;
    TWPSuperMerge *FSuperMerge = nullptr;
    QPointer<QEventLoop> FModalLoop;
};
