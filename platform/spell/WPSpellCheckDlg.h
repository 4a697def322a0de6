#pragma once

#include "WPCustomAttrDlg.h"

#include <QHash>
#include <QPointer>
#include <QTextCursor>

namespace Ui {
class TWPSpellCheckDlg;
}
class TWPCustomRtfEdit;
class TWPSpellController;

// The spell dialog: goes through the text from the cursor to the end and on from the start
// back to the cursor, and stops at each word the controller does not know. It shows the word in
// its paragraph with suggestions; the user changes it (here or everywhere), ignores it (here or
// everywhere) or adds it to the user dictionary.
class TWPSpellCheckDlg : public TWPShadedForm
{
    Q_OBJECT
public:
    TWPSpellCheckDlg(TWPSpellController *controller, TWPCustomRtfEdit *edit, QWidget *parent = nullptr);
    ~TWPSpellCheckDlg() override;

    // The misspelt word shown, empty once the whole text is checked.
    QString CurrentWord() const;
    bool Finished() const { return m_finished; }

    // The buttons.
    void Ignore();
    void IgnoreAll();
    void Change();
    void ChangeAll();
    void AddToDictionary();

protected:
    void retranslate() override;

private:
    // The status line: a word not in the dictionary, or the end of the check.
    void showStatus();
    // Moves on to the next misspelt word from m_next; False at the end.
    bool findNext();
    void showWord(const QString &paragraph, int start, int length);
    void finish();
    void replaceWord(const QString &replacement);

    Ui::TWPSpellCheckDlg *ui;
    QPointer<TWPSpellController> m_controller;
    QPointer<TWPCustomRtfEdit> m_edit;
    QTextCursor m_word; // the misspelt word in the text
    QTextCursor m_next; // where the search goes on
    QTextCursor m_stop; // where it started; after the wrap it ends here
    bool m_wrapped = false;
    bool m_finished = false;
    QHash<QString, QString> m_changeAll;
};
