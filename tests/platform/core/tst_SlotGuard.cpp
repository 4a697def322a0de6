/*
 * Checks that an exception thrown in a slot stops there and is shown in a message box, instead of
 * passing into Qt. One test sends errors through an action, a button, a queued call and a timer,
 * and a helper collects the boxes and closes them. The other checks that the wrapper hands the
 * signal's arguments to the slot.
 */
#include "SlotGuard.h"

#include "ActionList.h"
#include "PlatformExceptions.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// Collects the error boxes that show while `run` runs (and the events it posts are handled).
QStringList errorBoxesOf(const std::function<void()> &run)
{
    QStringList shown;
    // A modal box blocks run() in an event loop of its own. The timer keeps firing in that loop,
    // so it can read the box and click its first button, which lets run() go on.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->buttons().constFirst()->click();
        }
    });
    watch.start(5);
    run();
    // Queued calls run, and a box they show is answered.
    QTest::qWait(50);
    return shown;
}

class Form : public QWidget
{
public:
    // Takes the bool of clicked() and throws a fixed text.
    void fail(bool checked)
    {
        received = checked;
        throw QnException(QStringLiteral("Button failed"));
    }
    bool received = false;
};

} // namespace

class tst_SlotGuard : public QObject
{
    Q_OBJECT

private slots:
    void errorsStopAtTheSlot_data();
    void errorsStopAtTheSlot();
    void argumentsReachTheSlot();
};

void tst_SlotGuard::errorsStopAtTheSlot_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("error"); // "abort": the silent abort
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("action") << "action"
                            << "Action failed" << QStringList{"Action failed."};
    // The error column is empty because this road throws from Form::fail, which has its own text.
    QTest::newRow("button") << "button"
                            << "" << QStringList{"Button failed."};
    QTest::newRow("queued call") << "queued"
                                 << "Queued call failed" << QStringList{"Queued call failed."};
    QTest::newRow("timer") << "timer"
                           << "Timer failed" << QStringList{"Timer failed."};
    // A std::exception must be shown just like a platform exception, including the added full
    // stop.
    QTest::newRow("other exception") << "queued"
                                     << "std" << QStringList{"Not a platform error."};
    // EAbort ends the slot without a box, so the expected list is empty.
    QTest::newRow("silent abort: action") << "action"
                                          << "abort" << QStringList{};
    QTest::newRow("silent abort: queued call") << "queued"
                                               << "abort" << QStringList{};
}

// An error raised by a slot that Qt calls stops at the slot, is shown by the default exception
// handler, and the program goes on: the same road works again afterwards.
void tst_SlotGuard::errorsStopAtTheSlot()
{
    QFETCH(QString, road);
    QFETCH(QString, error);
    QFETCH(QStringList, shown);

    auto raise = [error] {
        if (error == QLatin1String("abort"))
            throw EAbort();
        if (error == QLatin1String("std"))
            throw std::runtime_error("Not a platform error");
        throw QnException(error);
    };
    TActionList list;
    TAction action(&list);
    // No qn::guarded here, unlike the button and the timer: the action itself has to stop errors
    // from OnExecute.
    action.OnExecute = [&](QObject *) { raise(); };
    Form form;
    // Declared after its parent, so it is destroyed first and the form does not delete it a second
    // time.
    QPushButton button(&form);
    connect(&button, &QPushButton::clicked, &form, qn::guarded(&form, &Form::fail));
    QTimer timer;
    // A repeating timer would throw again and again while the helper waits, and give more than one
    // box. Each round starts it anew.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &form, qn::guarded(raise));

    // The second round uses the same objects and connections, so an error must not have broken
    // them.
    for (int round = 0; round < 2; ++round) {
        const QStringList boxes = errorBoxesOf([&] {
            if (road == QLatin1String("action"))
                action.trigger();
            else if (road == QLatin1String("button"))
                QTest::mouseClick(&button, Qt::LeftButton);
            else if (road == QLatin1String("queued"))
                qn::invokeGuarded(&form, raise);
            else
                timer.start(0);
        });
        QCOMPARE(boxes, shown);
    }
}

// The wrapper passes the signal's arguments, as many as the slot takes.
void tst_SlotGuard::argumentsReachTheSlot()
{
    QAction action;
    // A checkable action changes state with each trigger, so the signal carries true the first
    // time and false the second.
    action.setCheckable(true);
    bool checked = false;
    int calls = 0;
    connect(&action, &QAction::triggered, &action, qn::guarded([&](bool on) { checked = on; }));
    // This slot takes no argument, so the wrapper has to drop the signal's bool; the slot above
    // receives it.
    connect(&action, &QAction::triggered, &action, qn::guarded([&] { ++calls; }));
    action.trigger();
    QVERIFY(checked);
    QCOMPARE(calls, 1);
    action.trigger();
    QVERIFY(!checked);
    QCOMPARE(calls, 2);
}

QTEST_MAIN(tst_SlotGuard)
#include "tst_SlotGuard.moc"
