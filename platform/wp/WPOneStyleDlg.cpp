/*
 * Lets the user edit one paragraph style in a form and writes it to the document and, if
 * m_processUpdate is set, to the paragraphs that use it. Execute reads the document's styles,
 * fills the form and hands the accepted result to WriteStyle; DoOpenDialog first takes the style's
 * name from the paragraph at the cursor. Values travel as strings in a TWPStyleItem, where an
 * empty string means that the style does not set the value, and the form has to keep that apart
 * from zero or off. setStyleNames must run before setStyle, which looks up the following style in
 * the list.
 */
#include "WPOneStyleDlg.h"

#include "SlotGuard.h"
#include "ui_WPOneStyleDlg.h"
#include "WPDialogSupport.h"
#include "WPLanguageControl.h"
#include "WPRichText.h"

#include <QTextBlock>

using namespace WPDialog;

namespace {

// Undoing a change of the styles puts the ones before it back.
using StyleUndo = DocumentPartUndo<QList<wp::WPStyle>, &wp::WPDocument::styles>;

// Empty shows as the middle state, "1" as checked and everything else as unchecked. fromTri goes
// the other way, so an attribute the style does not set stays unset if the user leaves the box
// alone.
Qt::CheckState tri(const QString &v)
{
    return v.isEmpty() ? Qt::PartiallyChecked : v == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
}

QString fromTri(Qt::CheckState s)
{
    return s == Qt::PartiallyChecked ? QString() : s == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The lists are compared index by index, so the same styles in another order count as a change.
bool WPSameStyles(const QList<wp::WPStyle> &a, const QList<wp::WPStyle> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].number != b[i].number || a[i].next != b[i].next ||
            a[i].charFormat != b[i].charFormat || a[i].blockFormat != b[i].blockFormat)
            return false;
    return true;
}

void WPRecordStyleChange(TWPCustomRtfEdit *editor, const QList<wp::WPStyle> &before)
{
    // The caller takes before ahead of its changes; the present list is the other half of the undo
    // item. Equal lists return early, so no empty undo step arises.
    const QList<wp::WPStyle> after = editor->RTFData()->styles();
    if (WPSameStyles(before, after))
        return;
    editor->document()->appendUndoItem(new StyleUndo(editor, before, after));
    editor->SetModified(true);
}

TWPOneStyleForm::TWPOneStyleForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPOneStyleForm)
{
    ui->setupUi(this);
    // retranslate works on ui->NextStyle, so the widgets must exist by now.
    Localize();
    // accept is virtual: connecting QDialog's still runs this form's own accept with its check of
    // the name.
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->IsOutline, &QCheckBox::toggled, ui->NumLevel, &QWidget::setEnabled);
    connect(ui->FontName, &QFontComboBox::currentFontChanged, this, qn::guarded([this] { m_fontEdited = true; }));
    // toggled is sent only on a change, so the state for the unchecked box is set by hand.
    ui->NumLevel->setEnabled(false);
}

void TWPOneStyleForm::retranslate()
{
    Texts.SameStyle = FormText(QStringLiteral("SameStyle"), QStringLiteral("(same style)"));
    Texts.NameMissing = FormText(QStringLiteral("NameMissing"), QStringLiteral("Please enter a name for the style."));
    Texts.NewStyleTitle = FormText(QStringLiteral("NewStyleCaption"), QStringLiteral("New Style"));
    // The entry without a style name is the form's own; the others are the document's styles.
    const int same = ui->NextStyle->findData(QString());
    // The list is still empty while the form is being built, and findData then gives -1.
    if (same >= 0)
        ui->NextStyle->setItemText(same, Texts.SameStyle);
    if (m_newStyle)
        setWindowTitle(Texts.NewStyleTitle);
}

void TWPOneStyleForm::setNewStyle(bool newStyle)
{
    m_newStyle = newStyle;
    // The title for a new style is set in retranslate only while m_newStyle is on, so the texts
    // are gone through again.
    Localize();
}

TWPOneStyleForm::~TWPOneStyleForm()
{
    delete ui;
}

void TWPOneStyleForm::setStyleNames(const QStringList &names)
{
    ui->NextStyle->clear();
    // The name is kept as item data and is empty for this entry, so style() does not depend on the
    // translated text.
    ui->NextStyle->addItem(Texts.SameStyle, QString());
    for (const QString &n : names)
        ui->NextStyle->addItem(n, n);
}

