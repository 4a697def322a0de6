/*
 * Looks up the word at the editor's cursor and lets the user put a synonym in its place. LookUp
 * fills the meanings, selecting one fills the synonyms, and selecting a synonym fills the
 * replacement field that Replace reads. The rows of lbMeanings match the indexes of m_meanings,
 * and m_word holds the range to be replaced from construction on.
 */
#include "WPThesaurusDlg.h"
#include "SlotGuard.h"
#include "ui_WPThesaurusDlg.h"

#include "WPRichText.h"

TWPThesaurusDlg::TWPThesaurusDlg(std::unique_ptr<TWPThesaurus> thesaurus, TWPCustomRtfEdit *edit, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPThesaurusDlg), m_thesaurus(std::move(thesaurus)), m_edit(edit)
{
    ui->setupUi(this);
    connect(ui->btnLookUp, &QPushButton::clicked, this, qn::guarded([this] { LookUp(ui->edWord->text()); }));
    connect(ui->lbMeanings, &QListWidget::currentRowChanged, this, qn::guarded(this, &TWPThesaurusDlg::SelectMeaning));
    connect(ui->lbSynonyms, &QListWidget::currentRowChanged, this, qn::guarded(this, &TWPThesaurusDlg::SelectSynonym));
    connect(ui->lbSynonyms, &QListWidget::itemDoubleClicked, this, qn::guarded(this, &TWPThesaurusDlg::Replace));
    connect(ui->btnReplace, &QPushButton::clicked, this, qn::guarded(this, &TWPThesaurusDlg::Replace));
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Localize();
    if (edit) {
        // This is a copy of the editor's cursor, so selecting the word here leaves the visible
        // selection unchanged. Text already selected is taken as it is.
        m_word = edit->textCursor();
        if (!m_word.hasSelection())
            m_word.select(QTextCursor::WordUnderCursor);
    }
    ui->btnReplace->setEnabled(edit && !edit->ReadOnly() && m_word.hasSelection());
    // Without an editor the cursor is null and the text empty, so the dialog opens with no
    // meanings.
    LookUp(m_word.selectedText().trimmed());
}

TWPThesaurusDlg::~TWPThesaurusDlg()
{
    delete ui;
}

void TWPThesaurusDlg::LookUp(const QString &word)
{
    ui->edWord->setText(word);
    m_meanings = m_thesaurus ? m_thesaurus->Lookup(word) : QList<TWPThesaurus::Meaning>();
    ui->lbMeanings->clear();
    for (const TWPThesaurus::Meaning &m : std::as_const(m_meanings))
        ui->lbMeanings->addItem(m.Definition);
    ui->labNotFound->setVisible(m_meanings.isEmpty());
    // Making row 0 current raises currentRowChanged, which fills the synonyms through
    // SelectMeaning. With no meanings there is no row to select, so the old synonyms are cleared
    // directly.
    if (!m_meanings.isEmpty())
        ui->lbMeanings->setCurrentRow(0);
    else
        ui->lbSynonyms->clear();
}

QStringList TWPThesaurusDlg::Meanings() const
{
    QStringList list;
    for (const TWPThesaurus::Meaning &m : m_meanings)
        list << m.Definition;
    return list;
}

QStringList TWPThesaurusDlg::Synonyms() const
{
    QStringList list;
    for (int i = 0; i < ui->lbSynonyms->count(); ++i)
        list << ui->lbSynonyms->item(i)->text();
    return list;
}

void TWPThesaurusDlg::SelectMeaning(int index)
{
    // Called from code, this raises the signal and enters the method a second time with the row
    // already current. Clearing before filling keeps the synonyms from appearing twice.
    if (ui->lbMeanings->currentRow() != index)
        ui->lbMeanings->setCurrentRow(index);
    ui->lbSynonyms->clear();
    // An index of -1, which the signal carries when no row is current, leaves the list empty.
    if (index >= 0 && index < m_meanings.size())
        ui->lbSynonyms->addItems(m_meanings.at(index).Synonyms);
}

void TWPThesaurusDlg::SelectSynonym(int index)
{
    if (ui->lbSynonyms->currentRow() != index)
        ui->lbSynonyms->setCurrentRow(index);
    if (index >= 0 && index < ui->lbSynonyms->count()) {
        // Notes on a synonym ("geschwind (veraltend)") stay out of the text.
        QString word = ui->lbSynonyms->item(index)->text();
        // In "geschwind (veraltend)" the note starts at 9, so "geschwind" remains. A text that
        // does not end in ")" is kept whole, as is one that begins with " (".
        const qsizetype note = word.indexOf(QLatin1String(" ("));
        if (note > 0 && word.endsWith(QLatin1Char(')')))
            word.truncate(note);
        ui->edReplaceWith->setText(word);
    }
}

QString TWPThesaurusDlg::ReplaceWith() const
{
    return ui->edReplaceWith->text();
}

void TWPThesaurusDlg::Replace()
{
    // A double click on a synonym gets here even when the Replace button is disabled, so the
    // conditions are tested again. m_edit is null once the editor is destroyed.
    if (!m_edit || m_edit->ReadOnly() || !m_word.hasSelection() || ReplaceWith().isEmpty())
        return;
    // insertText replaces the selection and leaves the cursor behind the new word; the editor then
    // takes over that position.
    m_word.insertText(ReplaceWith());
    m_edit->setTextCursor(m_word);
    accept();
}
