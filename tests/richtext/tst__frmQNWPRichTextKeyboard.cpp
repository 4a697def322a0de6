// The editor window as keyboard users and assistive technology use it: the focus after a choice
// in the bars' combos, the control's hot keys, the bar buttons' accessible names and actions, a
// command without a handler, and the header and footer manager beside a modal editor window.
#include "_frmQNWPRichText.h"

#include "_dWPRichText.h"
#include "BarAccessible.h"
#include "WPManageHeaderFooter.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// What the accessibility layer is told while a test runs.
// A click as the window system delivers it: the widget under the pointer takes the focus as
// its focus policy says, and a window blocked by a modal one gets nothing.
void clickAt(QWidget *widget, const QPoint &pos)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

struct AccessibleEvents
{
    static QList<QPair<QAccessible::Event, QPointer<QObject>>> &events()
    {
        static QList<QPair<QAccessible::Event, QPointer<QObject>>> list;
        return list;
    }
    static void record(QAccessibleEvent *event) { events().append({event->type(), event->object()}); }
    static bool seen(QAccessible::Event type, QObject *object)
    {
        for (const auto &e : events())
            if (e.first == type && e.second == object)
                return true;
        return false;
    }
};

} // namespace

class tst__frmQNWPRichTextKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void comboChoiceReturnsFocus_data();
    void comboChoiceReturnsFocus();
    void colourChoiceReturnsFocus();
    void hotKeys_data();
    void hotKeys();
    void noCommandHasAShortcut();
    void accessibleButtons_data();
    void accessibleButtons();
    void everyBarButtonIsNamed();
    void commandWithoutHandlerIsDisabled();
    void textPopupIsOnTheBus();
    void menuItemPressReturnsAtOnce();
    void headerFooterManagerBesideModalEditor();

private:
    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_form->WPRichText1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->WPRichText1));
        // The commands' states as the application has them once idle.
        TActionList::UpdateAllLists();
        QVERIFY(m_form->dxBarCBFontSize->Enabled());
    }
    // The tool button that shows a bar item.
    QToolButton *toolButton(TBarItem *item) const
    {
        for (TBar *bar : m_form->dxBarManager->Bars())
            if (QWidget *w = bar->ToolBar()->widgetForAction(item->Action()))
                if (auto *button = qobject_cast<QToolButton *>(w); button && button->isVisible())
                    return button;
        return nullptr;
    }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(m_form->WPRichText1->document());
        c.setPosition(position);
        return c.charFormat();
    }
    TfrmQNWPRichText *m_form = nullptr;
};

void tst__frmQNWPRichTextKeyboard::initTestCase()
{
    QAccessible::installUpdateHandler(&AccessibleEvents::record);
    QAccessible::setActive(true);
}

void tst__frmQNWPRichTextKeyboard::init()
{
    AccessibleEvents::events().clear();
    m_form = new TfrmQNWPRichText(nullptr);
    m_form->SetPageLayoutMode(true);
    QTextCursor(m_form->WPRichText1->document()).insertText(QStringLiteral("Erster Satz"));
    m_form->WPRichText1->SetModified(false);
}

void tst__frmQNWPRichTextKeyboard::cleanup()
{
    m_form->WPRichText1->SetModified(false);
    delete m_form;
    m_form = nullptr;
}

void tst__frmQNWPRichTextKeyboard::comboChoiceReturnsFocus_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("applied");
    QTest::newRow("size by mouse") << "dxBarCBFontSize"
                                   << "mouse"
                                   << "14" << true;
    QTest::newRow("size by Return") << "dxBarCBFontSize"
                                    << "return"
                                    << "14" << true;
    QTest::newRow("size by Escape") << "dxBarCBFontSize"
                                    << "escape"
                                    << "14tip" << false;
    QTest::newRow("font by mouse") << "dxBarCBScreenFont"
                                   << "mouse"
                                   << "" << true;
    QTest::newRow("font by Return") << "dxBarCBScreenFont"
                                    << "return"
                                    << "" << true;
}