void TWPOneStyleForm::setStyle(const TWPStyleItem &s)
{
    // The whole item is kept, so that values without a control on the form come back unchanged
    // from style().
    m_style = s;
    ui->StyleName->setText(s.Name);
    const int next = ui->NextStyle->findData(s.NextName);
    // A following style that is not in the list gives -1 and falls back to the first entry, the
    // same style.
    ui->NextStyle->setCurrentIndex(std::max(0, next));
    if (!s.value(QStringLiteral("Font")).isEmpty())
        ui->FontName->setCurrentFont(QFont(s.value(QStringLiteral("Font"))));
    // An unset size becomes 0 here, and style() turns 0 back into an empty value.
    ui->FontSize->setValue(s.value(QStringLiteral("Size")).toDouble());
    ui->Bold->setCheckState(tri(s.value(QStringLiteral("Bold"))));
    ui->Italic->setCheckState(tri(s.value(QStringLiteral("Italic"))));
    ui->Underline->setCheckState(tri(s.value(QStringLiteral("Underline"))));
    const QString align = s.value(QStringLiteral("Alignment"));
    // Index 0 stands for "not set", so the stored values 0 to 3 sit one higher: "2" selects index
    // 3, and "7" is clamped to 3 and selects index 4.
    ui->Alignment->setCurrentIndex(align.isEmpty() ? 0 : std::clamp(align.toInt(), 0, 3) + 1);
    ui->IndentLeft->setValue(twipsToCm(s.value(QStringLiteral("IndentLeft")).toInt()));
    // Stored in twips, shown in points: "240" shows as 12.
    ui->SpaceBefore->setValue(s.value(QStringLiteral("SpaceBefore")).toInt() / 20.0);
    ui->SpaceAfter->setValue(s.value(QStringLiteral("SpaceAfter")).toInt() / 20.0);
    ui->IsOutline->setChecked(s.value(QStringLiteral("IsOutline")) == QLatin1String("1"));
    ui->NumLevel->setValue(s.value(QStringLiteral("NumLevel")).toInt());
    // Has to come last: setCurrentFont above can send currentFontChanged, which would pass for a
    // choice by the user.
    m_fontEdited = false;
}

TWPStyleItem TWPOneStyleForm::style() const
{
    TWPStyleItem s = m_style;
    s.Name = ui->StyleName->text().trimmed();
    s.NextName = ui->NextStyle->currentData().toString();
    // This value is kept in step with NextName only where the style already carried it.
    if (!s.value(QStringLiteral("StyleNextName")).isEmpty())
        s.setValue(QStringLiteral("StyleNextName"), s.NextName);
    // The font is part of the style once it had one or the user chose one.
    if (m_fontEdited || !m_style.value(QStringLiteral("Font")).isEmpty())
        s.setValue(QStringLiteral("Font"), ui->FontName->currentFont().family());
    s.setValue(QStringLiteral("Size"), ui->FontSize->value() > 0 ? QString::number(ui->FontSize->value()) : QString());
    s.setValue(QStringLiteral("Bold"), fromTri(ui->Bold->checkState()));
    s.setValue(QStringLiteral("Italic"), fromTri(ui->Italic->checkState()));
    s.setValue(QStringLiteral("Underline"), fromTri(ui->Underline->checkState()));
    // Undoes the shift made in setStyle: index 3 is stored as "2", index 0 as empty.
    s.setValue(QStringLiteral("Alignment"),
        ui->Alignment->currentIndex() > 0 ? QString::number(ui->Alignment->currentIndex() - 1) : QString());
    // A zero is written only where the style had a value before. An indent that was never set
    // stays empty at 0, while "567" changed to 0 becomes "0".
    auto twips = [&s](const char *name, int value) {
        s.setValue(
            QLatin1String(name), value || !s.value(QLatin1String(name)).isEmpty() ? QString::number(value) : QString());
    };
    twips("IndentLeft", cmToTwips(ui->IndentLeft->value()));
    twips("SpaceBefore", qRound(ui->SpaceBefore->value() * 20));
    twips("SpaceAfter", qRound(ui->SpaceAfter->value() * 20));
    if (ui->IsOutline->isChecked()) {
        s.setValue(QStringLiteral("IsOutline"), QStringLiteral("1"));
        s.setValue(QStringLiteral("NumLevel"), QString::number(ui->NumLevel->value()));
    } else {
        // The level means nothing without the outline mark, so both are cleared together.
        s.setValue(QStringLiteral("IsOutline"), QString());
        s.setValue(QStringLiteral("NumLevel"), QString());
    }
    return s;
}

