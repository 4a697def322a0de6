#include "Bars.h"
#include "ImageList.h"
#include "LookAndFeel.h"
#include "StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QStringList ShownActionTexts(const TBar *bar)
{
    QStringList result;
    const auto actions = bar->ToolBar()->actions();
    for (const QAction *action : actions)
        result.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return result;
}

QIcon Swatch(int index)
{
    if (index > 2)
        return {};
    QPixmap pixmap(24, 24);
    pixmap.fill(QColor::fromHsv(index * 90, 200, 200));
    return QIcon(pixmap);
}

} // namespace

class tst_Bars : public QObject
{
    Q_OBJECT

private slots:
    void visibilityAndGroups_data();
    void visibilityAndGroups();
    void updatesAreBatched();
    void unchangedBarsKeepTheirEditors();
    void buttons();
    void combo();
    void comboEditorsFollowTheModel();
    void images();
    void statusBarPanels();
};

void tst_Bars::visibilityAndGroups_data()
{
    QTest::addColumn<QString>("hidden");  // items set to ivNever, by caption
    QTest::addColumn<bool>("groupShown"); // the group of B and C
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("all") << "" << true << QStringList{"A", "B", "C", "|", "D"};
    QTest::newRow("one hidden") << "B" << true << QStringList{"A", "C", "|", "D"};
    QTest::newRow("group hidden") << "" << false << QStringList{"A", "|", "D"};
    QTest::newRow("first of group hidden") << "A" << true << QStringList{"B", "C", "|", "D"};
    // A separator never leads: the group's item is the first shown one.
    QTest::newRow("only the second group") << "A" << false << QStringList{"D"};
    QTest::newRow("none") << "AD" << false << QStringList{};
}

void tst_Bars::visibilityAndGroups()
{
    QFETCH(QString, hidden);
    QFETCH(bool, groupShown);
    QFETCH(QStringList, shown);

    QWidget form;
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    TBarItemGroup *group = manager.AddGroup("group");
    for (const QString caption : {"A", "B", "C", "D"}) {
        TBarButton *button = manager.AddButton("btn" + caption, caption);
        bar->AddItem(button, caption == "D");
        if (caption == "B" || caption == "C")
            group->Add(button);
    }
    // The group sets each item's visibility; an item may differ again afterwards.
    group->SetVisible(BoolToItemVisible(groupShown));
    QCOMPARE(group->Visible(), BoolToItemVisible(groupShown));
    for (const QString caption : {"B", "C"})
        QCOMPARE(manager.ItemByName("btn" + caption)->Visible(), BoolToItemVisible(groupShown));
    for (QChar c : hidden)
        manager.ItemByName(QStringLiteral("btn") + c)->SetVisible(ivNever);

    QCOMPARE(ShownActionTexts(bar), shown);

    // The group's Enabled reaches its items as well.
    group->SetEnabled(false);
    QVERIFY(!manager.ItemByName("btnB")->Enabled());
    QVERIFY(manager.ItemByName("btnA")->Enabled());
}

void tst_Bars::updatesAreBatched()
{
    QWidget form;
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    QSignalSpy rebuilt(&manager, &TBarManager::Rebuilt);

    manager.BeginUpdate();
    manager.BeginUpdate();
    for (int i = 0; i < 5; ++i)
        bar->AddItem(manager.AddButton(QString::number(i), QString::number(i)));
    manager.ItemByName("2")->SetVisible(ivNever);
    manager.EndUpdate();
    QVERIFY(manager.IsUpdating());
    QCOMPARE(rebuilt.count(), 0);
    QVERIFY(bar->ToolBar()->actions().isEmpty());
    manager.EndUpdate();
    QVERIFY(!manager.IsUpdating());
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(ShownActionTexts(bar), (QStringList{"0", "1", "3", "4"}));

    // An unbalanced EndUpdate does nothing.
    manager.EndUpdate();
    QCOMPARE(rebuilt.count(), 1);
    // Outside an update each change rebuilds at once.
    manager.ItemByName("2")->SetVisible(ivAlways);
    QCOMPARE(rebuilt.count(), 2);
}

