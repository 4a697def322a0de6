/*
 * Builds the messages of the file exceptions: the format takes the full, cleaned path, and the
 * reason follows after a space when there is one.
 */
#include "FileErrors.h"

#include <QDir>
#include <QFileInfo>

QString FullFileName(const QString &fileName)
{
    if (fileName.isEmpty())
        return fileName;
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

static QString withReason(const QString &format, const QString &fileName, const QString &reason)
{
    // The reason is appended after arg has run, so a "%1" inside it stays as it is.
    QString text = format.arg(FullFileName(fileName));
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text;
}

EFOpenError::EFOpenError(const QString &fileName, const QString &reason)
    : QnException(withReason(QStringLiteral("Cannot open file \"%1\"."), fileName, reason))
{
}

EReadError::EReadError(const QString &fileName, const QString &reason)
    : QnException(withReason(QStringLiteral("Cannot read file \"%1\"."), fileName, reason))
{
}

EFCreateError::EFCreateError(const QString &fileName, const QString &reason)
    : QnException(withReason(QStringLiteral("Cannot create file \"%1\"."), fileName, reason))
{
}