void TWPOneStyleForm::accept()
{
    // Trimmed as in style(), so a name of blanks is refused as well. Returning without the base
    // class's accept keeps the form open.
    if (ui->StyleName->text().trimmed().isEmpty()) {
        WPMessageBox(this, QMessageBox::Warning, QStringLiteral("Warning"), Texts.NameMissing, QMessageBox::Ok);
        ui->StyleName->setFocus();
        return;
    }
    TWPShadedForm::accept();
}

void TWPOneStyleDlg::WriteStyle(const TWPStyleItem &style, const QString &oldName)
{
    TWPCustomRtfEdit *editor = EditBox();
    if (!canChange(editor) || style.Name.isEmpty())
        return;
    wp::WPDocument *data = editor->RTFData();
    // A copy from before the renaming below, so that undo restores the old name too.
    const QList<wp::WPStyle> before = data->styles();
    // A renamed style keeps its number.
    if (!oldName.isEmpty() && oldName != style.Name)
        for (wp::WPStyle &s : data->styles())
            if (s.kind == wp::WPStyle::Paragraph && s.name == oldName)
                s.name = style.Name;
    // By now a renamed style is in the list under its new name. Paragraphs refer to styles by
    // number, so they stay with it.
    TWPStyleCollection one;
    one.AddStyle(style);
    one.ApplyToDocument(data);
    // Looked up after applying, as a new style is not in the list before; -1 leaves the paragraphs
    // untouched.
    int number = -1;
    for (const wp::WPStyle &s : data->styles())
        if (s.kind == wp::WPStyle::Paragraph && s.name == style.Name)
            number = s.number;
    QTextCursor c(editor->document());
    // Opened before the style change is recorded, so that one undo takes back the style list and
    // the paragraphs together.
    c.beginEditBlock();
    WPRecordStyleChange(editor, before);
    if (m_processUpdate && number >= 0) {
        const wp::WPStyle *ws = data->style(number, wp::WPStyle::Paragraph);
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat bf = b.blockFormat();
            if (!bf.hasProperty(wp::ParaStyle) || bf.intProperty(wp::ParaStyle) != number)
                continue;
            QTextCursor bc(b);
            QTextBlockFormat merged = bf;
            // The style's properties win over the paragraph's, and those the style does not set
            // stay as they are.
            merged.merge(ws->blockFormat);
            bc.setBlockFormat(merged);
            // A cursor made from a block stands at its start, so this selects the paragraph's text
            // without its separator. The style's character properties then override those set in
            // the text.
            bc.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            bc.mergeCharFormat(ws->charFormat);
        }
    }
    c.endEditBlock();
    // WPRecordStyleChange marks the document only if the style list differs, but the paragraphs
    // may have changed without that.
    editor->SetModified(true);
    editor->ReformatAll(false, false);
}

bool TWPOneStyleDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPOneStyleForm form(parentFor(editor));
    TWPStyleCollection current;
    if (editor)
        current.AssignFromDocument(editor->RTFData());
    QStringList names;
    for (const TWPStyleItem &s : current.Styles())
        names << s.Name;
    form.setStyleNames(names);
    // edited points into current, which must therefore stay unchanged until WriteStyle has been
    // given the old name.
    const TWPStyleItem *edited = StyleName.isEmpty() ? nullptr : current.Find(StyleName);
    if (edited) {
        form.setStyle(*edited);
    } else {
        form.setNewStyle(true);
        // A StyleName the document does not have is offered as the name of a new style.
        TWPStyleItem fresh;
        fresh.Name = StyleName;
        form.setStyle(fresh);
    }
    if (!runForm(this, &form, MayOpenDialog(&form)))
        return false;
    // An empty old name tells WriteStyle that there is nothing to rename.
    WriteStyle(form.style(), edited ? edited->Name : QString());
    return true;
}

void TWPOneStyleDlg::DoOpenDialog(QObject *Sender, TWPCustomRtfEditDialog DialogType, bool &ResultValue)
{
    if (DialogType != wpdiaCreateNewStyle && DialogType != wpdiaEditCurrentStyle)
        return;
    auto *editor = qobject_cast<TWPCustomRtfEdit *>(Sender);
    if (editor)
        SetEditBox(editor);
    // A name left from an earlier call would open that style. It stays empty for a new style and
    // for a paragraph without one, and Execute then starts a new style.
    StyleName.clear();
    if (DialogType == wpdiaEditCurrentStyle && EditBox()) {
        const QTextBlockFormat bf = EditBox()->textCursor().blockFormat();
        if (bf.hasProperty(wp::ParaStyle))
            if (const wp::WPStyle *s =
                    EditBox()->RTFData()->style(bf.intProperty(wp::ParaStyle), wp::WPStyle::Paragraph))
                StyleName = s->name;
    }
    Execute();
    ResultValue = true;
}
