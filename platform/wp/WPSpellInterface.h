#pragma once

#include <QList>

class QTextBlock;
class TWPCustomRtfEdit;

// What StartSpellCheck asks of the spell checker ("Thesuarus" is spelled so).
enum TWPStartSpellCheckMode
{
    wpStartSpellCheck,
    wpStartSpellAsYouGo,
    wpStopSpellAsYouGo,
    wpStartThesuarus,
    wpShowSpellCheckSetup,
};

// A misspelt word of a paragraph: where it starts inside the paragraph and how long it is.
struct TWPMisspelling
{
    int Start = 0;
    int Length = 0;
    bool operator==(const TWPMisspelling &) const = default;
};

// The spell checker as the editor sees it. The spell library installs one; without it the
// editor marks nothing and its spelling commands do nothing.
class TWPSpellInterface
{
public:
    virtual ~TWPSpellInterface() = default;

    // Opens a spelling dialog on the editor, or starts or stops spell-as-you-go for it.
    virtual void StartSpellCheck(TWPCustomRtfEdit *edit, TWPStartSpellCheckMode mode) = 0;
    // The words of a paragraph to be marked as misspelt while the paragraph is painted. Asked
    // only for paragraphs on screen; the answer may lag behind the text while the user types.
    virtual QList<TWPMisspelling> Misspellings(TWPCustomRtfEdit *edit, const QTextBlock &block) = 0;

    static TWPSpellInterface *Installed();
    // Installs the spell checker (nullptr: none). The caller keeps it alive while installed.
    static void Install(TWPSpellInterface *spell);
};
