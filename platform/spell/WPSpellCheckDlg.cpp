/*
 * Walks through an editor's misspelt words one at a time and applies the user's decision to each.
 * The constructor connects the buttons, sets the search range from the editor's cursor and calls
 * findNext, which either shows a word through showWord or ends in finish. The button actions move
 * m_next past the current word and call findNext again. m_next, m_word and m_stop are live cursors
 * in the editor's document, so they shift along with the edits replaceWord makes. Ignored and
 * added words are handed to the controller, while the change-everywhere table belongs to the
 * dialog.
 */
#include "WPSpellCheckDlg.h"
#include "SlotGuard.h"
#include "ui_WPSpellCheckDlg.h"

#include "WPLanguageControl.h"
#include "WPRichText.h"
#include "WPSpellAsYouGo.h"
#include "WPSpellController.h"

#include <QTextBlock>
#include <QTextDocument>

TWPSpellCheckDlg::TWPSpellCheckDlg(TWPSpellController *controller, TWPCustomRtfEdit *edit, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPSpellCheckDlg), m_controller(controller), m_edit(edit)
{
    ui->setupUi(this);
    connect(ui->btnIgnore, &QPushButton::clicked, this, qn::guarded(this, &TWPSpellCheckDlg::Ignore));
    connect(ui->btnIgnoreAll, &QPushButton::clicked, this, qn::guarded(this, &TWPSpellCheckDlg::IgnoreAll));
    connect(ui->btnChange, &QPushButton::clicked, this, qn::guarded(this, &TWPSpellCheckDlg::Change));
    connect(ui->btnChangeAll, &QPushButton::clicked, this, qn::guarded(this, &TWPSpellCheckDlg::ChangeAll));
    connect(ui->btnAdd, &QPushButton::clicked, this, qn::guarded(this, &TWPSpellCheckDlg::AddToDictionary));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->lbSuggestions, &QListWidget::currentTextChanged, ui->edChangeTo, &QLineEdit::setText);
    // The list has already copied the clicked suggestion into edChangeTo, which is where Change
    // takes its text from. The button's state is tested because a double click must not change a
    // read-only text.
    connect(ui->lbSuggestions, &QListWidget::itemDoubleClicked, this, qn::guarded([this] {
        if (ui->btnChange->isEnabled())
            Change();
    }));
    Localize();

    QTextDocument *doc = edit ? edit->document() : nullptr;
    if (!doc || !controller) {
        finish();
        return;
    }
    // A read-only text is checked, not changed.
    ui->btnChange->setEnabled(!edit->ReadOnly());
    ui->btnChangeAll->setEnabled(!edit->ReadOnly());
    const int start = edit->textCursor().selectionStart();
    m_next = QTextCursor(doc);
    m_next.setPosition(start);
    // A word the cursor stands in is checked whole, and last after the wrap.
    m_next.movePosition(QTextCursor::StartOfWord);
    // With the cursor in a word that starts at 12, the first pass takes words from 12 to the end
    // and the second those starting at 0 to 11.
    m_stop = QTextCursor(doc);
    m_stop.setPosition(m_next.position());
    // A change of that word keeps the end of the search before it.
    m_stop.setKeepPositionOnInsert(true);
    findNext();
}

TWPSpellCheckDlg::~TWPSpellCheckDlg()
{
    delete ui;
}

QString TWPSpellCheckDlg::CurrentWord() const
{
    return m_finished ? QString() : m_word.selectedText();
}

// Runs at most two passes, m_next to the end and then 0 to m_stop. Both pointers are tested
// because the editor or the controller may be destroyed while the dialog is open.
bool TWPSpellCheckDlg::findNext()
{
    if (!m_edit || !m_controller) {
        finish();
        return false;
    }
    QTextDocument *doc = m_edit->document();
    enum
    {
        Found,
        ReadAgain,
        End
    };
    // Looks from m_next up to the end of this pass.
    auto scan = [&] {
        const int from = m_next.position();
        // characterCount includes the final paragraph separator, so it lies beyond every word: "ab
        // cd" gives 6, and its last word starts at 3.
        const int stop = m_wrapped ? m_stop.position() : doc->characterCount();
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < stop;
             block = block.next()) {
            const QString text = block.text();
            for (const TWPMisspelling &w : WPSpellWords(text)) {
                const int at = block.position() + w.Start;
                // The first block is read from its beginning, so words before the search position
                // turn up again and are passed over.
                if (at < from)
                    continue;
                if (at >= stop)
                    return End;
                const QString word = text.mid(w.Start, w.Length);
                if (m_controller->IsWordCorrect(word))
                    continue;
                m_word = QTextCursor(doc);
                m_word.setPosition(at);
                m_word.setPosition(at + w.Length, QTextCursor::KeepAnchor);
                const auto change = m_changeAll.constFind(word);
                if (change != m_changeAll.cend()) {
                    // Changed everywhere: the rest of the paragraph is read again.
                    replaceWord(*change);
                    // The remaining offsets belong to the old text. Replacing 3 letters by 5 would
                    // put each later word of the paragraph 2 places off.
                    return ReadAgain;
                }
                m_next.setPosition(at);
                m_edit->setTextCursor(m_word);
                showWord(text, w.Start, w.Length);
                return Found;
            }
        }
        return End;
    };
    while (true) {
        switch (scan()) {
        case Found: return true;
        case ReadAgain: continue;
        // This leaves only the switch; the wrap test below decides whether a second pass follows.
        case End: break;
        }
        // From the start of the text on there is nothing to come back to.
        if (m_wrapped || m_stop.position() == 0)
            break;
        m_wrapped = true;
        m_next.setPosition(0);
    }
    finish();
    return false;
}

