/*
 * Shows errors that escape event handlers and lets the program carry on. QnApplication::notify
 * catches what a handler throws and passes it to HandleException, which sorts it by type and opens
 * a message box.
 */
#include "DefaultExceptionHandler.h"

#include "PlatformExceptions.h"

#include <QMessageBox>

QString ExceptionDisplayText(const std::exception &error)
{
    QString text;
    if (const auto *own = dynamic_cast<const QnException *>(&error))
        text = own->message();
    else
        text = QString::fromUtf8(error.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

void ShowException(const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ExceptionDisplayText(error),
        QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ExceptionDialog"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void HandleException()
{
    try {
        // Rethrows the current exception to sort it by type; with none in flight, this ends the
        // program through std::terminate.
        throw;
    } catch (const EAbort &) {
        // called off by the user: nothing to show
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowException(QnException(QStringLiteral("Unknown error")));
    }
}

void HandleExceptionLater()
{
    // The exception_ptr keeps the exception alive after the caller's catch block has ended.
    std::exception_ptr error = std::current_exception();
    QMetaObject::invokeMethod(
        qApp,
        [error] {
        // Thrown again so that it is in flight when HandleException rethrows it.
        try {
            std::rethrow_exception(error);
        } catch (...) {
            HandleException();
        }
        },
        Qt::QueuedConnection);
}

QnApplication::QnApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QnApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        // The event counts as not handled.
        return false;
    }
}
