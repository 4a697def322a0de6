/*
 * Turns the actions of menus and toolbars into work on the current editor. Simple commands call
 * the editor directly; dialog commands go through executeOn, which binds the editor to a dialog
 * before running it; saving to a string, exporting and reporting go to the form around the editor,
 * found by richTextOwner. Handlers that can serve several actions tell them apart by the action's
 * Tag. The header and footer form is kept between calls and moves from window to window, so it has
 * to be detached before its current window is destroyed.
 */
#include "_dmQNWPActions.h"

#include "_QNWPHTMLPageSetupDlg.h"
#include "_QNWPPrvFrm.h"
#include "PlatformExceptions.h"
#include "WPDocProperties.h"
#include "WPManageHeaderFooter.h"
#include "WPPagePropDlg.h"
#include "WPPrinting.h"
#include "WPReportBandsDialog.h"
#include "WPSymbolDlgEx.h"

#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

// The editor's commands. Each asks for the current editor when it starts and does nothing
// without one, except the preview, the page setup, the table dialog and the header and
// footer manager, which open without an editor too.

namespace {

// A sender that is not a TAction counts as tag 0. The callers treat 0 differently:
// XA_FInsPageExecute inserts a page number for it, while XY_GraphicOptAsCharExecute does nothing.
int tagOf(QObject *Sender)
{
    const auto *action = qobject_cast<TAction *>(Sender);
    return action ? action->Tag() : 0;
}

// The form that holds the editor, however deep in its layout, when it offers the owner's
// services.
IPtr<IQNRichTextOwner> richTextOwner(TWPCustomRichText *editor)
{
    // The search starts at the parent, not at the editor itself, and the nearest ancestor that
    // offers the interface wins. The result is empty when none does, and the callers then skip
    // their command.
    for (QObject *owner = editor->parent(); owner; owner = owner->parent())
        if (IPtr<IQNRichTextOwner> richTextOwner = QueryObject<IQNRichTextOwner>(owner))
            return richTextOwner;
    return {};
}

// Prints with the field markers hidden; they come back as they were, also when printing
// fails.
class HiddenFieldMarkers
{
public:
    // The old state is read in the initialiser list, before the body overwrites it.
    explicit HiddenFieldMarkers(TWPCustomRichText *editor) : m_editor(editor), m_kept(editor->InsertPointAttr().Hidden)
    {
        editor->InsertPointAttr().Hidden = true;
    }
    ~HiddenFieldMarkers()
    {
        // The QPointer turns null if the editor is destroyed while the print dialog is open, and
        // there is then nothing to restore.
        if (m_editor)
            m_editor->InsertPointAttr().Hidden = m_kept;
    }
    // A copy would put the markers back as soon as the first of the two objects ended, possibly in
    // the middle of printing.
    HiddenFieldMarkers(const HiddenFieldMarkers &) = delete;
    HiddenFieldMarkers &operator=(const HiddenFieldMarkers &) = delete;

private:
    QPointer<TWPCustomRichText> m_editor;
    bool m_kept;
};

// A print that could not be done (no printer, the printer or its output file refused it)
// goes to the application's error handler with its reason.
void raisePrintError(const QString &error)
{
    // A failure without a reason passes silently.
    if (!error.isEmpty())
        throw QnException(error);
}

// Runs one of the word processor's dialogs on the editor (none for the dialogs that open
// without one).
void executeOn(TWPCustomAttrDlg *dialog, TWPCustomRichText *editor)
{
    // The editor is set even when it is null, so a dialog that is reused does not go on working on
    // the editor of its previous run.
    dialog->SetEditBox(editor);
    dialog->Execute();
}

// The input query of the insert commands: caption and prompt from the word processor's
// strings; False when cancelled.
bool insertQuery(TWPCustomRichText *editor, const QString &captionKey, const QString &caption, const QString &promptKey,
    const QString &prompt, QString &value)
{
    bool ok = false;
    // The value passed in is the suggested text. Cancelling leaves it untouched; OK on an emptied
    // line still returns true, with an empty value.
    const QString text = QInputDialog::getText(
        editor->window(), WPLoadStr(captionKey, caption), WPLoadStr(promptKey, prompt), QLineEdit::Normal, value, &ok);
    if (!ok)
        return false;
    value = text;
    return true;
}

} // namespace