void tst__frmQNWPRichTextKeyboard::comboChoiceReturnsFocus()
{
    QFETCH(QString, combo);
    QFETCH(QString, how);
    QFETCH(QString, choice);
    QFETCH(bool, applied);
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    QTextCursor caret(edit->document());
    caret.movePosition(QTextCursor::End);
    edit->setTextCursor(caret);
    auto *item = qobject_cast<TBarCombo *>(m_form->dxBarManager->ItemByName(combo));
    QVERIFY(item);
    QComboBox *box = item->Editors().value(0);
    QVERIFY(box && box->isVisible());
    if (choice.isEmpty()) // a font other than the one shown
        for (int i = 0; i < box->count() && choice.isEmpty(); ++i)
            if (box->itemText(i) != box->currentText())
                choice = box->itemText(i);
    const QString shown = box->currentText();

    if (how == QLatin1String("mouse")) {
        // A click on the arrow opens the list; a click on an entry chooses it.
        clickAt(box, QPoint(box->width() - 6, box->height() / 2));
        QTRY_VERIFY(box->view()->isVisible());
        const int row = box->findText(choice);
        QVERIFY(row >= 0);
        QAbstractItemView *view = box->view();
        view->scrollTo(view->model()->index(row, 0));
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        clickAt(view->viewport(), rect.center());
    } else {
        clickAt(box->lineEdit(), box->lineEdit()->rect().center());
        QTRY_VERIFY(m_form->dxBarManager->IsBarEditor(QApplication::focusWidget()));
        box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), choice);
        QTest::keyClick(QApplication::focusWidget(), how == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Escape);
    }

    // The focus is back in the text; Escape shows the value as it was.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    QCOMPARE(box->currentText(), applied ? choice : shown);
    // What the user types next goes into the text, with the choice.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    QCOMPARE(edit->document()->toPlainText(), QStringLiteral("Erster Satzxy"));
    const QTextCharFormat typed = formatAt(edit->document()->characterCount() - 1);
    if (combo == QLatin1String("dxBarCBFontSize"))
        QCOMPARE(qRound(typed.fontPointSize()), applied ? choice.toInt() : shown.toInt());
    else
        QCOMPARE(typed.fontFamilies().toStringList().value(0), choice);
    // Keys like Ctrl+End and Return reach the text too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(edit->document()->blockCount(), 2);
}

void tst__frmQNWPRichTextKeyboard::colourChoiceReturnsFocus()
{
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    QTextCursor select(edit->document());
    select.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    edit->setTextCursor(select);
    // The colour combo stands in its sub-item's menu.
    auto *sub = qobject_cast<TBarSubItem *>(m_form->dxBarManager->ItemByName("dxBarSubItemFontColor"));
    QVERIFY(sub);
    sub->Rebuild();
    sub->Menu()->popup(m_form->mapToGlobal(QPoint(100, 100)));
    QTRY_VERIFY(sub->Menu()->isVisible());
    QComboBox *box = m_form->dxBarCBFontColor->Editors().value(0);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    clickAt(box, box->rect().center());
    QTRY_VERIFY(box->view()->isVisible());
    const int red = box->findData(QColor(255, 0, 0));
    QVERIFY(red > 0);
    QAbstractItemView *view = box->view();
    view->scrollTo(view->model()->index(red, 0));
    clickAt(view->viewport(), view->visualRect(view->model()->index(red, 0)).center());

    // The colour is applied, the menu has closed and the focus is back in the text.
    QTRY_VERIFY(!sub->Menu()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    QCOMPARE(formatAt(1).foreground().color(), QColor(255, 0, 0));
}

void tst__frmQNWPRichTextKeyboard::hotKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("selection");
    QTest::newRow("Ctrl+B, selection") << int(Qt::Key_B) << "WPABold1" << true;
    QTest::newRow("Ctrl+I, selection") << int(Qt::Key_I) << "WPAItalic1" << true;
    QTest::newRow("Ctrl+U, selection") << int(Qt::Key_U) << "WPAUnderline1" << true;
    QTest::newRow("Ctrl+B, insertion point") << int(Qt::Key_B) << "WPABold1" << false;
    QTest::newRow("Ctrl+U, insertion point") << int(Qt::Key_U) << "WPAUnderline1" << false;
}

