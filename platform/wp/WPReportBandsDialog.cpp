/*
 * Keeps report bands as two properties on paragraph formats, and offers a dialog to list, add and
 * remove them and to insert merge fields and formulas. The document is the only store: the form's
 * list is rebuilt from it by fill after each band change and whenever the dialog is executed.
 * ConvertTokens reaches the same marks from text, replacing marked tokens by fields or bands. The
 * dialog object owns the form, creates it on first use and keeps it between openings.
 */
#include "WPReportBandsDialog.h"

#include "SlotGuard.h"
#include "ui_WPReportBandsDialog.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QTextBlock>

using namespace WPDialog;

namespace {
// The kind of a band in the band list's items.
constexpr int KindRole = Qt::UserRole + 1;
} // namespace

namespace WPReport {

// The presence of the property decides, not its value, so a band of kind 0 counts too.
bool isBandStart(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(BandKindProperty);
}

// Walks the paragraphs in document order, and each position is the start of its paragraph. A
// stored kind outside 0 to 4 is brought to the nearest end, so 7 reads as 4.
QList<Band> bands(const QTextDocument *document)
{
    QList<Band> list;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (!isBandStart(b))
            continue;
        const QTextBlockFormat f = b.blockFormat();
        list << Band{b.position(), TWPBandKind(std::clamp(f.intProperty(BandKindProperty), 0, 4)),
            f.stringProperty(BandNameProperty)};
    }
    return list;
}

// Merging adds the two properties and leaves the paragraph's alignment, indents and other settings
// alone.
static void markBand(QTextCursor at, TWPBandKind kind, const QString &name)
{
    QTextBlockFormat f;
    f.setProperty(BandKindProperty, int(kind));
    f.setProperty(BandNameProperty, name);
    at.mergeBlockFormat(f);
}

// Returns the number of tokens replaced, 0 when the editor cannot be changed or a mark is empty.
// An empty mark would match at every position.
int ConvertTokens(TWPCustomRtfEdit *editor, unsigned Options, QStringList *List, const QString &OpenMark,
    const QString &CloseMark, QChar FormatChar, QChar BandChar)
{
    Q_UNUSED(Options);
    Q_UNUSED(List);
    if (!canChange(editor) || OpenMark.isEmpty() || CloseMark.isEmpty())
        return 0;
    QTextDocument *doc = editor->document();
    wp::WPDocument *data = editor->RTFData();
    int count = 0;
    QTextCursor edit(doc);
    // Groups all replacements into one undo step.
    edit.beginEditBlock();
    // Tokens do not run over paragraph ends.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        int from = 0;
        while (true) {
            // Read again on each pass, because the previous replacement changed the paragraph's
            // text.
            const QString text = b.text();
            const int open = text.indexOf(OpenMark, from);
            if (open < 0)
                break;
            // Searching behind the open mark lets both marks be the same string. An open mark
            // without a close mark ends the work on this paragraph.
            const int close = text.indexOf(CloseMark, open + OpenMark.size());
            if (close < 0)
                break;
            // With the marks "<<" and ">>", "Dear <<Name>>," gives open 5 and close 11, so the
            // token is the 4 characters from 7, "Name", and positions 5 to 13 are removed.
            const QString token = text.mid(open + OpenMark.size(), close - open - OpenMark.size());
            QTextCursor c(doc);
            c.setPosition(b.position() + open);
            c.setPosition(b.position() + close + CloseMark.size(), QTextCursor::KeepAnchor);
            // The field takes the look of the token's first character.
            QTextCursor look(doc);
            // A cursor reports the format of the character before it, hence the 1. The format has
            // to be read before the text is removed.
            look.setPosition(b.position() + open + 1);
            const QTextCharFormat format = look.charFormat();
            c.removeSelectedText();
            // A band token leaves no text behind: it marks its paragraph as a data band, and the
            // search resumes where the token stood.
            if (token.startsWith(BandChar)) {
                markBand(c, TWPBandKind::Data, token.mid(1).trimmed());
                from = open;
            } else {
                // Only the first format character splits: the name stands before it, and
                // everything after it is the field's format.
                const int split = token.indexOf(FormatChar);
                const QString name = (split < 0 ? token : token.left(split)).trimmed();
                const QString fieldFormat = split < 0 ? QString() : token.mid(split + 1);
                // Quotes inside the name or the format would end the quoted argument early, so
                // they are taken out.
                QString code = QStringLiteral("MERGEFIELD \"%1\"").arg(QString(name).remove(QLatin1Char('"')));
                if (!fieldFormat.isEmpty())
                    code += QStringLiteral(" \\@ \"%1\"").arg(QString(fieldFormat).remove(QLatin1Char('"')));
                wp::WPField &field = data->insertField(c, code, name, format);
                field.name = name;
                // Positions in the document count from its start, those in the text from the
                // paragraph's, so the paragraph's position is subtracted.
                from = c.position() - b.position();
            }
            ++count;
        }
    }
    edit.endEditBlock();
    if (count) {
        editor->SetModified(true);
        editor->ReformatAll(true, true);
    }
    return count;
}

} // namespace WPReport

