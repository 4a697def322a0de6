/*
 * Answers which words of a paragraph are misspelt, from a cache keyed by the block's fragment
 * index and verified against the paragraph's text. Edits clear m_checkDue and restart a timer;
 * when it runs out the flag is set and the viewport repainted, and the requests that follow check
 * changed paragraphs again. Until then the old marks are shifted to fit the new text. A change in
 * the spell controller empties the cache.
 */
#include "WPSpellAsYouGo.h"

#include "SlotGuard.h"
#include "WPRichText.h"
#include "WPSpellController.h"

#include <QSet>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

// Splits at Unicode word boundaries and keeps pieces with at least one letter: "cat, 42" gives
// only {0, 3}.
QList<TWPMisspelling> WPSpellWords(const QString &text)
{
    QList<TWPMisspelling> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = 0;
    for (int end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const bool word = std::any_of(text.cbegin() + start, text.cbegin() + end, [](QChar c) { return c.isLetter(); });
        if (word)
            words.append({start, end - start});
        start = end;
    }
    return words;
}

TWPSpellAsYouGo::TWPSpellAsYouGo(TWPCustomRtfEdit *edit, TWPSpellController *controller)
    : QObject(edit), m_edit(edit), m_controller(controller)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, qn::guarded(this, &TWPSpellAsYouGo::pauseOver));
    connect(controller, &TWPSpellController::Changed, this, qn::guarded([this] {
        forgetAll();
        m_edit->viewport()->update();
    }));
}

void TWPSpellAsYouGo::watch(QTextDocument *doc)
{
    // Without this, edits in the former document would still reset the state kept for the new one.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    forgetAll();
    if (doc)
        connect(doc, &QTextDocument::contentsChange, this, qn::guarded(this, &TWPSpellAsYouGo::contentsChange));
}

void TWPSpellAsYouGo::forgetAll()
{
    m_entries.clear();
}

void TWPSpellAsYouGo::contentsChange(int, int charsRemoved, int charsAdded)
{
    if (charsRemoved == 0 && charsAdded == 0)
        return;
    // Typing goes on: the check waits for the next pause.
    m_checkDue = false;
    // Restarts a running timer, so the pause counts from the latest edit.
    m_pause.start();
    // Paragraphs that are gone leave their entries behind; drop them now and then.
    if (m_doc && m_entries.size() > 2 * m_doc->blockCount() + 64) {
        // With 10 paragraphs the clean-up starts above 2 * 10 + 64 = 84 entries, which keeps this
        // full walk rare.
        QSet<int> live;
        for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
            live.insert(b.fragmentIndex());
        m_entries.removeIf([&](const auto &it) { return !live.contains(it.key()); });
    }
}

void TWPSpellAsYouGo::pauseOver()
{
    // Stays set until the next edit, so all changed paragraphs painted meanwhile are checked, not
    // just the first.
    m_checkDue = true;
    m_edit->viewport()->update();
}

QList<TWPMisspelling> TWPSpellAsYouGo::check(const QString &text)
{
    ++m_checked;
    QList<TWPMisspelling> marks;
    if (!m_controller)
        return marks;
    for (const TWPMisspelling &w : WPSpellWords(text))
        if (!m_controller->IsWordCorrect(text.mid(w.Start, w.Length)))
            marks.append(w);
    return marks;
}

QList<TWPMisspelling> TWPSpellAsYouGo::misspellings(const QTextBlock &block)
{
    if (block.document() != m_doc)
        watch(const_cast<QTextDocument *>(block.document()));
    const QString text = block.text();
    auto it = m_entries.find(block.fragmentIndex());
    if (it != m_entries.end() && it->Text == text)
        return it->Marks;
    // A paragraph not seen before (it came into view or was made) is checked at once; one
    // that changed waits until typing pauses.
    if (it == m_entries.end() || m_checkDue) {
        Entry entry{text, check(text)};
        m_entries.insert(block.fragmentIndex(), entry);
        return entry.Marks;
    }
    // Makes sure a repaint follows that replaces these provisional marks.
    if (!m_pause.isActive())
        m_pause.start();
    // Meanwhile the marks before the change keep their place, those after it move with the
    // text; marks in the changed part are left off.
    const QString &old = it->Text;
    // Example: "teh cat foo wrnog" becomes "teh cats foo wrnog". The prefix is 7, the suffix 10,
    // oldTail 7 and shift 1, so the mark {0, 3} stays and {12, 5} moves to {13, 5}.
    const int common = int(std::min(old.size(), text.size()));
    int prefix = 0;
    while (prefix < common && old.at(prefix) == text.at(prefix))
        ++prefix;
    int suffix = 0;
    // Limited to what the prefix left over, so that repeated letters are not counted in both.
    while (suffix < common - prefix && old.at(old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
        ++suffix;
    const int oldTail = int(old.size()) - suffix;
    const int shift = int(text.size() - old.size());
    QList<TWPMisspelling> marks;
    for (const TWPMisspelling &m : std::as_const(it->Marks)) {
        // Strict comparison: a word that touches the change may have become another word, so its
        // mark is dropped.
        if (m.Start + m.Length < prefix)
            marks.append(m);
        else if (m.Start > oldTail)
            marks.append({m.Start + shift, m.Length});
    }
    return marks;
}
