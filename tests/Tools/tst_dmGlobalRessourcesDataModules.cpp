/*
 * Checks the three shared icon lists of 272 pictures each, how lazily they decode, and how
 * clearing a TCategoryColorIcons shortens an image list. Two of the tests use the one module that
 * dmGlobalRessourcesDataModules() hands out, while the decoding test builds its own. The clearing
 * test runs once per row of its data function, with images whose colour is their index, so the
 * survivors can be recognised afterwards.
 */
#include "_CategoryColorIcons.h"
#include "_dmGlobalRessourcesDataModules.h"

#include <QPainter>
#include <QtTest>

class tst_dmGlobalRessourcesDataModules : public QObject
{
    Q_OBJECT

private slots:
    void iconListsHoldTheSharedIcons();
    void iconsAreDecodedWhenFirstNeeded();
    void globalImageListIsIdentity();
    void clearingColorIcons_data();
    void clearingColorIcons();
};

void tst_dmGlobalRessourcesDataModules::iconListsHoldTheSharedIcons()
{
    TdmGlobalRessourcesDataModules *module = dmGlobalRessourcesDataModules();
    QCOMPARE(module, dmGlobalRessourcesDataModules());
    QCOMPARE(module->objectName(), QStringLiteral("dmGlobalRessourcesDataModules"));
    const QList<QPair<qn::ImageList *, int>> lists{
        {module->cxImageList32, 32}, {module->cxImageList24, 24}, {module->cxImageList16, 16}};
    for (const auto &[list, size] : lists) {
        QCOMPARE(list->count(), 272);
        QCOMPARE(list->size(), QSize(size, size));
        // Real pictures, each with transparent parts (a mask).
        const QImage first = list->image(0);
        const QImage last = list->image(271);
        // The alpha channel is a matter of format, so it alone does not prove a mask; the scan
        // below looks for a pixel with alpha above 0 and another with exactly 0.
        QVERIFY(first.hasAlphaChannel());
        bool visible = false, transparent = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                visible |= qAlpha(last.pixel(x, y)) > 0;
                transparent |= qAlpha(last.pixel(x, y)) == 0;
            }
        }
        QVERIFY(visible && transparent);
    }
    QCOMPARE(module->GetImages(iv24), module->cxImageList24);
    QCOMPARE(module->CategoryColors16->count(), 0);
    QCOMPARE(module->CategoryColorIcons16()->ImageList(), module->CategoryColors16);
}

void tst_dmGlobalRessourcesDataModules::iconsAreDecodedWhenFirstNeeded()
{
    // Creating the module at start-up decodes none of its 3 x 272 icons.
    TdmGlobalRessourcesDataModules module;
    // A module of its own is needed, because reading images 0 and 271 of the shared one has
    // already decoded them there.
    for (qn::ImageList *list : {module.cxImageList16, module.cxImageList24, module.cxImageList32}) {
        QCOMPARE(list->count(), TdmGlobalRessourcesDataModules::IconCount);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(!list->isDecoded(i));
    }
    // Reading or drawing one icon decodes that one alone.
    QVERIFY(!module.cxImageList24->image(7).isNull());
    QVERIFY(module.cxImageList24->isDecoded(7));
    // Neither the neighbour in the same list nor the same index in another size may be touched.
    QVERIFY(!module.cxImageList24->isDecoded(6));
    QVERIFY(!module.cxImageList16->isDecoded(7));
    QImage target(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; starting from full transparency lets the drawn icon
    // equal the stored one.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    module.cxImageList32->draw(painter, QPoint(0, 0), 271);
    painter.end();
    QVERIFY(module.cxImageList32->isDecoded(271));
    QCOMPARE(target, module.cxImageList32->image(271));
}

void tst_dmGlobalRessourcesDataModules::globalImageListIsIdentity()
{
    TdmGlobalRessourcesDataModules *module = dmGlobalRessourcesDataModules();
    for (qn::ImageList *list :
        {module->cxImageList16, module->cxImageList24, module->cxImageList32, module->CategoryColors16})
        QVERIFY(module->GetIsGlobalImageList(list));
    qn::ImageList copy(16, 16);
    for (int i = 0; i < module->cxImageList16->count(); ++i)
        copy.add(module->cxImageList16->image(i));
    // Equal pictures do not make the copy global: membership goes by the address of the list.
    QVERIFY(copy.sameContent(*module->cxImageList16));
    QVERIFY(!module->GetIsGlobalImageList(&copy));
    QVERIFY(!module->GetIsGlobalImageList(nullptr));
}

void tst_dmGlobalRessourcesDataModules::clearingColorIcons_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<bool>("withList");
    QTest::addColumn<int>("left");
    // Images 7, 8 and 9 go: everything from the lowest index on is expected to be removed, not
    // just the two named.
    QTest::newRow("7 and 8 of 10") << 10 << QList<int>({7, 8}) << true << 7;
    QTest::newRow("lowest first in list order") << 10 << QList<int>({8, 3}) << true << 3;
    QTest::newRow("no items") << 10 << QList<int>() << true << 10;
    QTest::newRow("no image list") << 10 << QList<int>({2}) << false << 10;
    // Index 12 lies past the end of 10 images, so the last image, 9, is the one that goes.
    QTest::newRow("beyond the last image") << 10 << QList<int>({12}) << true << 9;
    // -3 counts as 0 here, which empties the list.
    QTest::newRow("negative index") << 4 << QList<int>({-3}) << true << 0;
    QTest::newRow("empty image list") << 0 << QList<int>({5}) << true << 0;
}

void tst_dmGlobalRessourcesDataModules::clearingColorIcons()
{
    QFETCH(int, images);
    QFETCH(QList<int>, indices);
    QFETCH(bool, withList);
    QFETCH(int, left);
    // Declared before icons, so icons is destroyed first and the list outlives its user.
    qn::ImageList list(16, 16);
    for (int i = 0; i < images; ++i) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(i, 0, 0));
        list.add(image);
    }
    TCategoryColorIcons icons;
    if (withList)
        icons.SetImageList(&list);
    for (int index : indices)
        icons.Add(index);
    icons.Clear();
    QCOMPARE(icons.Count(), 0);
    QCOMPARE(list.count(), left);
    for (int i = 0; i < left; ++i)
        QCOMPARE(qRed(list.image(i).pixel(0, 0)), i); // the first ones stay, in order
}

QTEST_MAIN(tst_dmGlobalRessourcesDataModules)
#include "tst_dmGlobalRessourcesDataModules.moc"