TWPSuperMerge *TdmQNWPActions::GetSuperMerge()
{
    TWPCustomRichText *editor = GetWPRichText();
    if (!editor)
        return nullptr;
    // Null therefore has three causes: no current editor, no owner around it, or an owner that
    // returns no merge object itself.
    const IPtr<IQNRichTextOwner> owner = richTextOwner(editor);
    return owner ? owner->GetSuperMerge() : nullptr;
}

// --- file commands --------------------------------------------------------------------------

void TdmQNWPActions::XA_NewExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText()) {
        // When CanClose refuses, the text stays, but the check for a body below runs in both
        // cases.
        if (E->CanClose())
            E->Clear();
        E->CheckHasBody();
    }
}

void TdmQNWPActions::XA_LoadExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->Load(QString(), QString());
}

void TdmQNWPActions::XA_SaveExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->Save(QString(), QString());
}

void TdmQNWPActions::XA_SaveAsExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->SaveAs(QString(), QString());
}

void TdmQNWPActions::XA_SaveToStringExecute(QObject *Sender)
{
    if (TWPCustomRichText *E = GetWPRichText())
        if (IPtr<IQNRichTextOwner> owner = richTextOwner(E))
            owner->SaveToString(Sender, E);
}

void TdmQNWPActions::XA_ExportFileExecute(QObject *Sender)
{
    if (TWPCustomRichText *E = GetWPRichText())
        if (IPtr<IQNRichTextOwner> owner = richTextOwner(E))
            owner->ExportFile(Sender, E);
}

void TdmQNWPActions::XA_DocPropExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    const std::unique_ptr<TWPDocProperties> form(new TWPDocProperties(E));
    form->SetEditor(E);
    form->exec();
}

void TdmQNWPActions::XA_PrintExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    HiddenFieldMarkers markers(E);
    QString error;
    if (!WPPrint::Print(E, QLatin1String(WPPrint::DefaultPrinterName), &error))
        raisePrintError(error);
}

void TdmQNWPActions::XA_PrintDialogExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    HiddenFieldMarkers markers(E);
    QPrinter *printer = WPPrint::SharedPrinter();
    WPPrint::PrepareToPrint(printer, E);
    QPrintDialog dialog(printer, E->window());
    // An editor that reports 0 pages would give the range 1 to 0; the lower bound of 1 turns that
    // into 1 to 1.
    dialog.setMinMax(1, std::max(1, E->PageCount()));
    // Cancelling prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog writes the choice into the shared printer, so it is read back from there. Pages 2
    // to 5 are passed on as 2 and 5; any choice other than a page range is passed as 0 and 0.
    const bool range = printer->printRange() == QPrinter::PageRange;
    QString error;
    if (!WPPrint::PrintPages(E, printer, range ? printer->fromPage() : 0, range ? printer->toPage() : 0, &error))
        raisePrintError(error);
}

void TdmQNWPActions::XA_DiaPreviewExecute(QObject *)
{
    executeOn(FPreviewDlg, GetWPRichText());
}

void TdmQNWPActions::XA_DiaPageSetupExecute(QObject *)
{
    executeOn(WPPagePropDlg1, GetWPRichText());
}

void TdmQNWPActions::XA_HTMLPageSetupExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // Made at the first use and kept for later calls; the module owns it as its QObject parent.
    if (!FHTMLPageSetupDlg) {
        FHTMLPageSetupDlg = new TQNWPHTMLPageSetupDlg(this);
        FHTMLPageSetupDlg->setObjectName(QStringLiteral("HTMLPageSetupDlg"));
    }
    executeOn(FHTMLPageSetupDlg, E);
}

// --- edit commands --------------------------------------------------------------------------

