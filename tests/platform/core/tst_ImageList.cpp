/*
 * Checks that an image list notes a file by its path and reads it when the picture is first
 * needed, then keeps what it read. The tests overwrite the file between steps and look at a pixel
 * to tell which version was used. They also cover a file that cannot be read and the comparison of
 * lists filled in different ways.
 */
#include "ImageList.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace qn;

namespace {

void writeImage(const QString &path, const QColor &color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class tst_ImageList : public QObject
{
    Q_OBJECT

private slots:
    void fileIsReadWhenFirstNeeded_data();
    void fileIsReadWhenFirstNeeded();
    void unreadableFileGivesTransparentImage();
    void filesAndImagesCompareByContent();
};

// Each row is one way of needing the picture; all three must cause the file to be read.
void tst_ImageList::fileIsReadWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("read") << "image";
    QTest::newRow("as icon") << "icon";
    QTest::newRow("drawn") << "draw";
}

void tst_ImageList::fileIsReadWhenFirstNeeded()
{
    QFETCH(QString, use);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    // The file is red when added, blue at the first use and green later. Red would mean it was
    // read too early, green that it was read twice.
    writeImage(path, Qt::red);
    ImageList list(16, 16);
    QSignalSpy changes(&list, &ImageList::changed);
    QCOMPARE(list.addFile(path), 0);
    QCOMPARE(list.count(), 1);
    QCOMPARE(changes.count(), 1);
    QVERIFY(!list.isDecoded(0));

    // What the file holds when the picture is first needed is what the list shows, from
    // then on.
    writeImage(path, Qt::blue);
    // The file is 8 by 8 and the list 16 by 16, so the picture must also reach pixel (8, 8) of the
    // larger cell.
    const auto colourAtCentre = [&]() -> QColor {
        if (use == QLatin1String("image"))
            return list.image(0).pixelColor(8, 8);
        if (use == QLatin1String("icon"))
            return list.icon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
        QImage target(16, 16, QImage::Format_ARGB32);
        // On white, a draw that paints nothing cannot pass for blue.
        target.fill(Qt::white);
        QPainter painter(&target);
        list.draw(painter, QPoint(0, 0), 0);
        painter.end();
        return target.pixelColor(8, 8);
    };
    QCOMPARE(colourAtCentre(), QColor(Qt::blue));
    QVERIFY(list.isDecoded(0));
    QCOMPARE(list.image(0).size(), QSize(16, 16));
    writeImage(path, Qt::green);
    QCOMPARE(colourAtCentre(), QColor(Qt::blue));
    // The one notice came from addFile; reading the file later is not a change of the list.
    QCOMPARE(changes.count(), 1);
}

void tst_ImageList::unreadableFileGivesTransparentImage()
{
    ImageList list(24, 24);
    list.addFile(QStringLiteral(":/no/such/picture.png"));
    // Announced after addFile and before the first use, because the warning belongs to the
    // reading. The test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Image :/no/such/picture.png cannot be read");
    const QImage image = list.image(0);
    QCOMPARE(image.size(), QSize(24, 24));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(23, 23)), 0);
    // A failed read counts as done, and a transparent image of the list's size stands in for the
    // picture. Index 1 is past the end and gives a null image instead.
    QVERIFY(list.isDecoded(0));
    QVERIFY(!list.isDecoded(1));
    QVERIFY(list.image(1).isNull());
}

void tst_ImageList::filesAndImagesCompareByContent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    writeImage(path, Qt::blue);
    ImageList fromFile(16, 16);
    fromFile.addFile(path);
    ImageList fromImage(16, 16);
    fromImage.add(QImage(path));
    QVERIFY(fromFile.sameContent(fromImage));
    fromImage.deleteImage(0);
    QVERIFY(!fromFile.sameContent(fromImage));
}

QTEST_MAIN(tst_ImageList)
#include "tst_ImageList.moc"
