/*
 * Checks the menu model: a tree of items that reports its changes, is rendered into a QMenu when
 * it pops up, and passes clicks back to the items. Further tests cover radio groups, the global
 * list of popup menus with its messages, and the numeric codes of shortcuts. The image list that
 * supplies the menu pictures is tested here too, with its change links, masks and greyed drawing.
 */
#include "ImageList.h"
#include "MenuModel.h"

#include <QPainter>
#include <QtTest>

using namespace qn;

namespace {
// Records the menu messages it hears.
class RecordingPopupList : public PopupList
{
public:
    // Writes down the title the menu has at the moment of the message, so a title set later shows
    // up in later entries only.
    void WndProc(MenuMessage &message) override
    {
        log << QStringLiteral("%1 %2").arg(
            message.kind == MenuMessage::InitMenuPopup ? "init" : "uninit", message.handle->title());
    }
    QStringList log;
};
} // namespace

class tst_MenuModel : public QObject
{
    Q_OBJECT

private slots:
    void treeAndChangeNotices();
    void renderingIntoQMenu();
    void clickRunsActionElseOnClick();
    void radioItemsTurnSiblingsOff();
    void popupListKeepsLiveMenusAndHearsMessages();
    void shortCutCodes_data();
    void shortCutCodes();
    void imageList();
};

void tst_MenuModel::treeAndChangeNotices()
{
    PopupMenu menu;
    int changes = 0;
    menu.OnChange = [&](QObject *) { ++changes; };
    auto *a = new MenuItem(&menu);
    menu.Items()->add(a);
    QCOMPARE(changes, 1);
    auto *b = new MenuItem(&menu);
    a->add(b);
    QCOMPARE(b->menu(), &menu);
    QCOMPARE(b->parentItem(), a);
    b->setCaption(QStringLiteral("B"));
    b->setCaption(QStringLiteral("B")); // unchanged: no notice
    // The three notices are adding a, adding b below a, and the first setCaption. Notices from a
    // nested item reach the menu as well.
    QCOMPARE(changes, 3);
    // Both refusals keep the tree free of cycles, so a still holds just b.
    a->add(a); // refused
    b->add(a); // would hold its own parent: refused
    QCOMPARE(a->count(), 1);
    // A deleted item takes itself out of its parent, which would otherwise keep a dangling
    // pointer.
    delete b;
    QCOMPARE(a->count(), 0);
    MenuItem loose;
    loose.setCaption(QStringLiteral("free")); // no menu: nobody to tell
    QCOMPARE(loose.menu(), nullptr);
}