void TdmQNWPActions::XA_DelParFormatExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText()) {
        E->TextCursor().CurrAttribute().ClearAttr(true, false);
        E->SetModified(true);
    }
}

void TdmQNWPActions::XA_DelCharFormatExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText()) {
        // The order matters: the character attributes are cleared first and then filled from the
        // editor's defaults. Clearing after Assign would remove what was just taken over. The
        // flags mirror those of XA_DelParFormatExecute, which passes them the other way round.
        TWPCurrAttribute &attr = E->TextCursor().CurrAttribute();
        attr.ClearAttr(false, true);
        attr.Assign(E->DefaultAttr());
        E->SetModified(true);
    }
}

void TdmQNWPActions::XA_SelectTableExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        if (E->InTable())
            E->SelectThisTable();
}

// --- view commands --------------------------------------------------------------------------

void TdmQNWPActions::XA_AllViewExecute(QObject *Sender)
{
    // The tag is handed on unchanged as the zoom mode, so a new zoom action needs only its own
    // Tag.
    if (TWPCustomRichText *E = GetWPRichText())
        E->SetZoomMode(tagOf(Sender));
}

void TdmQNWPActions::XA_ManageHeaderFooterExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    auto *form = qobject_cast<TWPManageHeaderFooter *>(FHeaderFooterForm.data());
    if (!form) {
        // Freed with the module, whatever window it stands on.
        form = new TWPManageHeaderFooter;
        form->setObjectName(QStringLiteral("HeaderFooterForm"));
        FHeaderFooterForm = form;
    }
    // Set on each call, also to null, because the form may still show the editor of an earlier
    // call.
    form->SetEditor(E);
    // A tool window of the editor's window: it stays above that window and takes input while
    // that window is modal. The window hands it back before it goes (HandBackToolWindows).
    QWidget *window = E ? E->window() : nullptr;
    // Reparenting is done only when the window changes, because setParent hides the widget. A form
    // on window A that is called up from window B moves to B; a second call from B leaves it in
    // place. The show() below must come after this step.
    if (form->parentWidget() != window)
        form->setParent(window, Qt::Tool);
    form->show();
    form->raise();
    form->activateWindow();
}

void TdmQNWPActions::HandBackToolWindows(QWidget *window)
{
    // Only a form that stands on this very window is detached; one that has moved to another
    // window stays there. Without the detaching Qt would delete the form together with its parent
    // window. The form survives hidden and is reused by the next XA_ManageHeaderFooterExecute.
    QWidget *form = FHeaderFooterForm.data();
    if (!form || !window || form->parentWidget() != window)
        return;
    form->hide();
    form->setParent(nullptr, Qt::Tool);
}

void TdmQNWPActions::XY_ShowSpecialCharsExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    const TWPViewOptions special =
        wpShowCR | wpShowFF | wpShowNL | wpShowSPC | wpShowHardSPC | wpShowTAB | wpDrawPageMarginLines;
    const TWPViewOptions options = E->ViewOptions();
    // wpShowCR alone decides for the whole group. With CR on and TAB off the group goes off; with
    // CR off and TAB on the whole group comes on, so a mixed state is evened out by the first
    // call. Options outside the group keep their value.
    E->SetViewOptions(options.testFlag(wpShowCR) ? options & ~special : options | special);
}

void TdmQNWPActions::XA_FieldsMarkersExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText()) {
        // This is the same flag that HiddenFieldMarkers saves and restores around printing.
        // Setting it here is followed by a request to repaint the viewport.
        E->InsertPointAttr().Hidden = !E->InsertPointAttr().Hidden;
        E->viewport()->update();
    }
}

// --- insert commands ------------------------------------------------------------------------

void TdmQNWPActions::XA_InsPageBreakExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->InputString(QString(QChar(12)));
}

