/*
 * Builds the message texts of the exception classes; the derived constructors pass a finished
 * English text to the base.
 */
#include "PlatformExceptions.h"

// m_utf8 is made from the member, since the parameter has been moved from by then; what() points
// into it, so its text lives only as long as the exception.
QnException::QnException(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EListError::EListError(qsizetype index) : QnException(QStringLiteral("List index out of bounds (%1)").arg(index)) {}

EPropertyError::EPropertyError(const QString &propertyName)
    : QnException(QStringLiteral("Property %1 does not exist").arg(propertyName))
{
}

EConvertError EConvertError::assignError(const char *sourceClass, const char *targetClass)
{
    return EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                             .arg(QLatin1String(sourceClass ? sourceClass : "nil"), QLatin1String(targetClass)));
}

EWriteError::EWriteError() : QnException(QStringLiteral("Stream write error")) {}

EAbort::EAbort() : QnException(QStringLiteral("Operation aborted")) {}