void tst_MenuModel::renderingIntoQMenu()
{
    ImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.add(red);
    PopupMenu menu;
    menu.setImages(&images);
    // The menu owns each new item; without a parent given, the item goes to the top level.
    auto add = [&](const QString &caption, MenuItem *parent = nullptr) {
        auto *item = new MenuItem(&menu);
        item->setCaption(caption);
        (parent ? parent : menu.Items())->add(item);
        return item;
    };
    MenuItem *open = add(QStringLiteral("&Open"));
    open->setShortCut(QKeySequence(QStringLiteral("Ctrl+O")));
    open->setHint(QStringLiteral("Opens"));
    open->setImageIndex(0);
    // A caption of "-" makes a separator.
    add(QStringLiteral("-"));
    add(QStringLiteral("Hidden"))->setVisible(false);
    MenuItem *disabled = add(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    disabled->setChecked(true);
    MenuItem *more = add(QStringLiteral("More"));
    add(QStringLiteral("Inner"), more);

    // Popup returns while the menu is still open, so its rendered actions can be examined here.
    menu.Popup(5, 5);
    QMenu *shown = menu.shownMenu();
    QVERIFY(shown);
    const QList<QAction *> actions = shown->actions();
    // Five items were added at the top level, but the hidden one is left out, so "Disabled" is
    // action 2 and "More" is action 3.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QStringLiteral("&Open"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(actions[0]->statusTip(), QStringLiteral("Opens"));
    QVERIFY(!actions[0]->icon().isNull());
    QVERIFY(actions[1]->isSeparator());
    QVERIFY(!actions[2]->isEnabled());
    // The check mark is kept even though the item is disabled.
    QVERIFY(actions[2]->isChecked());
    // An item with children becomes a submenu.
    QVERIFY(actions[3]->menu());
    QCOMPARE(actions[3]->menu()->actions().first()->text(), QStringLiteral("Inner"));
    QCOMPARE(menu.PopupPoint(), QPoint(5, 5));
    shown->hide();
}

void tst_MenuModel::clickRunsActionElseOnClick()
{
    PopupMenu menu;
    auto *item = new MenuItem(&menu);
    menu.Items()->add(item);
    QStringList log;
    item->OnClick = [&](QObject *) { log << QStringLiteral("OnClick"); };
    menu.Popup(0, 0);
    // Triggers the rendered QAction, so the click has to find its way back to the model item.
    menu.shownMenu()->actions().first()->trigger();
    QAction action;
    connect(&action, &QAction::triggered, this, [&] { log << QStringLiteral("action"); });
    // From here on Click runs the action in place of OnClick, although OnClick is still set; the
    // log would have a third entry if both ran.
    item->setAction(&action);
    item->Click();
    QCOMPARE(log, QStringList({"OnClick", "action"}));
    menu.shownMenu()->hide();
}

void tst_MenuModel::radioItemsTurnSiblingsOff()
{
    MenuItem parent;
    QList<MenuItem *> items;
    for (int i = 0; i < 3; ++i) {
        auto *item = new MenuItem(&parent);
        item->setRadioItem(true);
        // Items 0 and 1 share group 1, and item 2 is alone in group 2. Checking item 1 last must
        // therefore turn off item 0 and leave item 2 on.
        item->setGroupIndex(i < 2 ? 1 : 2);
        parent.add(item);
        items << item;
    }
    items[0]->setChecked(true);
    items[2]->setChecked(true);
    items[1]->setChecked(true);
    QVERIFY(!items[0]->checked());
    QVERIFY(items[1]->checked());
    QVERIFY(items[2]->checked()); // another group
}

void tst_MenuModel::popupListKeepsLiveMenusAndHearsMessages()
{
    auto recording = std::make_unique<RecordingPopupList>();
    // Kept for the checks below, because replace takes over ownership of the list.
    RecordingPopupList *list = recording.get();
    // Created before the replacement, so it is entered in the old list and has to be carried over
    // to the new one.
    auto *menu = new PopupMenu;
    PopupList::replace(std::move(recording));
    QCOMPARE(PopupList::instance(), list);
    QVERIFY(list->contains(menu)); // taken over from the list before
    auto *item = new MenuItem(menu);
    menu->Items()->add(item);
    menu->Popup(0, 0);
    // Set after the menu opened: the opening message was logged with an empty title, the closing
    // one with "root".
    menu->shownMenu()->setTitle(QStringLiteral("root"));
    menu->shownMenu()->hide();
    QCOMPARE(list->log, QStringList({"init ", "uninit root"}));
    delete menu;
    QVERIFY(!list->contains(menu));
    // Puts a plain list back for the tests that follow. This destroys the recording list, so it
    // comes after the last use of the pointer to it.
    PopupList::replace(std::make_unique<PopupList>());
}

void tst_MenuModel::shortCutCodes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("code");
    // The low byte holds the key and the high bits the modifiers: 0x2000 for Shift, 0x4000 for
    // Ctrl, 0x8000 for Alt. Ctrl+Shift+5 is 0x4000 + 0x2000 + 0x35 = 0x6035. An empty sequence
    // gives 0.
    QTest::newRow("none") << "" << 0;
    QTest::newRow("Ctrl+S") << "Ctrl+S" << 0x4053;
    QTest::newRow("Shift+F3") << "Shift+F3" << 0x2072;
    QTest::newRow("Alt+Del") << "Alt+Del" << 0x802E;
    QTest::newRow("Ctrl+Shift+5") << "Ctrl+Shift+5" << 0x6035;
}

void tst_MenuModel::shortCutCodes()
{
    QFETCH(QString, keys);
    QFETCH(int, code);
    QCOMPARE(int(shortCutCode(QKeySequence(keys))), code);
}

void tst_MenuModel::imageList()
{
    ImageList list(16, 16);
    int changes = 0;
    {
        // The link lives in this block, so that the clear() after it can show that a destroyed
        // link is no longer told of changes.
        ImageChangeLink link;
        link.onChange = [&](ImageChangeLink *) { ++changes; };
        link.setImages(&list);
        QImage big(32, 32, QImage::Format_ARGB32);
        big.fill(Qt::blue);
        QCOMPARE(list.add(big), 0);
        // An image of another size is scaled to the size of the list.
        QCOMPARE(list.image(0).size(), QSize(16, 16));
        QImage mask(16, 16, QImage::Format_RGB32);
        mask.fill(Qt::black);
        // White in the mask makes a pixel transparent and black keeps it: pixel (0, 0) ends with
        // alpha 0, pixel (1, 1) with 255.
        mask.setPixel(0, 0, qRgb(255, 255, 255));
        QCOMPARE(list.addMasked(big, mask), 1);
        QCOMPARE(qAlpha(list.image(1).pixel(0, 0)), 0);
        QCOMPARE(qAlpha(list.image(1).pixel(1, 1)), 255);
        list.deleteImage(5); // ignored
        list.deleteImage(0);
        QCOMPARE(list.count(), 1);
        // The notices come from add, addMasked and the deletion of image 0. The deletion at index
        // 5, past the end, sends none.
        QCOMPARE(changes, 3);
    }
    list.clear(); // the link went with its scope
    QCOMPARE(changes, 3);

    list.add(QImage(16, 16, QImage::Format_ARGB32));
    list.image(0);
    QImage target(16, 16, QImage::Format_ARGB32);
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    list.add(green);
    target.fill(Qt::white);
    QPainter painter(&target);
    // The last argument asks for the disabled look.
    list.draw(painter, QPoint(0, 0), 1, false);
    painter.end();
    const QRgb disabled = target.pixel(8, 8);
    QVERIFY(qGreen(disabled) != 255 || qRed(disabled) != 0); // greyed, not the plain image
    ImageList same(16, 16);
    same.add(QImage(16, 16, QImage::Format_ARGB32));
    // This list holds one image and the other holds two, so they cannot match.
    QVERIFY(!same.sameContent(list));
}

QTEST_MAIN(tst_MenuModel)
#include "tst_MenuModel.moc"