void TdmQNWPActions::XA_InsSectionBreakExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // The break goes in before ActivePar is asked for, so the section is attached to the paragraph
    // that is active after the break. The number is one above the document's last and is written
    // back at once: after section 3 this one gets 4 and the next one 5. Without the write-back two
    // sections would share a number.
    E->InputString(QString(QChar(12)));
    wp::WPDocument *data = E->RTFData();
    const int section = data->LastSectionID() + 1;
    data->setLastSectionID(section);
    TWPActivePar par = E->ActivePar();
    par.AddProperty(paprNewSection);
    par.SetSectionID(section);
}

void TdmQNWPActions::XA_InsGraphicExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->InsertGraphicDialog(QString(), QString());
}

void TdmQNWPActions::XA_InsSymbolExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    // The field may be empty or hold an object of another class; the cast gives null in both cases
    // and the command does nothing.
    auto *dialog = qobject_cast<TWPCustomAttrDlg *>(FSymbolDlg.data());
    if (E && dialog)
        executeOn(dialog, E);
}

void TdmQNWPActions::XA_InsHyperlinkExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->EditHyperlink(QString());
}

void TdmQNWPActions::XA_FInsPageExecute(QObject *Sender)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // The position in this array is the tag value of the action, so reordering the entries changes
    // what existing actions insert.
    static constexpr wp::FieldType types[] = {wp::FieldType::wpoPageNumber, wp::FieldType::wpoNextPage,
        wp::FieldType::wpoPriorPage, wp::FieldType::wpoNumPages, wp::FieldType::wpoDate, wp::FieldType::wpoTime};
    // Only the low byte counts, which also keeps the index from being negative: tag 2 and tag 258
    // both insert wpoPriorPage, while tag -1 becomes 255 and falls outside the six entries.
    const int kind = tagOf(Sender) & 0xff;
    // Other kinds insert nothing.
    if (kind < int(std::size(types)))
        E->InputTextField(types[kind], QString());
}

void TdmQNWPActions::XA_InsNamedFieldExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    QString name = QStringLiteral("PAGE");
    if (insertQuery(E, QStringLiteral("wpInsertTextField"), QStringLiteral("Insert Text Field"),
            QStringLiteral("wpInsertTextField_Name"), QStringLiteral("Name"), name))
        E->InputTextFieldName(name, QString());
}

void TdmQNWPActions::XA_InsMailmergeFieldExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    QString name = QStringLiteral("NEWFIELD");
    // The name typed in is used for both of the first two arguments of the field, here and in
    // XA_InsertFormFieldExecute.
    if (insertQuery(E, QStringLiteral("wpInsertMailmergeField"), QStringLiteral("Insert Mailmerge Field"),
            QStringLiteral("wpInsertMailmergeField_Name"), QStringLiteral("Fieldname"), name))
        E->InputMergeField(name, name, 0, 0, 0);
}

void TdmQNWPActions::XA_InsertFormFieldExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    QString name = QStringLiteral("NEWFIELD");
    if (insertQuery(E, QStringLiteral("wpInsertEditField"), QStringLiteral("Insert Form Field"),
            QStringLiteral("wpInsertEditField_Name"), QStringLiteral("Fieldname"), name))
        E->InputEditField(name, name, 0, 0, 0);
}

void TdmQNWPActions::XA_InsBookmarkExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    QString name = QStringLiteral("NEWBOOKM");
    if (insertQuery(E, QStringLiteral("wpInsertBookmark"), QStringLiteral("Insert Bookmark"),
            QStringLiteral("wpInsertBookmark_Name"), QStringLiteral("Name"), name))
        E->BookmarkInput(name, false);
}

// --- format commands ------------------------------------------------------------------------

void TdmQNWPActions::XA_FrmFontDialogExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->FontSelect();
}

void TdmQNWPActions::XA_FrmIndentSpacingExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        executeOn(WPParagraphPropDlg1, E);
}

