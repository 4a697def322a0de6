/*
 * Drives the style dialog through its form: listing and deleting styles, and saving and loading
 * style sheets. Where Execute is called, onForm is given a lambda beforehand, which works on the
 * form while Execute waits and must close it at the end. The load and save test instead builds the
 * form directly on a dialog object and calls its methods.
 */
#include "WPDialogTestSupport.h"
#include "WPOneStyleDlg.h"
#include "WPStyleDlg.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPStyleDlg : public QObject
{
    Q_OBJECT
private slots:
    void deleteAndValues();
    void loadAndSave_data();
    void loadAndSave();
    void noEditor();
};

// Body is added first and gets number 0, which deleteAndValues relies on. Title names Body as its
// next style.
static void twoStyles(TWPRichText &edit)
{
    TWPStyleCollection c;
    c.AddStyle({QStringLiteral("Body"), QString(), {QStringLiteral("Size=10")}});
    c.AddStyle(
        {QStringLiteral("Title"), QStringLiteral("Body"), {QStringLiteral("Size=20"), QStringLiteral("Bold=1")}});
    c.ApplyToEditor(&edit);
}

void tst_WPStyleDlg::deleteAndValues()
{
    TWPRichText edit;
    fillSmall(edit);
    twoStyles(edit);
    QTextBlockFormat uses;
    // The caret's paragraph now refers to style 0, Body, so deleting that style has a reference to
    // clear.
    uses.setProperty(wp::ParaStyle, 0);
    edit.textCursor().mergeBlockFormat(uses);
    // Clears the flag after the setup, so that the later check sees only what the dialog changed.
    edit.SetModified(false);
    TWPStyleDlg dlg;
    dlg.ShowValueList = true;
    dlg.SetEditBox(&edit);
    onForm<TWPStyleForm>([](TWPStyleForm *f) {
        auto *list = child<QListWidget>(f, "StyleList");
        QCOMPARE(list->count(), 2);
        f->selectStyle(QStringLiteral("Title"));
        // The last line was not among the values given to Title; it comes from its next name.
        QCOMPARE(child<QPlainTextEdit>(f, "ValueList")->toPlainText(),
            QStringLiteral("Size=20\nBold=1\nStyleNextName=Body"));
        screenshot(f, QStringLiteral("WPStyleDlg"));
        f->selectStyle(QStringLiteral("Body"));
        f->deleteStyle();
        QCOMPARE(list->count(), 1);
        f->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    });
    QVERIFY(dlg.Execute());
    QCOMPARE(edit.RTFData()->styles().size(), 1);
    // Title pointed to Body, so its next number must fall back to -1 once Body is gone.
    QCOMPARE(edit.RTFData()->styles().first().next, -1);
    QVERIFY(!edit.document()->firstBlock().blockFormat().hasProperty(wp::ParaStyle));
    QVERIFY(edit.Modified());
    // A single undo has to bring back both the style and the paragraph's reference to it.
    edit.document()->undo();
    QCOMPARE(edit.RTFData()->styles().size(), 2);
    QCOMPARE(edit.document()->firstBlock().blockFormat().intProperty(wp::ParaStyle), 0);
}

void tst_WPStyleDlg::loadAndSave_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("wpcss");
    QTest::newRow("CSS, keep existing") << false << false;
    QTest::newRow("WPCSS, overwrite") << true << true;
}

void tst_WPStyleDlg::loadAndSave()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, wpcss);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("styles.css"));
    TWPRichText source;
    twoStyles(source);
    // Changes the style in the document alone. A sheet with 30 points can then only come from the
    // document, since the collection said 10.
    source.RTFData()->styles()[0].charFormat.setFontPointSize(30);
    TWPStyleDlg saver;
    saver.SaveCSSAsWPCSS = wpcss;
    saver.SetEditBox(&source);
    {
        TWPStyleForm form(&saver);
        QVERIFY(form.saveStyles(file));
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Size=30 is the WPCSS spelling. Plain CSS writes the size as a font-size property, so the
    // text must be found only when wpcss is set.
    QCOMPARE(f.readAll().contains("Size=30"), wpcss);

    TWPRichText target;
    fillSmall(target);
    TWPStyleCollection one;
    one.AddStyle({QStringLiteral("Body"), QString(), {QStringLiteral("Size=8")}});
    one.ApplyToEditor(&target);
    TWPStyleDlg loader;
    loader.OverwriteAttr = overwrite;
    loader.SetEditBox(&target);
    TWPStyleForm form(&loader);
    QVERIFY(form.loadStyles(file));
    // Body is in both places and Title only in the file, which makes two styles in either row.
    // Only Body's size tells whether the file's 30 points replaced the existing 8.
    QCOMPARE(target.RTFData()->styles().size(), 2);
    QCOMPARE(target.RTFData()->styles().first().charFormat.fontPointSize(), overwrite ? 30.0 : 8.0);
    QVERIFY(target.Modified());
}

void tst_WPStyleDlg::noEditor()
{
    TWPStyleDlg dlg;
    bool seen = false;
    onForm<TWPStyleForm>(
        [](TWPStyleForm *f) {
        QCOMPARE(child<QListWidget>(f, "StyleList")->count(), 0);
        QVERIFY(!child<QPushButton>(f, "NewStyle")->isEnabled());
        // Called directly because a disabled button passes on no click. Without an editor the call
        // must return by itself, as the form is rejected only afterwards.
        f->newStyle();
        f->reject();
        },
        &seen);
    QVERIFY(!dlg.Execute());
    QVERIFY(seen);
}

QTEST_MAIN(tst_WPStyleDlg)
#include "tst_WPStyleDlg.moc"
