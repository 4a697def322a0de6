/*
 * Tests how bar items turn into Qt widgets: buttons bound to a QAction, menus with sub items, rows
 * of bars, a popup menu, a colour combo, static text and an embedded control. The tests build
 * their own form and TBarManager, create items through the manager or with it as constructor
 * argument, put them on a bar or menu, and then read the resulting QToolBar, QMenuBar, QMenu or
 * QComboBox. Where visibility or position on the form matters, the form is shown first, since
 * isVisible() is false while a parent window is hidden.
 */
#include "BarItems.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Flattens an action list into captions so that one comparison covers content, order and
// separators. Invisible actions are skipped, and the same goes for invisible separators.
QStringList Texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        if (action->isVisible())
            result.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return result;
}

} // namespace

// Qt Test runs the private slots in the order declared here. The slot ending in _data is not a
// test of its own: it supplies the rows for the slot of the same name without the suffix, which
// runs once per row.
class tst_BarItems : public QObject
{
    Q_OBJECT

private slots:
    void boundButtonFollowsTheAction();
    void boundCheckButton();
    void menuBarWithSubItems_data();
    void menuBarWithSubItems();
    void rowsAndHiddenBars();
    void popupMenu();
    void colorCombo();
    void containerAndStatic();
};

void tst_BarItems::boundButtonFollowsTheAction()
{
    QWidget form;
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    QAction command(QStringLiteral("&Fett"));
    command.setStatusTip(QStringLiteral("Fett schreiben"));
    // The caption "unbound" has to give way once the action is bound: the action's text becomes
    // the caption and its status tip the hint.
    TBarButton *button = manager.AddButton("btn", "unbound");
    button->SetBoundAction(&command);
    bar->AddItem(button);

    QCOMPARE(button->Caption(), QStringLiteral("&Fett"));
    QCOMPARE(button->Hint(), QStringLiteral("Fett schreiben"));
    QCOMPARE(Texts(bar->ToolBar()->actions()), QStringList{"&Fett"});

    // Both changes are made on the command after binding, with no call on the button or the
    // manager, so the button has to follow the action by itself.
    command.setText(QStringLiteral("F&ett"));
    command.setEnabled(false);
    QCOMPARE(button->Action()->text(), QStringLiteral("F&ett"));
    QVERIFY(!button->Action()->isEnabled());

    // The action's visibility hides the item on its bars; the item's own ivNever wins over a
    // visible action.
    command.setEnabled(true);
    command.setVisible(false);
    QVERIFY(!button->IsShown());
    QVERIFY(Texts(bar->ToolBar()->actions()).isEmpty());
    command.setVisible(true);
    QCOMPARE(Texts(bar->ToolBar()->actions()), QStringList{"F&ett"});
    button->SetVisible(ivNever);
    QVERIFY(Texts(bar->ToolBar()->actions()).isEmpty());
    button->SetVisible(ivAlways);

    // Clicking runs the command, and the item's own click event stays quiet.
    QSignalSpy triggered(&command, &QAction::triggered);
    QSignalSpy clicked(button, &TBarButton::OnClick);
    button->Click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(clicked.count(), 0);
}

void tst_BarItems::boundCheckButton()
{
    QWidget form;
    TBarManager manager(&form);
    QAction command(QStringLiteral("Spell"));
    command.setCheckable(true);
    TBarButton *button = manager.AddButton("btn", QString());
    button->SetBoundAction(&command);
    // The style is not set in this test; it has to come from the bound action being checkable.
    QCOMPARE(button->ButtonStyle(), TBarButton::bsChecked);
    QVERIFY(!button->Down());
    command.setChecked(true);
    QVERIFY(button->Down());
    QVERIFY(button->Action()->isChecked());
    // A click toggles the command once; the button follows it.
    button->Click();
    // The command was checked, so one toggle gives false. If the button and the command each
    // toggled it, the state would be true again and this check would fail.
    QVERIFY(!command.isChecked());
    QVERIFY(!button->Down());
    QVERIFY(!button->Action()->isChecked());
}

void tst_BarItems::menuBarWithSubItems_data()
{
    QTest::addColumn<bool>("groupShown");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("fileItems");

    // Adding Save and Zoom with true puts a separator before each, hence two "|" here. Save, Save
    // as and Create belong to the group. With it hidden, Zoom's separator is the one left in File,
    // and Table loses Create, its single item.
    QTest::newRow("group shown") << true << QStringList{"&File", "&Table"}
                                 << QStringList{"&New", "|", "&Save", "Save &as", "|", "Zoom"};
    // Hiding the group hides its items everywhere; a menu left empty is not shown.
    QTest::newRow("group hidden") << false << QStringList{"&File"} << QStringList{"&New", "|", "Zoom"};
}