void tst__frmQNWPRichTextKeyboard::hotKeys()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(bool, selection);
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    auto has = [key](const QTextCharFormat &f) {
        return key == Qt::Key_B ? f.fontWeight() >= QFont::Bold : key == Qt::Key_I ? f.fontItalic() : f.fontUnderline();
    };
    QTextCursor c(edit->document());
    if (selection) {
        // "Erster" selected backwards, as Shift+Ctrl+Left does.
        c.setPosition(6);
        c.setPosition(0, QTextCursor::KeepAnchor);
    } else {
        c.movePosition(QTextCursor::End);
    }
    edit->setTextCursor(c);
    const QString before = edit->document()->toPlainText();
    const int undoSteps = edit->document()->availableUndoSteps();
    TBarItem *item = m_form->ItemForCommand(button);
    QVERIFY(item && item->BoundAction());

    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    TActionList::UpdateAllLists();
    // The bars follow the text.
    QVERIFY(item->BoundAction()->isChecked());
    QVERIFY(toolButton(item)->isChecked());
    if (selection) {
        QVERIFY(has(formatAt(1)) && has(formatAt(6)));
        QVERIFY(!has(formatAt(7)));
        QCOMPARE(edit->document()->toPlainText(), before);
        // One undo step.
        QCOMPARE(edit->document()->availableUndoSteps(), undoSteps + 1);
        edit->document()->undo();
        QVERIFY(!has(formatAt(1)) && !has(formatAt(6)));
        edit->document()->redo();
        // Pressed again, the style goes.
        edit->setTextCursor(c);
        QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!has(formatAt(1)) && !has(formatAt(6)));
    } else {
        // The text typed next has the style; no text was deleted (Ctrl+U deletes a line elsewhere).
        QCOMPARE(edit->document()->toPlainText(), before);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QCOMPARE(edit->document()->toPlainText(), before + QStringLiteral("ab"));
        QVERIFY(has(formatAt(before.size() + 2)));
        QVERIFY(!has(formatAt(before.size())));
    }
}

void tst__frmQNWPRichTextKeyboard::noCommandHasAShortcut()
{
    // The hot keys are the control's own: no command, menu item or bar item shows one.
    for (QAction *action : WPDefaultActions()->FActions->StdActions->actions())
        QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
    for (TBarItem *item : m_form->dxBarManager->Items())
        QVERIFY2(item->Action()->shortcuts().isEmpty(), qPrintable(item->objectName()));
}

void tst__frmQNWPRichTextKeyboard::accessibleButtons_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("action");
    // A check command by Toggle and by Press, the form's own check command, a plain command, a
    // form's own button, and commands whose press opens a modal dialog.
    QTest::newRow("Kursiv, Toggle") << "WPAItalic1" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("Fett, Press") << "WPABold1" << QAccessibleActionInterface::pressAction();
    QTest::newRow("spell as you go, Toggle") << "XA_SpellAsYouGo" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("centre, Press") << "WPACenter1" << QAccessibleActionInterface::pressAction();
    QTest::newRow("font size up, Press") << "btnFonSizeUp" << QAccessibleActionInterface::pressAction();
    QTest::newRow("symbol dialog, Press") << "XA_InsSymbol" << QAccessibleActionInterface::pressAction();
    QTest::newRow("preview dialog, Press") << "XA_DiaPreview" << QAccessibleActionInterface::pressAction();
    QTest::newRow("spell check dialog, Press") << "XA_SpellCheck" << QAccessibleActionInterface::pressAction();
    QTest::newRow("font colour menu, ShowMenu")
        << "dxBarSubItemFontColor" << QAccessibleActionInterface::showMenuAction();
}

