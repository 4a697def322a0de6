/*
 * Checks how an exception becomes the text the user sees, and that an exception thrown in an event
 * handler ends in a message box instead of ending the program. The first tests compare texts
 * directly; the last one sends a real event to an object that throws and answers the modal box
 * from a timer.
 */
#include "DefaultExceptionHandler.h"

#include "FileErrors.h"
#include "PlatformExceptions.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

class tst_DefaultExceptionHandler : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void fileErrorsCarryFullPathAndReason();
    void eventHandlerErrorIsShownAndProgramGoesOn();
};

void tst_DefaultExceptionHandler::displayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full"
                            << "Disk full.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    // The rows fit a rule that adds a full stop when the last character sorts after it: ")" is
    // 0x29 and "!" is 0x21, both below "." at 0x2E, while "5" is 0x35 and gets one.
    QTest::newRow("closing bracket sorts before the full stop") << "Index (3)"
                                                                << "Index (3)";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_DefaultExceptionHandler::displayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionDisplayText(QnException(message)), shown);
    QCOMPARE(ExceptionDisplayText(std::runtime_error(message.toStdString())), shown);
}

void tst_DefaultExceptionHandler::fileErrorsCarryFullPathAndReason()
{
    // The errors are given the bare name "a.rtf", so the current directory decides the full path
    // in the message. The change holds for the whole process and is not undone.
    QDir::setCurrent(QDir::tempPath());
    const QString full = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/a.rtf"));
    QCOMPARE(EFOpenError(QStringLiteral("a.rtf"), QStringLiteral("Permission denied")).message(),
        QStringLiteral("Cannot open file \"%1\". Permission denied").arg(full));
    QCOMPARE(EFCreateError(QStringLiteral("a.rtf"), QStringLiteral("No space left on device")).message(),
        QStringLiteral("Cannot create file \"%1\". No space left on device").arg(full));
}

class Thrower : public QObject
{
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw EListError(7);
        return QObject::event(e);
    }
};

void tst_DefaultExceptionHandler::eventHandlerErrorIsShownAndProgramGoesOn()
{
    QCoreApplication::setApplicationName(QStringLiteral("brandtool"));
    QString text, title;
    // The box runs its own event loop inside sendEvent below, so the answer must be queued
    // beforehand. The timer fires in that loop, reads the box and clicks its first button; without
    // the click sendEvent would not return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        box->buttons().constFirst()->click();
    });
    Thrower thrower;
    QEvent event(QEvent::User);
    // The call returns normally, with false for an event that was not handled. The text ends in
    // ")" and so gets no full stop.
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    QCOMPARE(text, QStringLiteral("List index out of bounds (7)"));
    QCOMPARE(title, QStringLiteral("brandtool"));
}

int main(int argc, char **argv)
{
    // QTEST_MAIN would create a plain QApplication, which does not catch exceptions from event
    // handlers; the last test needs them caught.
    QnApplication app(argc, argv);
    tst_DefaultExceptionHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DefaultExceptionHandler.moc"