void TdmQNWPActions::XA_FrmBorderExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // The editor has to be set before the environment is looked up, since the lookup asks the
    // dialog for its editor.
    WPParagraphBorderDlg1->SetEditBox(E);
    // The editor's environment, else the global one, which the module makes when the
    // program has none yet.
    TWPToolsEnviroment *environment = TWPToolsEnviroment::For(WPParagraphBorderDlg1->EditBox());
    if (!environment) {
        environment = new TWPToolsEnviroment(this);
        environment->setObjectName(QStringLiteral("WPToolsEnviroment"));
    }
    // Without tabs (the HTML mode) the dialog offers single borders only.
    TWPToolsBeforExeuteWPParagraphBord2Dialog wrapper(environment);
    WPParagraphBorderDlg1->Execute();
}

void TdmQNWPActions::XA_FrmTabStopsExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        executeOn(WPTabDlg1, E);
}

void TdmQNWPActions::XA_FrmNumbersExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        executeOn(WPBulletDlg1, E);
}

namespace {

// Capitalisation: the two styles are never on together.
void setCapitalisation(
    TWPCustomRichText *E, TOneWrtStyle first, bool includeFirst, TOneWrtStyle second, bool includeSecond)
{
    // The callers pass the style to remove as the first one, so it is already off when the second
    // is switched on. Both changes sit inside one update block, and the editor is refreshed only
    // after that block has ended.
    TWPCurrAttribute &attr = E->TextCursor().CurrAttribute();
    attr.BeginUpdate();
    includeFirst ? attr.IncludeStyle(first) : attr.ExcludeStyle(first);
    includeSecond ? attr.IncludeStyle(second) : attr.ExcludeStyle(second);
    attr.EndUpdate();
    E->Refresh(false);
    E->SetModified(true);
}

} // namespace

void TdmQNWPActions::XA_FrmCap_LowercaseExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        setCapitalisation(E, afsUppercaseStyle, false, afsLowercaseStyle, true);
}

void TdmQNWPActions::XA_FrmCap_UppercaseExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        setCapitalisation(E, afsLowercaseStyle, false, afsUppercaseStyle, true);
}

void TdmQNWPActions::XA_FrmCap_OffExecute(QObject *)
{
    // Both styles are excluded, which leaves the text as it was typed.
    if (TWPCustomRichText *E = GetWPRichText())
        setCapitalisation(E, afsLowercaseStyle, false, afsUppercaseStyle, false);
}

// --- spelling and tables --------------------------------------------------------------------

void TdmQNWPActions::XA_SpellCheckExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->StartSpellCheck(wpStartSpellCheck);
}

void TdmQNWPActions::XA_SpellAsYouGoExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // The check mark is flipped first and then read to choose the message: an unchecked action
    // becomes checked and starts the checking, a checked one becomes unchecked and stops it.
    // Without an editor the mark is not touched, since the return comes earlier.
    XA_SpellAsYouGo->SetChecked(!XA_SpellAsYouGo->Checked());
    E->StartSpellCheck(XA_SpellAsYouGo->Checked() ? wpStartSpellAsYouGo : wpStopSpellAsYouGo);
}

void TdmQNWPActions::XA_SpellThesaurusExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->StartSpellCheck(wpStartThesuarus);
}

void TdmQNWPActions::XA_ConfigSpellcheckerExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->StartSpellCheck(wpShowSpellCheckSetup);
}

void TdmQNWPActions::XA_CreateTableExecute(QObject *)
{
    executeOn(WPTableDlg1, GetWPRichText());
}

void TdmQNWPActions::XA_SplitTableExecute(QObject *)
{
    if (TWPCustomRichText *E = GetWPRichText())
        E->SplitTable();
}

// --- graphic options ------------------------------------------------------------------------

