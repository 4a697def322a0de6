/*
 * Lists the paragraph styles of the editor's document and lets the user change them in place. The
 * form keeps no styles of its own: fill and showValues read them from the document through a
 * temporary TWPStyleCollection, and the list rows carry only names. Changes go straight into the
 * document, after which fill rebuilds the list. Deleting and loading copy the old styles first and
 * hand them to WPRecordStyleChange. TWPStyleDlg runs the form and compares the styles before and
 * after to tell whether they changed.
 */
#include "WPStyleDlg.h"

#include "SlotGuard.h"
#include "ui_WPStyleDlg.h"
#include "WPDialogSupport.h"
#include "WPLanguageControl.h"
#include "WPOneStyleDlg.h"
#include "WPRichText.h"

#include <QFileDialog>
#include <QTextBlock>

using namespace WPDialog;

TWPStyleForm::TWPStyleForm(TWPStyleDlg *dialog, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPStyleForm), m_dlg(dialog)
{
    ui->setupUi(this);
    Localize();
    ui->ValueList->setVisible(dialog->ShowValueList);
    // Changes are already in the document by the time the form closes, so there is nothing to
    // discard and the reject button ends the form as accepted.
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(ui->NewStyle, &QPushButton::clicked, this, qn::guarded(this, &TWPStyleForm::newStyle));
    connect(ui->EditStyle, &QPushButton::clicked, this, qn::guarded(this, &TWPStyleForm::editStyle));
    connect(ui->StyleList, &QListWidget::itemDoubleClicked, this, qn::guarded(this, &TWPStyleForm::editStyle));
    connect(ui->DeleteStyle, &QPushButton::clicked, this, qn::guarded(this, &TWPStyleForm::deleteStyle));
    // A lambda, here and for saving, because clicked passes a bool while these methods take a file
    // name. Called without a name, they ask the user for one.
    connect(ui->LoadStyles, &QPushButton::clicked, this, qn::guarded([this] { loadStyles(); }));
    connect(ui->SaveStyles, &QPushButton::clicked, this, qn::guarded([this] { saveStyles(); }));
    connect(ui->StyleList, &QListWidget::currentRowChanged, this, qn::guarded(this, &TWPStyleForm::showValues));
    fill();
}

void TWPStyleForm::retranslate()
{
    Texts.LoadTitle = FormText(QStringLiteral("LoadCaption"), QStringLiteral("Load Styles"));
    Texts.SaveTitle = FormText(QStringLiteral("SaveCaption"), QStringLiteral("Save Styles"));
    // The %1 takes the file name through arg, so a translated text has to keep it. The same holds
    // for SaveFailed.
    Texts.LoadFailed =
        FormText(QStringLiteral("LoadFailed"), QStringLiteral("The file %1 holds no styles that can be read."));
    Texts.SaveFailed = FormText(QStringLiteral("SaveFailed"), QStringLiteral("The styles could not be written to %1."));
}

TWPStyleForm::~TWPStyleForm()
{
    delete ui;
}

void TWPStyleForm::fill()
{
    // Read before the list is cleared, since the selection is carried over by name. After a delete
    // the name is gone, selectStyle finds nothing and the first row is taken instead.
    const QString current = currentStyle();
    TWPStyleCollection styles;
    TWPCustomRtfEdit *editor = m_dlg->EditBox();
    if (editor)
        styles.AssignFromDocument(editor->RTFData());
    ui->StyleList->clear();
    for (const TWPStyleItem &s : styles.Styles())
        ui->StyleList->addItem(s.Name);
    const bool editable = canChange(editor);
    for (QWidget *w : {ui->NewStyle, ui->EditStyle, ui->DeleteStyle, ui->LoadStyles})
        w->setEnabled(editable);
    // Saving only reads the document, so an editor that may not be changed still allows it.
    ui->SaveStyles->setEnabled(editor != nullptr);
    selectStyle(current);
    if (ui->StyleList->currentRow() < 0 && ui->StyleList->count())
        ui->StyleList->setCurrentRow(0);
    // Called directly because an empty list selects no row, and the value box still has to be
    // cleared then.
    showValues();
}

QString TWPStyleForm::currentStyle() const
{
    const QListWidgetItem *item = ui->StyleList->currentItem();
    return item ? item->text() : QString();
}

void TWPStyleForm::selectStyle(const QString &name)
{
    const auto found = ui->StyleList->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        ui->StyleList->setCurrentItem(found.first());
}

void TWPStyleForm::showValues()
{
    TWPStyleCollection styles;
    if (m_dlg->EditBox())
        styles.AssignFromDocument(m_dlg->EditBox()->RTFData());
    const TWPStyleItem *s = styles.Find(currentStyle());
    QStringList lines = s ? s->Values : QStringList();
    // The following style is held beside Values, so it gets a line of its own: Size=11 and Bold=1
    // with NextName Normal show as three lines, the last being StyleNextName=Normal.
    if (s && !s->NextName.isEmpty())
        lines << QStringLiteral("StyleNextName=") + s->NextName;
    ui->ValueList->setPlainText(lines.join(QLatin1Char('\n')));
}

