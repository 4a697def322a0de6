/*
 * Helpers that trim or add a trailing delimiter and load a whole text file into a string, choosing
 * the decoder from the caller's encoding or the file's leading bytes.
 */
#include "_QNFileRoutines.h"

#include <FileErrors.h>
#include <TextEncoding.h>

#include <QFile>

#include <limits>

QString ExcludeTrailingDelimiter(const QString &S, const QString &ADelimiter)
{
    if (!S.isEmpty() && ADelimiter.size() == 1 && S.back() == ADelimiter.front())
        return S.left(S.size() - 1);
    return S;
}

QString IncludeTrailingDelimiter(const QString &S, const QString &ADelimiter)
{
    // Removing one delimiter first avoids doubling it: with "/", both "a" and "a/" give "a/".
    return ExcludeTrailingDelimiter(S, ADelimiter) + ADelimiter;
}

QString LoadTextFile(const QString &AFileName, const TEncoding *AEncoding)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(AFileName, file.errorString());
    if (file.size() > std::numeric_limits<qint32>::max())
        throw EFOpenError(AFileName, QStringLiteral("File too large"));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the error state is what tells a failed read
    // from an empty or short file.
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(AFileName, file.errorString());
    file.close();

    if (AEncoding)
        return AEncoding->GetString(bytes);
    for (const TEncoding *candidate :
        {TEncoding::UTF8Encoding(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
        const QByteArray mark = candidate->GetPreamble();
        if (bytes.startsWith(mark))
            return candidate->GetString(QByteArrayView(bytes).sliced(mark.size()));
    }
    // Reached for an empty file too.
    return TEncoding::ANSI()->GetString(bytes);
}