void tst_BarItems::menuBarWithSubItems()
{
    QFETCH(bool, groupShown);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, fileItems);

    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TBarManager manager(&form);
    // Holds back rebuilding while the menus are put together, so the bar is built from the final
    // state at EndUpdate. Outside such a pair each change rebuilds at once.
    manager.BeginUpdate();
    TBar *mainMenu = manager.AddBar("mainMenu");
    mainMenu->SetCaption("Main Menu");
    mainMenu->SetIsMainMenu(true);
    mainMenu->SetMenuBarStyle(true);
    auto *file = new TBarSubItem(&manager, "File");
    file->SetCaption("&File");
    auto *table = new TBarSubItem(&manager, "Table");
    table->SetCaption("&Table");
    auto *zoom = new TBarSubItem(&manager, "Zoom");
    zoom->SetCaption("Zoom");
    TBarButton *fileNew = manager.AddButton("New", "&New");
    TBarButton *save = manager.AddButton("Save", "&Save");
    TBarButton *saveAs = manager.AddButton("SaveAs", "Save &as");
    TBarButton *zoom100 = manager.AddButton("Zoom100", "100%");
    TBarButton *createTable = manager.AddButton("CreateTable", "Create");
    file->AddItem(fileNew);
    file->AddItem(save, true);
    file->AddItem(saveAs);
    file->AddItem(zoom, true);
    zoom->AddItem(zoom100);
    table->AddItem(createTable);
    mainMenu->AddItem(file);
    mainMenu->AddItem(table);
    // The group cuts across the menus: two of its items sit in File and one in Table. Its
    // visibility is set after the items are added and is passed on to them.
    TBarItemGroup *group = manager.AddGroup("group");
    group->Add(save);
    group->Add(saveAs);
    group->Add(createTable);
    group->SetVisible(BoolToItemVisible(groupShown));
    manager.EndUpdate();
    layout->addWidget(manager.DockControl());
    form.show();

    QMenuBar *menuBar = mainMenu->MenuBar();
    QVERIFY(menuBar);
    QCOMPARE(menuBar->accessibleName(), QStringLiteral("Main Menu"));
    QCOMPARE(Texts(menuBar->actions()), menus);
    file->Menu()->popup(QPoint()); // filled as it opens
    QCOMPARE(Texts(file->Menu()->actions()), fileItems);
    // Zoom's menu is not popped up by the test, so its entries must be in place once File has
    // opened.
    QCOMPARE(Texts(zoom->Menu()->actions()), QStringList{"100%"});
    file->Menu()->hide();
}

void tst_BarItems::rowsAndHiddenBars()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TBarManager manager(&form);
    // With this set, a bar without a shown item stays hidden.
    manager.SetHideEmptyBars(true);
    TBar *a = manager.AddBar("a");
    TBar *b = manager.AddBar("b");
    TBar *c = manager.AddBar("c");
    TBar *empty = manager.AddBar("empty");
    TBar *hidden = manager.AddBar("hidden");
    // The bar a is left at its default row and must end up beside b in row 0, while the other
    // three go to row 1. There c keeps the row in use although its two neighbours are hidden.
    b->SetDockingRow(0);
    c->SetDockingRow(1);
    empty->SetDockingRow(1);
    hidden->SetDockingRow(1);
    // The bar named empty gets no item here; it receives one at the end of the test.
    for (TBar *bar : {a, b, c, hidden})
        bar->AddItem(manager.AddButton(bar->objectName() + "1", bar->objectName()));
    hidden->SetVisible(false);
    layout->addWidget(manager.DockControl());
    form.show();
    // The layout must have run before positions mean anything, so wait for the window before
    // mapping coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // a and b share the first row, c sits under them.
    QCOMPARE(a->ToolBar()->parentWidget(), b->ToolBar()->parentWidget());
    QVERIFY(a->ToolBar()->parentWidget() != c->ToolBar()->parentWidget());
    QVERIFY(a->ToolBar()->mapTo(&form, QPoint()).x() < b->ToolBar()->mapTo(&form, QPoint()).x());
    QVERIFY(c->ToolBar()->mapTo(&form, QPoint()).y() > a->ToolBar()->mapTo(&form, QPoint()).y());
    QVERIFY(c->ToolBar()->isVisible());
    QVERIFY(!empty->ToolBar()->isVisible());
    QVERIFY(!hidden->ToolBar()->isVisible());
    // Rebuilds keep a hidden bar hidden.
    manager.BeginUpdate();
    // The new button is on no bar yet, so this rebuild still finds nothing to show on the bar
    // named empty.
    manager.AddButton("more", "more");
    manager.EndUpdate();
    manager.Changed();
    QVERIFY(!hidden->ToolBar()->isVisible());
    // A bar that gets a shown item shows.
    empty->AddItem(manager.ItemByName("more"));
    QVERIFY(empty->ToolBar()->isVisible());
}

