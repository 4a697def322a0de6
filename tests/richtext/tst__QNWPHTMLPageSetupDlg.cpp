/*
 * Checks the modal HTML page setup dialog and the integer store behind it, a named binary
 * extra-data item in the editor's document that holds the background colour with red in the lowest
 * byte. The storage tests read and write that item directly or through an RTF round trip. The
 * dialog tests call Execute, which blocks while its form is open, so the button click is queued
 * beforehand. Afterwards the outcome is read from the editor: stored colour, modified flag and
 * paper colour.
 */
#include "_dWPRichText.h"
#include "_QNWPHTMLPageSetupDlg.h"

#include "WPColorComboBox.h"
#include "WPDocument.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>

using wp::GetExtraDataInteger;
using wp::SetExtraDataInteger;
using wp::WPExtraDataItem;

namespace {

// Runs an action on the page setup form once it is shown modally.
void onForm(std::function<void(TQNWPHTMLPageSetupDialog *)> action)
{
    // Queue this before calling Execute: the zero timer fires once the modal event loop runs, when
    // the form is the active modal widget. The action is captured by value because this function
    // has returned by then.
    QTimer::singleShot(0, [action] {
        auto *form = qobject_cast<TQNWPHTMLPageSetupDialog *>(QApplication::activeModalWidget());
        QVERIFY(form);
        action(form);
    });
}

TcxColorComboBox *combo(TQNWPHTMLPageSetupDialog *form)
{
    // Children are looked up by object name, so a control renamed in the form must be renamed here
    // and in the click calls as well.
    return form->findChild<TcxColorComboBox *>(QStringLiteral("cbPageBkColor"));
}

void click(TQNWPHTMLPageSetupDialog *form, const char *name)
{
    form->findChild<QPushButton *>(QLatin1String(name))->click();
}

int itemCount(wp::WPDocument *doc, const QString &name)
{
    // Counts by hand because a lookup that returns one item would hide a duplicate. Names match
    // without regard to letter case, and an item of another mode does not count.
    int n = 0;
    for (const WPExtraDataItem &item : doc->extraData())
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0 && item.Mode == wp::wpxData)
            ++n;
    return n;
}

} // namespace

class tst__QNWPHTMLPageSetupDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then calls the slot of the same base name
    // once for each row it added.
    void extraDataIntegers_data();
    void extraDataIntegers();
    void backgroundSurvivesRtf();
    void form();
    void execute_data();
    void execute();
    void noEditor();
    void activationReloads();
};

void tst__QNWPHTMLPageSetupDlg::extraDataIntegers_data()
{
    QTest::addColumn<QByteArray>("existing"); // bytes of an item already there, empty for none
    QTest::addColumn<QString>("existingName");
    // Cast to TWPRTFExtraDataMode in the test: 1 is the binary mode that the integer functions
    // look at, 0 a mode they pass over.
    QTest::addColumn<int>("existingMode");
    QTest::addColumn<qint32>("readDefault");
    QTest::addColumn<qint32>("expectedBefore");
    QTest::newRow("missing") << QByteArray() << QString() << 0 << qint32(0xFFFFFF) << qint32(0xFFFFFF);
    // The bytes are read lowest first: 11 22 33 00 gives 0x00332211.
    QTest::newRow("four bytes") << QByteArray("\x11\x22\x33\x00", 4) << "page-background-color" << 1 << qint32(0)
                                << qint32(0x332211);
    QTest::newRow("other letter case") << QByteArray("\x11\x22\x33\x00", 4) << "Page-Background-COLOR" << 1 << qint32(0)
                                       << qint32(0x332211);
    // A short item replaces just the low bytes of the default: 11 22 laid over 0x1FFFFFFF gives
    // 0x1FFF2211.
    QTest::newRow("two bytes over the default")
        << QByteArray("\x11\x22", 2) << "page-background-color" << 1 << qint32(0x1FFFFFFF) << qint32(0x1FFF2211);
    QTest::newRow("text item not seen") << QByteArray("\x11\x22\x33\x00", 4) << "page-background-color" << 0
                                        << qint32(0x00ABCDEF) << qint32(0x00ABCDEF);
}

