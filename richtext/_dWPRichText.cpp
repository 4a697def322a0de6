/*
 * Puts a step of its own between the base control's load and the outside world: the base
 * after-load event runs the tab replacement first and only then the caller's handler.
 */
#include "_dWPRichText.h"

#include <QTextCursor>
#include <QTextDocument>

TdWPRichText::TdWPRichText(QWidget *AOwner) : TWPRichText(AOwner)
{
    // The class name is needed here, since the plain name would reach this class's own event,
    // which hides the base one.
    TWPRichText::AfterLoadText = [this](QObject *Sender) { DoAfterLoadText(Sender); };
}

bool TdWPRichText::LoadFromFile(const QString &FileName, bool WithClear, const QString &FormatName)
{
    const bool result = TWPRichText::LoadFromFile(FileName, WithClear, FormatName);
    // Runs after a failed load too; the caller still gets the base's result.
    ReformatAll(false, false);
    return result;
}

bool TdWPRichText::LoadFromStream(QIODevice *Stream, const QString &FormatName, bool WithClear)
{
    const bool result = TWPRichText::LoadFromStream(Stream, FormatName, WithClear);
    ReformatAll(false, false);
    return result;
}

bool TdWPRichText::SaveToFile(const QString &FileName, bool SelectionOnly, const QString &FormatName)
{
    return TWPRichText::SaveToFile(FileName, SelectionOnly, FormatName);
}

bool TdWPRichText::SaveToStream(QIODevice *Stream, const QString &FormatName)
{
    if (Modified())
        ReformatAll(false, false);
    return TWPRichText::SaveToStream(Stream, FormatName);
}

void TdWPRichText::DoAfterLoadText(QObject *)
{
    if (!WantTabs()) {
        // Every tab of the whole text becomes one blank, in the tab's own character format.
        QTextDocument *doc = document();
        QTextCursor found = doc->find(QStringLiteral("\t"), 0);
        while (!found.isNull()) {
            const QTextCharFormat format = found.charFormat();
            found.insertText(QStringLiteral(" "), format);
            // The search goes on behind the blank: in "a\tb" the match ends at 2, the blank too,
            // so it resumes at 2.
            found = doc->find(QStringLiteral("\t"), found.position());
        }
    }
    if (AfterLoadText)
        AfterLoadText(this);
}
