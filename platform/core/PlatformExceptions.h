#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every error the system raises: an English message for the user.
class QnException : public std::exception
{
public:
    explicit QnException(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An index outside a list: "List index out of bounds (%d)".
class EListError : public QnException
{
public:
    explicit EListError(qsizetype index);
};

// A published property looked up by a name the class does not have.
class EPropertyError : public QnException
{
public:
    explicit EPropertyError(const QString &propertyName);
};

// A value that cannot be converted, or an object that cannot be assigned to another.
class EConvertError : public QnException
{
public:
    using QnException::QnException;

    // "Cannot assign a %s to a %s"; a missing source is named "nil".
    static EConvertError assignError(const char *sourceClass, const char *targetClass);
};

// A stream that stored fewer bytes than it was given.
class EWriteError : public QnException
{
public:
    EWriteError();
};

// The silent abort: ends a request that the user called off (a cancelled save dialog, say).
// The default exception handler shows nothing for it.
class EAbort : public QnException
{
public:
    EAbort();
};
