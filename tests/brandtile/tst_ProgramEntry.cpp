/*
 * Runs the program's main form through RunMainForm(), which blocks in the event loop until the
 * form is closed. A zero timer set beforehand fires inside that loop, notes what Form1 shows and
 * closes it, so the checks after the call see the state left behind.
 */
#include "_OEMBrandTileCreatorMain.h"
#include "_ProgramEntry.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <qnbuildconfig.h>

class tst_ProgramEntry : public QObject
{
    Q_OBJECT

private slots:
    void mainFormRunsAndClosesCleanly();
};

void tst_ProgramEntry::mainFormRunsAndClosesCleanly()
{
    QPointer<TForm1> seen;
    bool wasVisible = false;
    QString caption;
    QString name;
    QString className;

    // Inspect the dialog once the loop runs, then close it as the user would.
    QTimer::singleShot(0, [&] {
        seen = Form1;
        QVERIFY(Form1);
        wasVisible = Form1->isVisible();
        caption = Form1->windowTitle();
        name = Form1->objectName();
        className = QString::fromLatin1(Form1->metaObject()->className());
        Form1->close();
    });

    QCOMPARE(RunMainForm(), 0);
    QVERIFY(wasVisible);
    QCOMPARE(className, QStringLiteral("TForm1"));
    QCOMPARE(name, QStringLiteral("Form1"));
    QCOMPARE(caption, QStringLiteral(QN_DISPLAY_NAME " - OEM Brand-Tile Creator"));
    QVERIFY(Form1 == nullptr);
    // QPointer turns null when its object is destroyed, so the form was really deleted.
    QVERIFY(seen.isNull());
}

QTEST_MAIN(tst_ProgramEntry)
#include "tst_ProgramEntry.moc"
