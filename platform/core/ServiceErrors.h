// Exceptions raised by the framework services; each carries an English message.
#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace qn {

class ServiceError : public std::runtime_error
{
public:
    explicit ServiceError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A text that cannot be read as the asked kind of value.
class ConvertError : public ServiceError
{
public:
    using ServiceError::ServiceError;
};

// A conversion that the value does not support at all.
class AssertionFailed : public ServiceError
{
public:
    using ServiceError::ServiceError;
};

// A size or count outside what the value or buffer holds.
class RangeError : public ServiceError
{
public:
    using ServiceError::ServiceError;
};

// An object that is not of the class the caller needs.
class InvalidCast : public ServiceError
{
public:
    InvalidCast() : ServiceError(QStringLiteral("Invalid class typecast")) {}
};

// An index outside a list.
class ListIndexError : public ServiceError
{
public:
    explicit ListIndexError(qsizetype index) : ServiceError(QStringLiteral("List index out of bounds (%1)").arg(index))
    {
    }
};

// Runs `f` where no exception may pass (destructors): a failure is reported as a warning
// naming `what` and goes no further.
template <class F> void reportFailure(const char *what, F f) noexcept
{
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}

} // namespace qn
