#include "_dWPRichText.h"

#include "PlatformExceptions.h"
#include "WPDocument.h"

#include <QTextCursor>
#include <QTextDocument>

TdWPRichText::TdWPRichText(QWidget *AOwner)
    : TWPRichText(AOwner)
{
    TWPRichText::AfterLoadText = [this](QObject *Sender) { DoAfterLoadText(Sender); };
}

bool TdWPRichText::LoadFromFile(const QString &FileName, bool WithClear, const QString &FormatName)
{
    const bool result = TWPRichText::LoadFromFile(FileName, WithClear, FormatName);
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
    try {
        return TWPRichText::SaveToFile(FileName, SelectionOnly, FormatName);
    } catch (const EWriteError &) {
        // The writer stopped because a save handler failed: its error says why.
        if (const std::exception_ptr failure = RTFData()->saveFailure())
            std::rethrow_exception(failure);
        throw;
    }
}

bool TdWPRichText::SaveToStream(QIODevice *Stream, const QString &FormatName)
{
    if (Modified())
        ReformatAll(false, false);
    const bool saved = TWPRichText::SaveToStream(Stream, FormatName);
    if (const std::exception_ptr failure = saved ? nullptr : RTFData()->saveFailure())
        std::rethrow_exception(failure);
    return saved;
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
            found = doc->find(QStringLiteral("\t"), found.position());
        }
    }
    if (AfterLoadText)
        AfterLoadText(this);
}
