#include "WPRichText.h"
#include "WPRuler.h"

#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

class tst_WPRuler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsMarginsAndZoom();
    void dragsIndentsUndoably_data();
    void dragsIndentsUndoably();
    void tabStops();

private:
    QWidget *form = nullptr;
    TWPRichText *edit = nullptr;
    TWPRuler *ruler = nullptr;
    TWPVertRuler *vert = nullptr;
};

void tst_WPRuler::init()
{
    form = new QWidget;
    form->resize(900, 700);
    auto *grid = new QGridLayout(form);
    grid->setSpacing(0);
    ruler = new TWPRuler(form);
    vert = new TWPVertRuler(form);
    edit = new TWPRichText(form);
    grid->addWidget(ruler, 0, 1);
    grid->addWidget(vert, 1, 0);
    grid->addWidget(edit, 1, 1);
    TWPPageHeader header = edit->Header();
    header.LeftMargin = 1882;
    header.RightMargin = 1882;
    edit->SetHeader(header);
    edit->SetWordWrap(false);
    edit->SetZoomMode(WPZoom::PageLayout);
    QTextCursor(edit->document()).insertText(QStringLiteral("Erster Absatz\nZweiter Absatz"));
    edit->SetCPPosition(0);
    ruler->SetRtfEdit(edit);
    vert->SetRtfEdit(edit);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void tst_WPRuler::cleanup()
{
    delete form;
}

void tst_WPRuler::followsMarginsAndZoom()
{
    const qreal ppt = edit->PixelsPerTwip();
    const qreal textWidth = ruler->TextRightX() - ruler->TextLeftX();
    QVERIFY(std::abs(textWidth - (11906 - 2 * 1882) * ppt) <= 3);
    QVERIFY(std::abs(vert->TextTopY() - vert->PaperTopY() - 1440 * ppt) <= 2);
    QCOMPARE(ruler->MarkerX(TWPRuler::mkLeftIndent), ruler->TextLeftX());
    QCOMPARE(ruler->MarkerX(TWPRuler::mkRightIndent), ruler->TextRightX());

    edit->SetZooming(200);
    QTRY_VERIFY2(std::abs(ruler->TextRightX() - ruler->TextLeftX() - 2 * (11906 - 2 * 1882) * ppt) <= 3,
        qPrintable(QString::number(ruler->TextRightX() - ruler->TextLeftX())));
}

void tst_WPRuler::dragsIndentsUndoably_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("dx"); // pixels to the right
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("indent");
    QTest::addColumn<qreal>("right");

    // Positions in layout pixels at zoom 100 %, where a ruler pixel is one layout pixel
    // times the screen scale; the test uses the control's own scale.
    QTest::newRow("first line") << int(TWPRuler::mkFirstIndent) << 40 << 0.0 << 40.0 << 0.0;
    QTest::newRow("left keeps the first line") << int(TWPRuler::mkLeftIndent) << 30 << 30.0 << -30.0 << 0.0;
    QTest::newRow("right") << int(TWPRuler::mkRightIndent) << -50 << 0.0 << 0.0 << 50.0;
}

void tst_WPRuler::dragsIndentsUndoably()
{
    QFETCH(int, marker);
    QFETCH(int, dx);
    QFETCH(qreal, left);
    QFETCH(qreal, indent);
    QFETCH(qreal, right);

    const auto kind = TWPRuler::TMarker(marker);
    const int x = ruler->MarkerX(kind);
    const int y = kind == TWPRuler::mkFirstIndent ? 3 : ruler->height() - 12;
    const qreal scale = edit->transform().m11();
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::mouseMove(ruler, QPoint(x + qRound(dx * scale), y));
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x + qRound(dx * scale), y));

    const QTextBlockFormat format = edit->document()->begin().blockFormat();
    QVERIFY2(std::abs(format.leftMargin() - left) < 1.5, qPrintable(QString::number(format.leftMargin())));
    QVERIFY2(std::abs(format.textIndent() - indent) < 1.5, qPrintable(QString::number(format.textIndent())));
    QVERIFY2(std::abs(format.rightMargin() - right) < 1.5, qPrintable(QString::number(format.rightMargin())));
    QVERIFY(edit->Modified());
    // The second paragraph keeps its format; one undo takes the change back.
    QCOMPARE(edit->document()->begin().next().blockFormat().leftMargin(), 0.0);
    edit->document()->undo();
    QCOMPARE(edit->document()->begin().blockFormat().leftMargin(), 0.0);
    QCOMPARE(edit->document()->begin().blockFormat().textIndent(), 0.0);
    QCOMPARE(edit->document()->begin().blockFormat().rightMargin(), 0.0);
}

void tst_WPRuler::tabStops()
{
    // The selector switches the kind; a click on the ruler sets a stop of that kind.
    QCOMPARE(ruler->TabKind(), QTextOption::LeftTab);
    QTest::mouseClick(ruler, Qt::LeftButton, Qt::NoModifier, ruler->TabSelectorRect().center());
    QCOMPARE(ruler->TabKind(), QTextOption::CenterTab);
    const int at = ruler->TextLeftX() + 100;
    QTest::mouseClick(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(at, ruler->height() - 6));
    auto tabs = edit->document()->begin().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs.first().type, QTextOption::CenterTab);
    QCOMPARE(ruler->MarkerX(TWPRuler::mkTab, 0), at);
    // Dragged off the ruler, the stop goes.
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(at, ruler->height() - 6));
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(at, ruler->height() + 40));
    QVERIFY(edit->document()->begin().blockFormat().tabPositions().isEmpty());
}

QTEST_MAIN(tst_WPRuler)
#include "tst_WPRuler.moc"