// Splits at commas outside quotes, so `a, "b,c"` gives the two names a and b,c. Names are trimmed,
// empty ones are dropped, and an unclosed quote takes the rest of the string into one name.
QStringList TWPSuperMerge::DataBaseList() const
{
    // Comma-separated, double quotes around names that hold commas ("" for a quote).
    QStringList list;
    QString current;
    bool quoted = false;
    for (int i = 0; i < DataBases.size(); ++i) {
        const QChar c = DataBases[i];
        if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote stands for one; the second is skipped so that it does
            // not end the quoted part.
            if (quoted && i + 1 < DataBases.size() && DataBases[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            list << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty() || !list.isEmpty())
        list << current.trimmed();
    list.removeAll(QString());
    return list;
}

TWPReportBandsForm::TWPReportBandsForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPReportBandsForm)
{
    ui->setupUi(this);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->AddBand, &QPushButton::clicked, this, qn::guarded(this, &TWPReportBandsForm::addBand));
    connect(ui->DeleteBand, &QPushButton::clicked, this, qn::guarded(this, &TWPReportBandsForm::deleteBand));
    connect(ui->InsertField, &QPushButton::clicked, this, qn::guarded(this, &TWPReportBandsForm::insertField));
    connect(ui->InsertFormula, &QPushButton::clicked, this, qn::guarded(this, &TWPReportBandsForm::insertFormula));
    // Choosing a band moves the editor to the paragraph position stored with the item.
    connect(ui->BandList, &QTreeWidget::currentItemChanged, this, qn::guarded([this](QTreeWidgetItem *item) {
        if (!item || !editor())
            return;
        editor()->SetCPPosition(item->data(0, Qt::UserRole).toInt());
    }));
    Localize();
}

// The kind is kept as a number beside the text, so the labels can be renewed without reading the
// document. The combo's entries must stay in the order of the kind values.
void TWPReportBandsForm::retranslate()
{
    // The bands' kinds as the kind combo names them.
    for (int i = 0; i < ui->BandList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ui->BandList->topLevelItem(i);
        item->setText(0, ui->BandKind->itemText(item->data(0, KindRole).toInt()));
    }
}

TWPReportBandsForm::~TWPReportBandsForm()
{
    delete ui;
}

// Null until a dialog is set, or while that dialog has no editor; callers check for it.
TWPCustomRtfEdit *TWPReportBandsForm::editor() const
{
    return Dialog() ? Dialog()->EditBox() : nullptr;
}

void TWPReportBandsForm::fill()
{
    // Rebuilding the list can change its current item, which would otherwise move the editor's
    // cursor.
    const QSignalBlocker block(ui->BandList);
    ui->BandList->clear();
    if (TWPCustomRtfEdit *e = editor()) {
        for (const WPReport::Band &band : WPReport::bands(e->document())) {
            auto *item = new QTreeWidgetItem(ui->BandList, {ui->BandKind->itemText(int(band.Kind)), band.Name});
            // A snapshot that holds only until text before the band changes, so the list has to be
            // filled again after edits.
            item->setData(0, Qt::UserRole, band.Position);
            item->setData(0, KindRole, int(band.Kind));
        }
    }
    const bool editable = canChange(editor());
    for (QWidget *w : {static_cast<QWidget *>(ui->AddBand), static_cast<QWidget *>(ui->DeleteBand),
             static_cast<QWidget *>(ui->InsertField), static_cast<QWidget *>(ui->InsertFormula)})
        w->setEnabled(editable);
}

