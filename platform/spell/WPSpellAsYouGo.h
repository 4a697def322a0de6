#pragma once

#include "WPSpellInterface.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTextBlock;
class QTextDocument;
class TWPCustomRtfEdit;
class TWPSpellController;

// The words of a text: where each starts and how long it is. Pieces without a letter are
// no words.
QList<TWPMisspelling> WPSpellWords(const QString &text);

// Spell-as-you-go for one editor. The editor asks for the misspelt words of each paragraph it
// paints; the answers are kept per paragraph with the text they were found in, so only
// paragraphs on screen are checked, and only when their text changed. A paragraph the user is
// typing in is checked again once typing pauses; until then its marks follow the text before
// and after the change, and the changed word shows unmarked. Nothing is written into the
// document.
class TWPSpellAsYouGo : public QObject
{
    Q_OBJECT
public:
    static constexpr int PauseMs = 400;

    TWPSpellAsYouGo(TWPCustomRtfEdit *edit, TWPSpellController *controller);

    QList<TWPMisspelling> misspellings(const QTextBlock &block);
    // How many paragraphs were checked so far.
    int checkedParagraphs() const { return m_checked; }

private:
    struct Entry
    {
        QString Text;
        QList<TWPMisspelling> Marks;
    };
    void watch(QTextDocument *doc);
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void pauseOver();
    void forgetAll();
    QList<TWPMisspelling> check(const QString &text);

    TWPCustomRtfEdit *m_edit;
    QPointer<TWPSpellController> m_controller;
    QPointer<QTextDocument> m_doc;
    QHash<int, Entry> m_entries; // by the paragraph's place in the document's block table
    QTimer m_pause;
    bool m_checkDue = false;
    int m_checked = 0;
};
