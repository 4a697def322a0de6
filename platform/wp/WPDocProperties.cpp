/*
 * Shows the document information and the text statistics of one editor in a form and writes the
 * information back on OK. SetEditor fills the fields, and accept compares them with the stored
 * information and records a change for undo. The statistics are counted afresh whenever SetEditor
 * or retranslate fills the label.
 */
#include "WPDocProperties.h"

#include "ui_WPDocProperties.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QRegularExpression>
#include <QTextBlock>

namespace {

// Undoing a change of the document information puts the one before it back.
using InfoUndo = WPDialog::DocumentPartUndo<wp::WPDocumentInfo, &wp::WPDocument::info>;

} // namespace

TWPDocProperties::TWPDocProperties(QWidget *owner) : TWPShadedForm(owner), ui(new Ui::TWPDocProperties)
{
    ui->setupUi(this);
    // accept is virtual, so the OK button reaches the override below, which stores the fields.
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Localize();
    // An owner that is not an editor casts to null, which leaves the form empty and not editable.
    SetEditor(qobject_cast<TWPCustomRtfEdit *>(owner));
}

TWPDocProperties::~TWPDocProperties()
{
    // Frees just the structure of pointers; the widgets belong to the form and go with it.
    delete ui;
}

void TWPDocProperties::SetEditor(TWPCustomRtfEdit *editor)
{
    m_editor = editor;
    const wp::WPDocumentInfo info = editor ? editor->RTFData()->info() : wp::WPDocumentInfo();
    ui->Title->setText(info.title);
    ui->Subject->setText(info.subject);
    ui->Author->setText(info.author);
    ui->Keywords->setText(info.keywords);
    ui->Comments->setPlainText(info.comments);
    ui->Statistics->setText(statisticsText());
    const bool editable = editor && !editor->ReadOnly();
    for (QWidget *w : {static_cast<QWidget *>(ui->Title), static_cast<QWidget *>(ui->Subject),
             static_cast<QWidget *>(ui->Author), static_cast<QWidget *>(ui->Keywords)})
        w->setEnabled(editable);
    // A read-only box can still be scrolled and its text selected, unlike a disabled one.
    ui->Comments->setReadOnly(!editable);
}

QString TWPDocProperties::statisticsText() const
{
    if (!m_editor)
        return QString();
    const QString text = m_editor->document()->toPlainText();
    // Apostrophes and hyphens belong to a word, so "don't" and "well-known" count as one each.
    static const QRegularExpression word(QStringLiteral("[\\w'’-]+"));
    int words = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++words;
    int characters = 0;
    // Spaces count, but paragraph ends and the placeholders of embedded objects do not: "ab", a
    // line break and "c" give 3.
    for (QChar c : text)
        if (c != QChar::ParagraphSeparator && c != QLatin1Char('\n') && c != QChar::ObjectReplacementCharacter)
            ++characters;
    // Each arg call fills the lowest marker left, so the values must come in the order of %1 to
    // %4.
    return QString(StatisticsFormat)
        .arg(std::max(1, m_editor->PageCount()))
        .arg(m_editor->document()->blockCount())
        .arg(words)
        .arg(characters);
}

void TWPDocProperties::retranslate()
{
    StatisticsFormat = FormText(
        QStringLiteral("StatisticsText"), QStringLiteral("Pages: %1\nParagraphs: %2\nWords: %3\nCharacters: %4"));
    ui->Statistics->setText(statisticsText());
}

void TWPDocProperties::accept()
{
    if (m_editor && !m_editor->ReadOnly()) {
        wp::WPDocumentInfo info;
        info.title = ui->Title->text();
        info.subject = ui->Subject->text();
        info.author = ui->Author->text();
        info.keywords = ui->Keywords->text();
        info.comments = ui->Comments->toPlainText();
        const wp::WPDocumentInfo before = m_editor->RTFData()->info();
        // Unchanged information adds no undo step and does not mark the document as modified.
        if (!(info == before)) {
            m_editor->RTFData()->info() = info;
            m_editor->document()->appendUndoItem(new InfoUndo(m_editor, before, info));
            m_editor->SetModified(true);
        }
    }
    QDialog::accept();
}