void tst__QNWPHTMLPageSetupDlg::extraDataIntegers()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, existingName);
    QFETCH(int, existingMode);
    QFETCH(qint32, readDefault);
    QFETCH(qint32, expectedBefore);
    wp::WPDocument doc;
    // The "missing" row has no name and so leaves the document without an item.
    if (!existingName.isEmpty()) {
        WPExtraDataItem item;
        item.Name = existingName;
        item.Data = existing;
        item.Mode = wp::TWPRTFExtraDataMode(existingMode);
        doc.extraData().append(item);
    }
    // Read first, because the writes below replace the value this row starts from.
    QCOMPARE(GetExtraDataInteger(&doc, PageBackgroundColorName, readDefault), expectedBefore);
    // Writing twice keeps one item with the last value; an item differing only in letter
    // case is the one overwritten.
    QCOMPARE(SetExtraDataInteger(&doc, PageBackgroundColorName, 0x00102030), 4);
    QCOMPARE(SetExtraDataInteger(&doc, PageBackgroundColorName, 0x00405060), 4);
    QCOMPARE(itemCount(&doc, PageBackgroundColorName), 1);
    QCOMPARE(GetExtraDataInteger(&doc, PageBackgroundColorName, 0), qint32(0x00405060));
    const WPExtraDataItem *item = doc.findExtraData(PageBackgroundColorName, wp::wpxData);
    QVERIFY(item);
    // The item ends up with four bytes, lowest first, even in the row that began with two:
    // 0x00405060 is stored as 60 50 40 00.
    QCOMPARE(item->Data, QByteArray("\x60\x50\x40\x00", 4));
    // An item that was found keeps its own spelling, such as Page-Background-COLOR. A newly made
    // one must carry both RTF flags, since the colour has to travel with a saved document.
    if (existingMode == 1)
        QCOMPARE(item->Name, existingName);
    else
        QVERIFY(item->Options.testFlags(wp::wpxSaveToRTF | wp::wpxLoadFromRTF));
}

void tst__QNWPHTMLPageSetupDlg::backgroundSurvivesRtf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("background.rtf"));
    TdWPRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("Coloured page"));
    SetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, 0x00C0FFEE);
    QVERIFY(edit.SaveToFile(path, false, QStringLiteral("RTF")));
    TdWPRichText other;
    QVERIFY(other.LoadFromFile(path, true, QStringLiteral("RTF")));
    QCOMPARE(other.document()->toPlainText(), QStringLiteral("Coloured page"));
    // The default differs from the stored colour, so an item lost on the way would come back as
    // 0x1FFFFFFF and fail.
    QCOMPARE(GetExtraDataInteger(other.RTFData(), PageBackgroundColorName, 0x1FFFFFFF), qint32(0x00C0FFEE));
    const WPExtraDataItem *item = other.RTFData()->findExtraData(PageBackgroundColorName, wp::wpxData);
    QVERIFY(item);
    QCOMPARE(item->Data.size(), 4);
}

void tst__QNWPHTMLPageSetupDlg::form()
{
    TQNWPHTMLPageSetupDialog form;
    QCOMPARE(form.windowTitle(), QStringLiteral("HTML Page Properties"));
    QCOMPARE(form.size(), QSize(248, 107));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Background-Color:"));
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("btnOk"));
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QVERIFY(ok->isDefault());
    QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
    TcxColorComboBox *c = combo(&form);
    QCOMPARE(c->DefaultColor(), QColor(Qt::white));
    QCOMPARE(c->itemText(0), QStringLiteral("Default"));
    QStringList names;
    // Entry 0 is "Default", so the sixteen named colours start at index 1. Joining them into one
    // list checks their order too.
    for (int i = 1; i <= 16; ++i)
        names << c->itemText(i);
    QCOMPARE(names, QStringList({"Black", "Silver", "Gray", "White", "Maroon", "Red", "Purple", "Fuchsia", "Green",
                        "Lime", "Olive", "Yellow", "Navy", "Blue", "Teal", "Aqua"}));
}

void tst__QNWPHTMLPageSetupDlg::execute_data()
{
    QTest::addColumn<bool>("modifiedBefore");
    QTest::addColumn<bool>("readOnly");
    // The value -1 can stand for "none" because the test skips storing a negative value and later
    // reads with -1 as the default.
    QTest::addColumn<qint32>("stored");  // -1: none
    QTest::addColumn<QString>("action"); // ok, pick (Navy, then OK), cancel, refuse, createAndFree
    QTest::addColumn<bool>("result");
    QTest::addColumn<qint32>("storedAfter"); // -1: none
    QTest::addColumn<bool>("modifiedAfter");
    // With nothing stored the form starts at white, and OK stores it as 0xFFFFFF. OK marks the
    // document modified even if the user changed nothing.
    QTest::newRow("OK without change stores white") << false << false << -1 << "ok" << true << 0xFFFFFF << true;
    QTest::newRow("OK without change keeps the stored colour")
        << false << false << 0x0000FF << "ok" << true << 0x0000FF << true;
    // Navy is red 0, green 0, blue 0x80; with blue in the third byte that is stored as 0x800000.
    QTest::newRow("OK after picking Navy") << false << false << -1 << "pick" << true << 0x800000 << true;
    QTest::newRow("Cancel restores unmodified") << false << false << -1 << "cancel" << false << -1 << false;
    QTest::newRow("Cancel restores modified") << true << false << -1 << "cancel" << false << -1 << true;
    // The action "none" matches no branch below, so no click is queued. Execute has to return
    // without showing the form, or the test would hang.
    QTest::newRow("read-only editor refused") << false << true << -1 << "none" << false << -1 << false;
    QTest::newRow("environment refuses") << false << false << -1 << "refuse" << false << -1 << false;
    QTest::newRow("create and free") << false << false << -1 << "createAndFree" << false << -1 << false;
}

