/*
 * Checks that MessageDialog passes its arguments to a replaceable hook if one is set, and
 * otherwise shows a real message box on the main thread or raises an error on another. The hook is
 * a global, so it is reset after each test run. The box blocks its caller, so the test answers it
 * from a timer armed beforehand.
 */
#include "QNDialogs.h"

#include <PlatformExceptions.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <thread>

class tst_QNDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and data row. The hook in the first test refers
    // to local variables by reference, so it must not stay set once that test has ended.
    void cleanup() { MessageDialogHook = nullptr; }
    void hookTakesEveryCall();
    void hookRunsOffTheMainThread();
    void offMainThreadRaises();
    void mainThreadShowsBox_data();
    void mainThreadShowsBox();
};

void tst_QNDialogs::hookTakesEveryCall()
{
    QString seenMsg;
    TMsgDlgType seenType = mtCustom;
    TMsgDlgButtons seenButtons;
    // Starts with a value different from the one expected, so the check proves that the hook wrote
    // it.
    int seenHelp = -1;
    MessageDialogHook = [&](const QString &msg, TMsgDlgType type, TMsgDlgButtons buttons, int help) {
        seenMsg = msg;
        seenType = type;
        seenButtons = buttons;
        seenHelp = help;
        return int(mrRetry);
    };
    QCOMPARE(MessageDialog(QStringLiteral("m"), mtWarning, mbYes | mbNo, 7), int(mrRetry));
    QCOMPARE(seenMsg, QStringLiteral("m"));
    QCOMPARE(seenType, mtWarning);
    QCOMPARE(seenButtons, mbYes | mbNo);
    QCOMPARE(seenHelp, 7);
}

void tst_QNDialogs::hookRunsOffTheMainThread()
{
    MessageDialogHook = [](const QString &, TMsgDlgType, TMsgDlgButtons, int) { return int(mrOk); };
    int result = -1;
    std::thread worker([&] { result = MessageDialog(QStringLiteral("x"), mtError, mbOK, 0); });
    // Join before reading result: the worker writes it without a lock.
    worker.join();
    QCOMPARE(result, int(mrOk));
}

void tst_QNDialogs::offMainThreadRaises()
{
    QString message;
    std::thread worker([&] {
        // The exception must be caught inside the thread, because one that escapes a std::thread
        // function ends the program.
        try {
            MessageDialog(QStringLiteral("Hello"), mtError, mbOK, 0);
        } catch (const QnException &error) {
            message = error.message();
        }
    });
    worker.join();
    QCOMPARE(message, QStringLiteral("Can call MessageDialog only in MainThread!\r\nHello"));
}

void tst_QNDialogs::mainThreadShowsBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("caption");

    QTest::newRow("OK") << int(mbOK) << "OK" << int(mrOk) << "Error";
    // The ampersand marks the shortcut letter and is part of the button text, so it must be in the
    // string that is compared.
    QTest::newRow("Yes") << int(mbYes | mbNo) << "&Yes" << int(mrYes) << "Error";
    QTest::newRow("No") << int(mbYes | mbNo) << "&No" << int(mrNo) << "Error";
    QTest::newRow("Escape answers Cancel") << int(mbOK | mbCancel) << "<escape>" << int(mrCancel) << "Error";
}

void tst_QNDialogs::mainThreadShowsBox()
{
    QFETCH(int, buttons);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(QString, caption);

    QString seenText, seenCaption;
    // Armed before the call because MessageDialog does not return until the box closes. The timer
    // fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failure here leaves just the lambda, so a box that is not the active modal widget
        // would stay open.
        QVERIFY(box);
        seenText = box->text();
        seenCaption = box->windowTitle();
        if (press == QLatin1String("<escape>")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });
    QCOMPARE(MessageDialog(QStringLiteral("Text"), mtError, TMsgDlgButtons(buttons), 0), result);
    QCOMPARE(seenText, QStringLiteral("Text"));
    QCOMPARE(seenCaption, caption);
}

QTEST_MAIN(tst_QNDialogs)
#include "tst_QNDialogs.moc"