void tst__frmQNWPRichTextKeyboard::accessibleButtons()
{
    QFETCH(QString, command);
    QFETCH(QString, action);
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    QTextCursor c(edit->document());
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    TActionList::UpdateAllLists();
    TBarItem *item = m_form->ItemForCommand(command);
    if (!item)
        item = m_form->dxBarManager->ItemByName(command);
    QVERIFY(item);
    QToolButton *button = toolButton(item);
    QVERIFY2(button, qPrintable(command));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY2(iface->actionInterface()->actionNames().contains(action),
        qPrintable(iface->actionInterface()->actionNames().join(',')));
    const bool wasChecked = button->isChecked();
    const QString sizeBefore = m_form->dxBarCBFontSize->Text();
    const bool dialog = command == QLatin1String("XA_InsSymbol") || command == QLatin1String("XA_DiaPreview") ||
                        command == QLatin1String("XA_SpellCheck");
    const bool menu = action == QAccessibleActionInterface::showMenuAction();

    // The reader's call returns at once: nothing has run yet.
    iface->actionInterface()->doAction(action);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(button->isChecked(), wasChecked);

    if (dialog) {
        // The dialog opens from the event loop; closed, the window is usable again.
        QString opened;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->windowTitle();
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        answer.start(10);
        QTRY_VERIFY(!opened.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        return;
    }
    if (menu) {
        // The menu opens from the event loop (and runs its own loop until it closes).
        auto *sub = qobject_cast<TBarSubItem *>(item);
        bool opened = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&opened, sub] {
            if (sub->Menu()->isVisible()) {
                opened = true;
                sub->Menu()->close();
            }
        });
        answer.start(10);
        QTRY_VERIFY(opened);
        QTRY_VERIFY(!sub->Menu()->isVisible());
        return;
    }
    if (command == QLatin1String("btnFonSizeUp")) {
        QTRY_COMPARE(m_form->dxBarCBFontSize->Text(), QString::number(sizeBefore.toInt() + 1));
        QTRY_COMPARE(qRound(formatAt(3).fontPointSize()), sizeBefore.toInt() + 1);
        return;
    }
    // The command ran and the button shows its state: checked, and said so on the bus.
    QTRY_VERIFY(button->isChecked() != wasChecked || command == QLatin1String("WPACenter1"));
    if (command == QLatin1String("WPACenter1")) {
        QTRY_VERIFY(edit->document()->begin().blockFormat().alignment() & Qt::AlignHCenter);
        QVERIFY(button->isChecked());
    } else {
        QVERIFY(item->BoundAction()->isChecked() != wasChecked);
        QCOMPARE(iface->state().checked, button->isChecked());
        // Said so on the bus (where there is one: the offscreen platform has none).
        if (QAccessible::isActive())
            QVERIFY(AccessibleEvents::seen(QAccessible::StateChanged, button));
    }
    if (command == QLatin1String("WPAItalic1"))
        QVERIFY(formatAt(3).fontItalic());
    if (command == QLatin1String("WPABold1"))
        QVERIFY(formatAt(3).fontWeight() >= QFont::Bold);
    if (command == QLatin1String("XA_SpellAsYouGo")) {
        QCOMPARE(edit->SpellAsYouGo(), button->isChecked());
        // Back as it was for the tests after this one.
        iface->actionInterface()->doAction(action);
        QTRY_COMPARE(button->isChecked(), wasChecked);
    }
}

void tst__frmQNWPRichTextKeyboard::everyBarButtonIsNamed()
{
    m_form->SetFileMode(true);
    showActive();
    TActionList::UpdateAllLists();
    int buttons = 0;
    QHash<QString, QString> names;
    for (TBar *bar : m_form->dxBarManager->Bars()) {
        for (QToolButton *button : bar->ToolBar()->findChildren<QToolButton *>()) {
            TBarItem *item = BarItemOfWidget(button);
            if (!item || !button->isVisible())
                continue;
            ++buttons;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(item->objectName()));
            QCOMPARE(name, item->Hint().isEmpty() ? item->Caption() : item->Hint());
            names.insert(item->objectName(), name);
        }
    }
    QVERIFY(buttons > 40);
    QCOMPARE(names.value("btnFonSizeUp"), QStringLiteral("Increase Font Size"));
    QCOMPARE(names.value("btnFontSizeDown"), QStringLiteral("Decrease Font Size"));
    QCOMPARE(names.value("XA_InsSymbolItem"), QStringLiteral("Symbol"));
    QCOMPARE(names.value("XA_DiaPreviewItem"), QStringLiteral("Vorschau"));
}

void tst__frmQNWPRichTextKeyboard::commandWithoutHandlerIsDisabled()
{
    showActive();
    TActionList::UpdateAllLists();
    TBarItem *item = m_form->ItemForCommand("XA_CloseFile");
    QVERIFY(item && item->IsShown());
    QCOMPARE(item->Caption(), QStringLiteral("Schließen"));
    QVERIFY(!item->BoundAction()->isEnabled());
    QToolButton *button = toolButton(item);
    QVERIFY(button && !button->isEnabled());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface->state().disabled);
    QVERIFY(!iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The File menu shows it disabled too.
    auto *file = qobject_cast<TBarSubItem *>(m_form->dxBarManager->ItemByName("dxBarSubItemFile"));
    file->Rebuild();
    QVERIFY(file->Menu()->actions().contains(item->Action()));
    QVERIFY(!item->Action()->isEnabled());
    // Commands that run without an editor stay enabled without one.
    QVERIFY(m_form->ItemForCommand("XA_DiaPreview")->BoundAction()->isEnabled());
}

void tst__frmQNWPRichTextKeyboard::textPopupIsOnTheBus()
{
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    const QPoint at = edit->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit->viewport(), &event);
    QMenu *menu = m_form->dxBarPopupMenuObjects->Menu();
    QTRY_VERIFY(menu->isVisible());
    // The menu is a child of the application on the bus, with its items, while it shows.
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(menu);
    QCOMPARE(popup->role(), QAccessible::PopupMenu);
    QCOMPARE(popup->parent(), app);
    const int index = app->indexOfChild(popup);
    QVERIFY(index >= 0);
    QCOMPARE(app->child(index), popup);
    QVERIFY(popup->childCount() > 3);
    if (QAccessible::isActive())
        QVERIFY(AccessibleEvents::seen(QAccessible::ObjectCreated, menu));
    // The window is still the application's first child.
    QCOMPARE(app->child(0)->object(), static_cast<QObject *>(m_form));
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(app->indexOfChild(popup), -1);
}