void TWPStyleForm::newStyle()
{
    if (!canChange(m_dlg->EditBox()))
        return;
    TWPOneStyleDlg one;
    one.SetEditBox(m_dlg->EditBox());
    one.SetProcessUpdate(true);
    if (one.Execute())
        fill();
}

void TWPStyleForm::editStyle()
{
    if (currentStyle().isEmpty() || !canChange(m_dlg->EditBox()))
        return;
    TWPOneStyleDlg one;
    one.SetEditBox(m_dlg->EditBox());
    one.SetProcessUpdate(true);
    one.StyleName = currentStyle();
    if (one.Execute())
        fill();
}

void TWPStyleForm::deleteStyle()
{
    TWPCustomRtfEdit *editor = m_dlg->EditBox();
    const QString name = currentStyle();
    if (!canChange(editor) || name.isEmpty())
        return;
    wp::WPDocument *data = editor->RTFData();
    const QList<wp::WPStyle> before = data->styles();
    int number = -1;
    auto &styles = data->styles();
    for (int i = 0; i < styles.size(); ++i) {
        // A style of another kind with the same name stays. The number is kept because other
        // styles and the paragraphs refer to a style by number, not by name.
        if (styles[i].kind == wp::WPStyle::Paragraph && styles[i].name == name) {
            number = styles[i].number;
            styles.removeAt(i);
            break;
        }
    }
    // When style 3 is deleted, a paragraph style whose next is 3 gets -1 instead of a number that
    // no longer belongs to it.
    for (wp::WPStyle &s : styles)
        if (s.kind == wp::WPStyle::Paragraph && s.next == number)
            s.next = -1;
    // Its paragraphs keep their look and no longer name the style.
    QTextCursor c(editor->document());
    // The edit block joins the format changes of all paragraphs into one undo step.
    c.beginEditBlock();
    WPRecordStyleChange(editor, before);
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        // intProperty gives 0 for a property that is not set. Without hasProperty, deleting a
        // style numbered 0 would also match paragraphs that name no style.
        if (f.hasProperty(wp::ParaStyle) && f.intProperty(wp::ParaStyle) == number) {
            f.clearProperty(wp::ParaStyle);
            // setBlockFormat replaces the whole format. A merge only adds or overwrites properties
            // and would leave the style number in place.
            QTextCursor(b).setBlockFormat(f);
        }
    }
    c.endEditBlock();
    fill();
}

bool TWPStyleForm::loadStyles(const QString &fileName)
{
    TWPCustomRtfEdit *editor = m_dlg->EditBox();
    if (!canChange(editor))
        return false;
    QString name = fileName;
    if (name.isEmpty())
        name = QFileDialog::getOpenFileName(this, Texts.LoadTitle, QString(), m_dlg->FilterString);
    // A cancelled file dialog gives an empty name and ends here without a message.
    if (name.isEmpty())
        return false;
    TWPStyleCollection loaded;
    if (!loaded.LoadFromFile(name)) {
        WPMessageBox(this, QMessageBox::Warning, QStringLiteral("Warning"), QString(Texts.LoadFailed).arg(name),
            QMessageBox::Ok);
        return false;
    }
    const QList<wp::WPStyle> before = editor->RTFData()->styles();
    // With OverwriteAttr off, a sheet holding styles A and B adds only B to a document that
    // already has A. The result is true even when no style was added.
    loaded.ApplyToDocument(editor->RTFData(), !m_dlg->OverwriteAttr);
    WPRecordStyleChange(editor, before);
    fill();
    return true;
}

bool TWPStyleForm::saveStyles(const QString &fileName)
{
    TWPCustomRtfEdit *editor = m_dlg->EditBox();
    if (!editor)
        return false;
    QString name = fileName;
    if (name.isEmpty())
        name = QFileDialog::getSaveFileName(this, Texts.SaveTitle, QString(), m_dlg->FilterString);
    if (name.isEmpty())
        return false;
    TWPStyleCollection styles;
    styles.AssignFromDocument(editor->RTFData());
    styles.SaveToStreamFormat = m_dlg->SaveCSSAsWPCSS ? wpSaveWPCSSFormat : wpSaveCSSFormat;
    if (!styles.SaveToFile(name)) {
        WPMessageBox(this, QMessageBox::Warning, QStringLiteral("Warning"), QString(Texts.SaveFailed).arg(name),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

bool TWPStyleDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    TWPStyleForm form(this, parentFor(editor));
    // A copy rather than a reference, so that edits made while the form is open do not reach it.
    const QList<wp::WPStyle> before = editor ? editor->RTFData()->styles() : QList<wp::WPStyle>();
    runForm(this, &form, MayOpenDialog(&form));
    if (!editor)
        return false;
    // The answer comes from the document's styles, not from how the form was closed.
    return !WPSameStyles(before, editor->RTFData()->styles());
}

void TWPStyleDlg::DoOpenDialog(QObject *Sender, TWPCustomRtfEditDialog DialogType, bool &ResultValue)
{
    // The request goes to a single-style dialog set up on the same editor, which gives its answer
    // through ResultValue.
    TWPOneStyleDlg one;
    one.SetEditBox(EditBox());
    one.SetProcessUpdate(true);
    one.DoOpenDialog(Sender, DialogType, ResultValue);
}