// A rebuild that puts the same items on a bar leaves it alone: its combos keep their editors
// (and what the user typed into them).
void tst_Bars::unchangedBarsKeepTheirEditors()
{
    QWidget form;
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    TBar *other = manager.AddBar("other");
    TBarCombo *combo = manager.AddCombo("combo", "Combo");
    bar->AddItem(manager.AddButton("a", "A"));
    bar->AddItem(combo, true);
    other->AddItem(manager.AddButton("b", "B"));
    QCOMPARE(combo->Editors().size(), 1);
    QPointer<QComboBox> editor = combo->Editors().constFirst();
    editor->setEditText("typed");

    manager.ItemByName("b")->SetVisible(ivNever); // a change on the other bar
    manager.Changed();
    QVERIFY(editor);
    QCOMPARE(editor->currentText(), QStringLiteral("typed"));
    QCOMPARE(ShownActionTexts(bar), (QStringList{"A", "|", "Combo"}));
    QVERIFY(ShownActionTexts(other).isEmpty());

    // A change on the bar itself rebuilds it, separators included.
    manager.ItemByName("a")->SetVisible(ivNever);
    QCOMPARE(ShownActionTexts(bar), (QStringList{"Combo"}));
    manager.ItemByName("a")->SetVisible(ivAlways);
    QCOMPARE(ShownActionTexts(bar), (QStringList{"A", "|", "Combo"}));
    QCOMPARE(combo->Editors().size(), 1);
}

void tst_Bars::buttons()
{
    QWidget form;
    TBarManager manager(&form);
    TBar *bar = manager.AddBar("bar");
    TBarButton *button = manager.AddButton("btnEdit", "Edit", 0);
    button->SetHint("Switch edit mode");
    bar->AddItem(button);
    QSignalSpy clicked(button, &TBarButton::OnClick);

    button->Click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<TBarButton *>(), button);
    QCOMPARE(button->Action()->toolTip(), QString("Switch edit mode"));
    QCOMPARE(button->property("Caption").toString(), QString("Edit"));

    // A hidden or disabled button does not click.
    button->SetVisible(ivNever);
    button->Click();
    button->SetVisible(ivAlways);
    button->SetEnabled(false);
    button->Click();
    QCOMPARE(clicked.count(), 1);
    button->SetEnabled(true);

    // Down shows as a pressed button; a checked-style button flips on click.
    button->SetDown(true);
    QVERIFY(button->Action()->isChecked());
    button->SetDown(false);
    QVERIFY(!button->Action()->isChecked());
    button->SetButtonStyle(TBarButton::bsChecked);
    button->Click();
    QVERIFY(button->Down());
    QVERIFY(button->Action()->isChecked());
}

void tst_Bars::combo()
{
    QWidget form;
    TBarManager manager(&form);
    TBarCombo *combo = manager.AddCombo("cbx", "New Item");
    QSignalSpy changed(combo, &TBarCombo::OnChange);
    combo->SetItems({"500%", "200%", "Page Width"});
    QCOMPARE(combo->ItemIndex(), -1);
    QCOMPARE(combo->Text(), QString());

    combo->SetItemIndex(1);
    QCOMPARE(combo->Text(), QString("200%"));
    combo->SetText("Page Width");
    QCOMPARE(combo->ItemIndex(), 2);
    combo->SetText("30");
    QCOMPARE(combo->ItemIndex(), -1);
    combo->SetItemIndex(7);
    QCOMPARE(combo->ItemIndex(), -1);
    QCOMPARE(changed.count(), 0); // programmatic changes raise nothing

    combo->UserSelect(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo->Text(), QString("500%"));
    combo->UserEnter("120");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(combo->Text(), QString("120"));

    // Renaming the selected item changes the shown text.
    combo->SetItemIndex(2);
    combo->SetItem(2, "Page Height");
    QCOMPARE(combo->Text(), QString("Page Height"));
    combo->SetItem(9, "ignored");
    QCOMPARE(combo->Items().size(), 3);
}