void tst__frmQNWPRichTextKeyboard::menuItemPressReturnsAtOnce()
{
    // "Symbol" in the text's context menu, pressed by a screen reader: the call returns, the
    // menu closes and the dialog opens from the event loop.
    showActive();
    TdWPRichText *edit = m_form->WPRichText1;
    const QPoint at = edit->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit->viewport(), &event);
    QMenu *menu = m_form->dxBarPopupMenuObjects->Menu();
    QTRY_VERIFY(menu->isVisible());
    auto *insert = qobject_cast<TBarSubItem *>(m_form->dxBarManager->ItemByName("dxBarSubItemPopupInsert"));
    QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(menu);
    QAccessibleInterface *insertItem = popup->child(int(menu->actions().indexOf(insert->Action())));
    QVERIFY(insertItem);
    QCOMPARE(insertItem->role(), QAccessible::MenuItem);
    QCOMPARE(insertItem->parent(), popup);
    QCOMPARE(insertItem->childCount(), 1);
    QAccessibleInterface *submenu = insertItem->child(0);
    TBarItem *symbol = m_form->ItemForCommand("XA_InsSymbol");
    insert->Rebuild();
    QAccessibleInterface *item = submenu->child(int(insert->Menu()->actions().indexOf(symbol->Action())));
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Symbol"));
    QCOMPARE(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!QApplication::activeModalWidget());
    QString opened;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    answer.start(10);
    QTRY_VERIFY(!opened.isEmpty());
    QVERIFY(!menu->isVisible());
    // A disabled item offers no press.
    TBarItem *close = m_form->ItemForCommand("XA_CloseFile");
    auto *file = qobject_cast<TBarSubItem *>(m_form->dxBarManager->ItemByName("dxBarSubItemFile"));
    file->Rebuild();
    QAccessibleInterface *closeItem = QAccessible::queryAccessibleInterface(close->Action());
    QVERIFY(closeItem->state().disabled);
    QVERIFY(closeItem->actionInterface()->actionNames().isEmpty());
}

void tst__frmQNWPRichTextKeyboard::headerFooterManagerBesideModalEditor()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    QPointer<TWPManageHeaderFooter> manager;
    int entriesAdded = -1;
    QTimer::singleShot(0, this, [&] {
        m_form->WPRichText1->setFocus();
        module->XA_ManageHeaderFooter->trigger();
        manager = module->FHeaderFooterForm.data();
        if (!manager || !QTest::qWaitForWindowExposed(manager)) {
            m_form->close();
            return;
        }
        // A tool window of the editor's window: a click on it arrives while the editor is modal.
        const int before = int(manager->entries().size());
        QPushButton *add = manager->findChild<QPushButton *>(QStringLiteral("AddHF"));
        QTest::mouseClick(manager->windowHandle(), Qt::LeftButton, {}, add->mapTo(manager, add->rect().center()));
        entriesAdded = int(manager->entries().size()) - before;
        m_form->WPRichText1->SetModified(false);
        m_form->close();
    });
    m_form->ShowModal();
    QVERIFY(manager);
    QCOMPARE(manager->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(manager->parentWidget(), static_cast<QWidget *>(m_form));
    QCOMPARE(entriesAdded, 1);
    // The window hands it back before it goes; the module keeps it.
    delete m_form;
    m_form = new TfrmQNWPRichText(nullptr);
    QVERIFY(manager);
    QCOMPARE(module->FHeaderFooterForm.data(), manager.data());
    QVERIFY(!manager->parentWidget());
    QVERIFY(!manager->isVisible());
    // The next call shows it on the then current editor's window.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->WPRichText1->setFocus();
    module->XA_ManageHeaderFooter->trigger();
    QCOMPARE(manager->parentWidget(), static_cast<QWidget *>(m_form));
    QCOMPARE(manager->Editor(), static_cast<TWPCustomRtfEdit *>(m_form->WPRichText1));
    QTRY_VERIFY(manager->isVisible());
}

QTEST_MAIN(tst__frmQNWPRichTextKeyboard)
#include "tst__frmQNWPRichTextKeyboard.moc"
