#include "WPSearchReplaceDlg.h"

#include "SlotGuard.h"
#include "WPRichText.h"
#include "ui_WPSearchReplaceDlg.h"

#include <QTextCursor>
#include <QTextDocument>

TWPSearchReplaceForm::TWPSearchReplaceForm(TWPCustomRtfEdit *editor, bool replace, QWidget *parent)
    : QDialog(parent, Qt::Tool), ui(new Ui::TWPSearchReplaceForm), m_editor(editor)
{
    ui->setupUi(this);
    m_replace = replace;
    retranslate();
    if (!replace) {
        ui->LabelReplaceText->hide();
        ui->ReplaceText->hide();
        ui->ReplaceOne->hide();
        ui->ReplaceAll->hide();
    }
    if (editor && editor->textCursor().hasSelection())
        ui->FindText->setText(editor->textCursor().selectedText());
    connect(ui->FindNext, &QPushButton::clicked, this, qn::guarded(this, &TWPSearchReplaceForm::findNext));
    connect(ui->ReplaceOne, &QPushButton::clicked, this, qn::guarded(this, &TWPSearchReplaceForm::replaceOne));
    connect(ui->ReplaceAll, &QPushButton::clicked, this, qn::guarded(this, &TWPSearchReplaceForm::replaceAll));
    connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

TWPSearchReplaceForm::~TWPSearchReplaceForm()
{
    delete ui;
}

void TWPSearchReplaceForm::setSearchText(const QString &text)
{
    ui->FindText->setText(text);
}

void TWPSearchReplaceForm::setReplaceText(const QString &text)
{
    ui->ReplaceText->setText(text);
}

void TWPSearchReplaceForm::retranslate()
{
    m_texts.ReplaceTitle = tr("Replace");
    m_texts.NotFound = tr("The text was not found.");
    m_texts.Replaced = tr("Replacements made: %1");
    if (m_replace)
        setWindowTitle(m_texts.ReplaceTitle);
}

int TWPSearchReplaceForm::findFlags() const
{
    QTextDocument::FindFlags flags;
    if (ui->MatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (ui->WholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return int(flags);
}

bool TWPSearchReplaceForm::selectionMatches() const
{
    const QTextCursor c = m_editor->textCursor();
    const Qt::CaseSensitivity cs = ui->MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return c.hasSelection() && c.selectedText().compare(ui->FindText->text(), cs) == 0;
}

bool TWPSearchReplaceForm::findNext()
{
    if (!m_editor || ui->FindText->text().isEmpty())
        return false;
    QTextDocument *doc = m_editor->document();
    const auto flags = QTextDocument::FindFlags(findFlags());
    QTextCursor found = doc->find(ui->FindText->text(), m_editor->textCursor(), flags);
    if (found.isNull())
        found = doc->find(ui->FindText->text(), QTextCursor(doc), flags);
    if (found.isNull()) {
        ui->SearchStatus->setText(m_texts.NotFound);
        return false;
    }
    ui->SearchStatus->clear();
    m_editor->setTextCursor(found);
    return true;
}

bool TWPSearchReplaceForm::replaceOne()
{
    if (!m_editor || m_editor->ReadOnly())
        return false;
    if (selectionMatches()) {
        QTextCursor c = m_editor->textCursor();
        c.insertText(ui->ReplaceText->text());
        m_editor->setTextCursor(c);
    }
    return findNext();
}

int TWPSearchReplaceForm::replaceAll()
{
    if (!m_editor || m_editor->ReadOnly() || ui->FindText->text().isEmpty())
        return 0;
    QTextDocument *doc = m_editor->document();
    const auto flags = QTextDocument::FindFlags(findFlags());
    QTextCursor edit(doc);
    int count = 0;
    edit.beginEditBlock();
    QTextCursor found = doc->find(ui->FindText->text(), QTextCursor(doc), flags);
    while (!found.isNull()) {
        found.insertText(ui->ReplaceText->text());
        ++count;
        found = doc->find(ui->FindText->text(), found, flags);
    }
    edit.endEditBlock();
    ui->SearchStatus->setText(m_texts.Replaced.arg(count));
    return count;
}
