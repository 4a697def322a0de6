/*
 * Opens the adapter's popup with a bar menu linked, never linked, and linked but deleted before
 * the call. One shared list records the adapter's event and the bar menu's, which proves their
 * order and that the event comes even without a bar menu.
 */
#include "_DXPopUpToPopUpMenu.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class tst__DXPopUpToPopUpMenu : public QObject
{
    Q_OBJECT

private slots:
    void popup_data();
    void popup();
};

void tst__DXPopUpToPopUpMenu::popup_data()
{
    QTest::addColumn<QString>("barMenu"); // "set", "none" or "freed"

    QTest::newRow("with a bar menu") << "set";
    QTest::newRow("without a bar menu") << "none";
    QTest::newRow("bar menu freed") << "freed";
}

void tst__DXPopUpToPopUpMenu::popup()
{
    QFETCH(QString, barMenu);

    QWidget owner;
    TBarManager manager(&owner);
    auto *bar = new TBarPopupMenu(&manager, "dxBarPopupMenuObjects");
    bar->AddItem(manager.AddButton("cut", "Cut"));
    auto *adapter = new TDXPopUpToPopUpMenu(&owner);
    if (barMenu != "none")
        adapter->SetBarPopupMenu(bar);
    // Turns null when the bar menu is deleted, so the connect below is skipped in that case.
    QPointer<TBarPopupMenu> watched = bar;
    if (barMenu == "freed") {
        delete bar;
        QVERIFY(!adapter->BarPopupMenu());
    }

    // The popup event comes first, while the bar menu has not opened yet.
    QStringList order;
    adapter->OnPopup = [&](QObject *Sender) {
        QCOMPARE(Sender, adapter);
        order << "OnPopup";
    };
    if (watched)
        connect(watched, &TBarPopupMenu::OnPopup, this, [&] { order << "bar"; });

    adapter->Popup(30, 40);

    if (barMenu == "set") {
        QCOMPARE(order, (QStringList{"OnPopup", "bar"}));
        QCOMPARE(bar->PopupPoint(), QPoint(30, 40));
        QVERIFY(bar->Menu()->isVisible());
        bar->Menu()->hide();
    } else {
        QCOMPARE(order, QStringList{"OnPopup"});
    }
    // The plain menu never shows itself.
    QVERIFY(!adapter->shownMenu());
    // The point went to the bar menu alone; the adapter's own stays at its default (0, 0).
    QCOMPARE(adapter->PopupPoint(), QPoint());
}

QTEST_MAIN(tst__DXPopUpToPopUpMenu)
#include "tst__DXPopUpToPopUpMenu.moc"
