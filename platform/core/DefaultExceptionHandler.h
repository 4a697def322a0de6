#pragma once

#include <QApplication>

#include <exception>

// The application's last line against errors: an exception that no handler
// caught ends the request that raised it, and its message is shown in an
// error box titled with the application's title. The program goes on.

// The text shown for an exception: its message with "." appended when the
// last character sorts after "." (so "Done!" and "Done." stay as they are).
QString ExceptionDisplayText(const std::exception &error);

// Shows the error box for the exception in flight; call it from a catch block. The silent
// abort (EAbort) shows nothing.
void HandleException();

// For code that Qt calls in the middle of its own work (painting, committing an
// edit): shows the error box for the exception in flight once control is back
// in the event loop.
void HandleExceptionLater();

// Shows the error box for a given exception.
void ShowException(const std::exception &error);

// The application object: events whose handlers throw reach HandleException.
class QnApplication : public QApplication
{
    Q_OBJECT

public:
    QnApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