void TdmQNWPActions::XY_GraphicOptAsCharExecute(QObject *Sender)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    std::optional<TWPTextObj> object = E->SelectedObject();
    if (!object)
        return;
    // Wrap and position belong together for these placements. Tag 1 sets the position only and
    // leaves the wrap as it was.
    auto place = [&](wp::TTextObjWrap wrap, wp::TTextObjType position) {
        object->SetWrap(wrap);
        object->SetPositionMode(position);
    };
    switch (tagOf(Sender)) {
    case 1: object->SetPositionMode(wp::wpotChar); break;
    case 2: place(wp::wpwrAutomatic, wp::wpotPar); break;
    case 3: place(wp::wpwrBoth, wp::wpotPar); break;
    case 4: place(wp::wpwrNone, wp::wpotPage); break;
    case 5: place(wp::wpwrBoth, wp::wpotPage); break;
    // The exclusive or flips this one flag and leaves the other mode flags alone, so the same
    // action switches it on and off.
    case 6: object->SetMode(object->Mode() ^ wpobjObjectUnderText); break;
    case 7: place(wp::wpwrNone, wp::wpotPar); break;
    // An unknown tag returns here, without the reformatting below.
    default: return;
    }
    // The new place shows at once.
    E->ReformatAll(false, true);
}

void TdmQNWPActions::XY_GraphicOptAsCharUpdate(QObject *Sender)
{
    TWPCustomRichText *E = GetWPRichText();
    auto *action = qobject_cast<TAction *>(Sender);
    if (!E || !action)
        return;
    // The tags mean the same as in XY_GraphicOptAsCharExecute, so a change to one switch must be
    // made in the other too. Without a selected object the action is disabled and the cases below
    // uncheck it. An object relative to the paragraph with wrap wpwrBoth checks tag 3 and unchecks
    // the other placements.
    const std::optional<TWPTextObj> object = E->SelectedObject();
    action->SetEnabled(object.has_value());
    const TWPTextObjModes mode = object ? object->Mode() : TWPTextObjModes();
    const wp::TTextObjWrap wrap = object ? object->Wrap() : wp::wpwrAutomatic;
    const bool toPar = mode.testFlag(wpobjRelativeToParagraph);
    const bool toPage = mode.testFlag(wpobjRelativeToPage);
    switch (action->Tag()) {
    case 1: action->SetChecked(object && !toPar && !toPage); break;
    case 2: action->SetChecked(object && toPar && wrap == wp::wpwrAutomatic); break;
    case 3: action->SetChecked(object && toPar && wrap == wp::wpwrBoth); break;
    case 4: action->SetChecked(object && toPage && wrap == wp::wpwrNone); break;
    case 5: action->SetChecked(object && toPage && wrap == wp::wpwrBoth); break;
    case 6:
        // This replaces the general enabling above with a stricter rule: an object placed like a
        // character cannot be put under the text.
        action->SetEnabled(object && (toPar || toPage));
        action->SetChecked(object && mode.testFlag(wpobjObjectUnderText));
        break;
    case 7: action->SetChecked(object && toPar && wrap == wp::wpwrNone); break;
    default: break;
    }
}

// --- reporting ------------------------------------------------------------------------------

void TdmQNWPActions::XA_ShowRepBandExecute(QObject *)
{
    // A merge object is returned only when there is a current editor, so this one test covers
    // both.
    TWPSuperMerge *SM = GetSuperMerge();
    auto *dialog = qobject_cast<TWPReportBandsDialog *>(FReportBandsDlg.data());
    if (!SM || !dialog)
        return;
    dialog->SetSuperMerge(SM);
    dialog->SetEditBox(GetWPRichText());
    dialog->StayOnTop = true;
    // Taken afresh on each opening, like the editor and the merge object, because the dialog is
    // reused.
    dialog->DataBases = SM->DataBaseList();
    dialog->ShowAddDeleteButton = true;
    dialog->ShowInsertField = true;
    dialog->ShowFormulas = true;
    dialog->Show();
}

void TdmQNWPActions::XA_ConvertTokensExecute(QObject *)
{
    TWPCustomRichText *E = GetWPRichText();
    if (!E)
        return;
    // The tokens are marked by << and >> in the text, as in <<NAME>>. The document counts as
    // modified afterwards even when it held no token, and the reformatting has to follow the
    // conversion, because that changes the text.
    WPReport::ConvertTokens(
        E, 77, nullptr, QStringLiteral("<<"), QStringLiteral(">>"), QLatin1Char(':'), QLatin1Char('#'));
    E->SetModified(true);
    E->ReformatAll(true, true);
}