// The combo's index is stored directly as the kind. Marking a paragraph that already starts a band
// replaces its kind and name.
void TWPReportBandsForm::addBand()
{
    TWPCustomRtfEdit *e = editor();
    if (!canChange(e))
        return;
    {
        // The inner block ends the step before the list is read again from the document.
        EditStep step(e);
        QTextBlockFormat f;
        f.setProperty(WPReport::BandKindProperty, ui->BandKind->currentIndex());
        f.setProperty(WPReport::BandNameProperty, ui->BandName->text().trimmed());
        step.cursor().mergeBlockFormat(f);
    }
    fill();
}

// Removes only the band's marks; the paragraph and its text stay.
void TWPReportBandsForm::deleteBand()
{
    TWPCustomRtfEdit *e = editor();
    const QTreeWidgetItem *item = ui->BandList->currentItem();
    if (!canChange(e) || !item)
        return;
    {
        EditStep step(e);
        QTextCursor c(e->document());
        c.setPosition(item->data(0, Qt::UserRole).toInt());
        QTextBlockFormat f = c.blockFormat();
        f.clearProperty(WPReport::BandKindProperty);
        f.clearProperty(WPReport::BandNameProperty);
        // The whole format is set because a merge can add or change properties but not take them
        // away.
        c.setBlockFormat(f);
    }
    fill();
}

void TWPReportBandsForm::insertField()
{
    TWPCustomRtfEdit *e = editor();
    QString name = ui->FieldName->text().trimmed();
    if (!canChange(e) || name.isEmpty())
        return;
    // A field of a data base is named after it: "base.field".
    if (!ui->DataBase->currentText().isEmpty() && !name.contains(QLatin1Char('.')))
        name = ui->DataBase->currentText() + QLatin1Char('.') + name;
    e->InputMergeField(name, name);
}

// The leading equals sign is what sets a formula apart from a field name: "a+b" is inserted as
// "=a+b".
void TWPReportBandsForm::insertFormula()
{
    TWPCustomRtfEdit *e = editor();
    const QString formula = ui->Formula->text().trimmed();
    if (!canChange(e) || formula.isEmpty())
        return;
    const QString name = QLatin1Char('=') + formula;
    e->InputMergeField(name, name);
}

TWPReportBandsDialog::~TWPReportBandsDialog()
{
    delete m_form;
}

// An existing form is filled again at once, so that it shows the bands of the new editor.
void TWPReportBandsDialog::SetEditBox(TWPCustomRtfEdit *editor)
{
    TWPCustomAttrDlg::SetEditBox(editor);
    if (m_form)
        m_form->fill();
}

// The group box is shared by the field and formula parts, so it is hidden only when both are off.
void TWPReportBandsForm::showParts(const QStringList &dataBases, bool addDelete, bool insertField, bool formulas)
{
    ui->DataBase->clear();
    ui->DataBase->addItems(dataBases);
    ui->AddBand->setVisible(addDelete);
    ui->DeleteBand->setVisible(addDelete);
    ui->FieldGroup->setVisible(insertField || formulas);
    for (QWidget *w : {static_cast<QWidget *>(ui->LabelDataBase), static_cast<QWidget *>(ui->DataBase),
             static_cast<QWidget *>(ui->LabelFieldName), static_cast<QWidget *>(ui->FieldName),
             static_cast<QWidget *>(ui->InsertField)})
        w->setVisible(insertField);
    for (QWidget *w : {static_cast<QWidget *>(ui->LabelFormula), static_cast<QWidget *>(ui->Formula),
             static_cast<QWidget *>(ui->InsertFormula)})
        w->setVisible(formulas);
}

// The form is not modal: True means that it was shown, not that the user has finished.
bool TWPReportBandsDialog::Execute()
{
    if (!m_form) {
        m_form = new TWPReportBandsForm(parentFor(EditBox()));
        // The form must outlive its closing, since the next call shows the same one again.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->SetDialog(this);
    }
    // In both cases the form is deleted without being shown, and the call returns False.
    if (!MayOpenDialog(m_form) || CreateAndFreeDialog) {
        delete m_form;
        return false;
    }
    // Qt hides a window when its flags change, so this has to come before show.
    m_form->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    m_form->showParts(DataBases, ShowAddDeleteButton, ShowInsertField, ShowFormulas);
    m_form->fill();
    m_form->show();
    m_form->raise();
    return true;
}

// Only closes the window; the form is kept for the next Execute.
void TWPReportBandsDialog::Close()
{
    if (m_form)
        m_form->close();
}
