#pragma once

#include "WPCustomAttrDlg.h"
#include "WPThesaurus.h"

#include <QPointer>
#include <QTextCursor>

#include <memory>

namespace Ui {
class TWPThesaurusDlg;
}
class TWPCustomRtfEdit;

// The thesaurus dialog: the meanings of the word at the editor's cursor with their synonyms;
// Replace puts the chosen word in its place.
class TWPThesaurusDlg : public TWPShadedForm
{
    Q_OBJECT
public:
    TWPThesaurusDlg(std::unique_ptr<TWPThesaurus> thesaurus, TWPCustomRtfEdit *edit, QWidget *parent = nullptr);
    ~TWPThesaurusDlg() override;

    void LookUp(const QString &word);
    QStringList Meanings() const;
    QStringList Synonyms() const;
    void SelectMeaning(int index);
    void SelectSynonym(int index);
    QString ReplaceWith() const;
    // Replaces the word in the editor and closes the dialog.
    void Replace();

private:
    Ui::TWPThesaurusDlg *ui;
    std::unique_ptr<TWPThesaurus> m_thesaurus;
    QPointer<TWPCustomRtfEdit> m_edit;
    QTextCursor m_word;
    QList<TWPThesaurus::Meaning> m_meanings;
};