void tst_BarItems::popupMenu()
{
    QWidget form;
    TBarManager manager(&form);
    // Declared after the manager, so it is destroyed before the manager it was created with.
    TBarPopupMenu popup(&manager, "popup");
    TBarButton *cut = manager.AddButton("cut", "Cut");
    TBarButton *copy = manager.AddButton("copy", "Copy");
    auto *format = new TBarSubItem(&manager, "format");
    format->SetCaption("Format");
    format->AddItem(manager.AddButton("font", "Font"));
    popup.AddItem(cut);
    popup.AddItem(copy);
    popup.AddItem(format, true);
    copy->SetVisible(ivNever);

    QSignalSpy popped(&popup, &TBarPopupMenu::OnPopup);
    // Popup has to return while the menu is still open, as the checks that follow read it at once.
    // A blocking call such as QMenu::exec would hold the test here.
    popup.Popup(40, 50);
    QCOMPARE(popped.count(), 1);
    QCOMPARE(popup.PopupPoint(), QPoint(40, 50));
    QVERIFY(popup.Menu()->isVisible());
    QCOMPARE(Texts(popup.Menu()->actions()), (QStringList{"Cut", "|", "Format"}));
    popup.Menu()->hide();

    // Nothing shown: the event still runs, no empty menu opens.
    cut->SetVisible(ivNever);
    // Copy is still hidden from above, so no entry is left. Font inside Format has not been
    // hidden, but that must not count once Format itself is.
    format->SetVisible(ivNever);
    popup.Popup(1, 2);
    QCOMPARE(popped.count(), 2);
    QVERIFY(!popup.Menu()->isVisible());
}

void tst_BarItems::colorCombo()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    auto *colors = new TBarColorCombo(&manager, "colors");
    colors->SetCaption("Font colour");
    bar->AddItem(colors);
    layout->addWidget(manager.DockControl());
    form.show();
    QCOMPARE(colors->Editors().size(), 1);
    QComboBox *box = colors->Editors().first();
    QCOMPARE(box->accessibleName(), QStringLiteral("Font colour"));
    QSignalSpy changed(colors, &TBarColorCombo::OnChange);
    // Setting the colour from code moves the editor's current row but must not raise OnChange.
    colors->SetColor(QColor(255, 0, 0));
    QCOMPARE(box->currentData().value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(changed.count(), 0);
    // A colour outside the list is added and shown.
    colors->SetColor(QColor(1, 2, 3));
    QCOMPARE(box->currentData().value<QColor>(), QColor(1, 2, 3));
    // Emitting activated stands in for the user's choice and does not move the box's current row,
    // so the item must go by the index passed in. Row 2 has to match StandardColors().at(2), which
    // means that adding the colour 1, 2, 3 must not shift it.
    box->activated(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(colors->Color(), TBarColorCombo::StandardColors().at(2));
}

void tst_BarItems::containerAndStatic()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    auto *label = new TBarStatic(&manager, "label");
    label->SetCaption("Schrift:");
    auto *container = new TBarControlContainerItem(&manager, "container");
    // Created without a parent; once the container is on the bar, the tool bar has to be its
    // parent.
    auto *control = new QComboBox;
    container->SetControl(control);
    bar->AddItem(label);
    bar->AddItem(container);
    layout->addWidget(manager.DockControl());
    form.show();
    // The lookup goes by object name, so the QLabel made for the item must carry the item's name.
    auto *shown = bar->ToolBar()->findChild<QLabel *>("label");
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("Schrift:"));
    QCOMPARE(control->parentWidget(), bar->ToolBar());
    QVERIFY(control->isVisible());
    // Hiding the item must reach the embedded widget itself.
    container->SetVisible(ivNever);
    QVERIFY(!control->isVisible());
}

// Expands to a main() that creates the QApplication the widgets need. The moc file is included
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_BarItems)
#include "tst_BarItems.moc"