void tst_Bars::comboEditorsFollowTheModel()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TBarManager manager(&form);
    layout->addWidget(manager.DockControl());
    TBar *bar = manager.AddBar("bar");
    TBarCombo *combo = manager.AddCombo("cbx", "Zoom");
    combo->SetItems({"100%", "50%"});
    combo->SetWidth(100);
    bar->AddItem(combo, true);
    form.show();

    const auto editors = combo->Editors();
    QCOMPARE(editors.size(), 1);
    QComboBox *box = editors.first();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->maximumWidth(), 100);

    combo->SetItemIndex(1);
    QCOMPARE(box->currentText(), QString("50%"));

    // The user's choice and a typed, confirmed text reach the model.
    QSignalSpy changed(combo, &TBarCombo::OnChange);
    box->setCurrentIndex(0); // as the popup does before it reports the choice
    emit box->activated(0);
    QCOMPARE(combo->ItemIndex(), 0);
    box->lineEdit()->setText("75");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->Text(), QString("75"));
    QCOMPARE(changed.count(), 2);
    // Still one item per entry: typing never inserts.
    QCOMPARE(box->count(), 2);
}

void tst_Bars::images()
{
    QWidget form;
    TBarManager manager(&form);
    TBarButton *button = manager.AddButton("b", "B", 1);
    QVERIFY(button->Action()->icon().isNull());
    manager.SetImages(Swatch, QSize(24, 24));
    QVERIFY(!button->Action()->icon().isNull());
    QCOMPARE(manager.ImageSize(), QSize(24, 24));
    button->SetImageIndex(5); // beyond the list
    QVERIFY(button->Action()->icon().isNull());
    button->SetImageIndex(-1);
    QVERIFY(manager.Image(-1).isNull());

    // From an image list, followed when the list changes.
    qn::ImageList list(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    list.add(red);
    button->SetImageIndex(1);
    manager.SetImages(&list);
    QCOMPARE(manager.Images(), &list);
    QCOMPARE(manager.ImageSize(), QSize(16, 16));
    QVERIFY(button->Action()->icon().isNull()); // index 1 is not in the list yet
    list.add(red);
    QVERIFY(!button->Action()->icon().isNull());
    QCOMPARE(button->Action()->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    list.clear();
    QVERIFY(button->Action()->icon().isNull());

    // A picture the list reads from a file is read when the item is first drawn, not when
    // the bars take the list.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(path));
    list.addFile(path);
    button->SetImageIndex(0);
    QVERIFY(!button->Action()->icon().isNull());
    QVERIFY(!list.isDecoded(0));
    QCOMPARE(button->Action()->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QVERIFY(list.isDecoded(0));
}

void tst_Bars::statusBarPanels()
{
    TStatusBar bar;
    TStatusBarPanel *zoom = bar.AddTextPanel(80);
    TStatusBarPanel *stretch = bar.AddTextPanel(50, true);
    TStatusBarPanel *container = bar.AddContainerPanel(185, "dxStatusBar1Container1");
    bar.resize(600, 22);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QCOMPARE(bar.PanelCount(), 3);
    zoom->SetText("100%");
    QCOMPARE(zoom->Text(), QString("100%"));
    QCOMPARE(qobject_cast<QLabel *>(zoom->Control())->text(), QString("100%"));
    QCOMPARE(container->Container()->objectName(), QString("dxStatusBar1Container1"));
    QCOMPARE(container->Container()->width(), 185);
    QVERIFY(zoom->Container() == nullptr);
    QVERIFY(stretch->Control()->width() > 200); // takes the room left over
    QCOMPARE(zoom->Control()->width(), 80);
    // The bar paints with its look and feel's header colour.
    QCOMPARE(bar.DefaultHeaderBackgroundColor(), bar.LookAndFeel()->painter()->DefaultHeaderBackgroundColor());
    // Left to right in the order they were added.
    QVERIFY(zoom->Control()->x() < stretch->Control()->x());
    QVERIFY(stretch->Control()->x() < container->Control()->x());
}

QTEST_MAIN(tst_Bars)
#include "tst_Bars.moc"
