/*
 * Searches an editor's text from a small window and replaces matches, one at a time or all
 * together. The buttons call findNext(), replaceOne() and replaceAll(), which read the search text
 * and the options from the form's fields at the moment of the call. Single steps work on the
 * editor's own selection, so the selected match is the state between two clicks, while
 * replaceAll() walks the document with cursors of its own.
 */
#include "WPSearchReplaceDlg.h"

#include "SlotGuard.h"
#include "ui_WPSearchReplaceDlg.h"
#include "WPLanguageControl.h"
#include "WPRichText.h"

#include <QTextCursor>
#include <QTextDocument>

TWPSearchReplaceForm::TWPSearchReplaceForm(TWPCustomRtfEdit *editor, bool replace, QWidget *parent)
    : TWPShadedForm(parent, Qt::Tool), ui(new Ui::TWPSearchReplaceForm), m_editor(editor)
{
    ui->setupUi(this);
    m_replace = replace;
    Localize();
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
    if (m_replace)
        setWindowTitle(FormText(QStringLiteral("ReplaceCaption"), QStringLiteral("Replace")));
    showStatus(m_status, m_replaced);
}

// Keeps the status and the count so that retranslate() can show the same message again in another
// language.
void TWPSearchReplaceForm::showStatus(Status status, int count)
{
    m_status = status;
    m_replaced = count;
    switch (status) {
    case Status::None: ui->SearchStatus->clear(); break;
    case Status::NotFound:
        ui->SearchStatus->setText(
            WPLoadStr(QStringLiteral("wpTextNotFound"), QStringLiteral("The text was not found.")));
        break;
    case Status::Replaced:
        ui->SearchStatus->setText(WPLoadStr(QStringLiteral("wpReplaceCount"), QStringLiteral("%d replacements made."))
                                      .replace(QLatin1String("%d"), QString::number(count)));
        break;
    }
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
    // Compares the whole selection with the search text, so text selected by hand counts as a
    // match too. The caller has checked m_editor.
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
    // A search from a cursor with a selection starts behind that selection, so repeated calls move
    // on from match to match.
    QTextCursor found = doc->find(ui->FindText->text(), m_editor->textCursor(), flags);
    // This search starts at the top, so it can return the match already selected when there is no
    // other.
    if (found.isNull())
        found = doc->find(ui->FindText->text(), QTextCursor(doc), flags);
    if (found.isNull()) {
        showStatus(Status::NotFound);
        return false;
    }
    showStatus(Status::None);
    m_editor->setTextCursor(found);
    return true;
}

bool TWPSearchReplaceForm::replaceOne()
{
    if (!m_editor || m_editor->ReadOnly())
        return false;
    if (selectionMatches()) {
        QTextCursor c = m_editor->textCursor();
        // insertText() replaces the selection and leaves the cursor behind the new text, so
        // findNext() does not start inside it.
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
    // The search goes on behind the inserted text and does not wrap, so the loop ends even if the
    // replacement contains the search text: "a" to "aa" turns "aba" into "aabaa" with a count of
    // 2.
    while (!found.isNull()) {
        found.insertText(ui->ReplaceText->text());
        ++count;
        found = doc->find(ui->FindText->text(), found, flags);
    }
    edit.endEditBlock();
    showStatus(Status::Replaced, count);
    return count;
}