void TWPSpellCheckDlg::showWord(const QString &paragraph, int start, int length)
{
    const QString word = paragraph.mid(start, length);
    ui->edContext->setPlainText(paragraph);
    QTextCursor c(ui->edContext->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    QTextCharFormat marked;
    marked.setForeground(Qt::red);
    marked.setFontWeight(QFont::Bold);
    c.mergeCharFormat(marked);
    // The selection is dropped so that its highlight does not cover the red marking.
    c.clearSelection();
    ui->edContext->setTextCursor(c);
    ui->edContext->ensureCursorVisible();
    ui->lbSuggestions->clear();
    const QStringList suggestions = m_controller->Suggest(word);
    ui->lbSuggestions->addItems(suggestions);
    // Set after the list is cleared, since clearing can send an empty text to this field. Without
    // suggestions the word itself is offered for editing.
    ui->edChangeTo->setText(suggestions.isEmpty() ? word : suggestions.first());
    if (!suggestions.isEmpty())
        ui->lbSuggestions->setCurrentRow(0);
    showStatus();
}

void TWPSpellCheckDlg::retranslate()
{
    showStatus();
}

void TWPSpellCheckDlg::showStatus()
{
    ui->labStatus->setText(
        m_finished ? WPLoadStr(QStringLiteral("wpSpellCheckDone"), QStringLiteral("The spelling check is complete."))
                   : FormText(QStringLiteral("NotInDictionary"), QStringLiteral("Not in the dictionary:")));
}

// Nothing sets m_finished back, so the dialog stays finished. The flag is set first because
// showStatus picks its text by it.
void TWPSpellCheckDlg::finish()
{
    m_finished = true;
    ui->edContext->clear();
    ui->lbSuggestions->clear();
    ui->edChangeTo->clear();
    showStatus();
    for (QWidget *w : {static_cast<QWidget *>(ui->btnIgnore), static_cast<QWidget *>(ui->btnIgnoreAll),
             static_cast<QWidget *>(ui->btnChange), static_cast<QWidget *>(ui->btnChangeAll),
             static_cast<QWidget *>(ui->btnAdd), static_cast<QWidget *>(ui->edChangeTo),
             static_cast<QWidget *>(ui->lbSuggestions)})
        w->setEnabled(false);
    ui->btnClose->setDefault(true);
    ui->btnClose->setFocus();
}

// Inserting replaces the selection and leaves m_word behind the new text. A word at 10 replaced by
// 6 letters puts m_next at 16, so the replacement itself is not checked.
void TWPSpellCheckDlg::replaceWord(const QString &replacement)
{
    m_word.insertText(replacement);
    m_next.setPosition(m_word.position());
}

void TWPSpellCheckDlg::Ignore()
{
    if (m_finished)
        return;
    m_next.setPosition(m_word.selectionEnd());
    findNext();
}

void TWPSpellCheckDlg::IgnoreAll()
{
    if (m_finished)
        return;
    m_controller->IgnoreAll(m_word.selectedText());
    Ignore();
}

void TWPSpellCheckDlg::Change()
{
    if (m_finished || !m_edit || m_edit->ReadOnly())
        return;
    replaceWord(ui->edChangeTo->text());
    findNext();
}

void TWPSpellCheckDlg::ChangeAll()
{
    if (m_finished || !m_edit || m_edit->ReadOnly())
        return;
    // Stored before Change, whose search already applies the table. The key is the exact spelling,
    // so an entry for "teh" leaves "Teh" alone, and occurrences already passed are not revisited.
    m_changeAll.insert(m_word.selectedText(), ui->edChangeTo->text());
    Change();
}

void TWPSpellCheckDlg::AddToDictionary()
{
    if (m_finished)
        return;
    m_controller->AddToUserDictionary(m_word.selectedText());
    Ignore();
}