void tst__QNWPHTMLPageSetupDlg::execute()
{
    QFETCH(bool, modifiedBefore);
    QFETCH(bool, readOnly);
    QFETCH(qint32, stored);
    QFETCH(QString, action);
    QFETCH(bool, result);
    QFETCH(qint32, storedAfter);
    QFETCH(bool, modifiedAfter);
    TdWPRichText edit;
    QTextCursor(edit.document()).insertText(QStringLiteral("text"));
    if (stored >= 0)
        SetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, stored);
    // Text and colour go in before this call, so the dialog starts from the row's flag whatever
    // the preparation did to it.
    edit.SetModified(modifiedBefore);
    edit.SetReadOnly(readOnly);
    TQNWPHTMLPageSetupDlg dlg;
    dlg.SetEditBox(&edit);
    // The environment is not handed to the dialog; that it exists is enough for its hook to be
    // asked. It must stay alive until Execute returns.
    TWPToolsEnviroment env;
    int asked = 0;
    env.BeforeExecuteDialog = [&](QObject *, TWPCustomRtfEdit *e, TWPCustomAttrDlg *d, QWidget *form, bool &abort) {
        QCOMPARE(e, &edit);
        QCOMPARE(d, &dlg);
        QVERIFY(qobject_cast<TQNWPHTMLPageSetupDialog *>(form));
        ++asked;
        if (action == QLatin1String("refuse"))
            abort = true;
    };
    // In this mode Execute neither asks the environment nor shows the form, and it returns false.
    dlg.CreateAndFreeDialog = action == QLatin1String("createAndFree");
    if (action == QLatin1String("ok"))
        onForm([](TQNWPHTMLPageSetupDialog *f) { click(f, "btnOk"); });
    else if (action == QLatin1String("pick"))
        onForm([](TQNWPHTMLPageSetupDialog *f) {
            combo(f)->SetColorValue(QColor(0, 0, 0x80));
            click(f, "btnOk");
        });
    else if (action == QLatin1String("cancel"))
        onForm([](TQNWPHTMLPageSetupDialog *f) { click(f, "btnCancel"); });
    QCOMPARE(dlg.Execute(), result);
    QVERIFY(!dlg.Form());
    // The hook is asked once when the form is about to be shown. A read-only editor and the
    // create-and-free mode end before that point.
    QCOMPARE(asked, (action == QLatin1String("ok") || action == QLatin1String("pick") ||
                        action == QLatin1String("cancel") || action == QLatin1String("refuse"))
                        ? 1
                        : 0);
    // After Cancel or a refusal there must be no item at all, which the default of -1 makes
    // visible.
    QCOMPARE(GetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, -1), storedAfter);
    QCOMPARE(edit.Modified(), modifiedAfter);
    // OK also recolours the editor: its paper colour, converted back to the integer form, equals
    // the stored value.
    if (result)
        QCOMPARE(ColorToTColor(edit.PaperColor()), storedAfter);
}

void tst__QNWPHTMLPageSetupDlg::noEditor()
{
    TQNWPHTMLPageSetupDlg dlg;
    // Has to run before an editor is created, since constructing one below makes it the current
    // editor.
    QVERIFY(!TWPCustomRtfEdit::GlobalCurrentEditor());
    QVERIFY(!dlg.Execute());
    // The current editor stands in for a missing EditBox.
    TdWPRichText edit;
    QCOMPARE(TWPCustomRtfEdit::GlobalCurrentEditor(), &edit);
    onForm([](TQNWPHTMLPageSetupDialog *f) { click(f, "btnOk"); });
    QVERIFY(dlg.Execute());
    QCOMPARE(GetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, -1), 0xFFFFFF);
}

void tst__QNWPHTMLPageSetupDlg::activationReloads()
{
    TdWPRichText edit;
    SetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, 0x008000);
    TQNWPHTMLPageSetupDialog form;
    form.FEditBox = &edit;
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers at once, so the combo box can be checked on the next line although the
    // form was never shown.
    QApplication::sendEvent(&form, &activate);
    // 0x008000 has just its middle byte set, which is green at 0x80 and matches the named entry.
    QCOMPARE(combo(&form)->ColorValue(), QColor(0, 0x80, 0));
    QCOMPARE(combo(&form)->currentText(), QStringLiteral("Green"));
    // Stored anew while the form was in the background: the next activation shows it.
    SetExtraDataInteger(edit.RTFData(), PageBackgroundColorName, 0x123456);
    QApplication::sendEvent(&form, &activate);
    // Red comes from the lowest byte: 0x123456 is red 0x56, green 0x34, blue 0x12, a colour
    // outside the named list.
    QCOMPARE(combo(&form)->ColorValue(), QColor(0x56, 0x34, 0x12));
}

QTEST_MAIN(tst__QNWPHTMLPageSetupDlg)
#include "tst__QNWPHTMLPageSetupDlg.moc"
