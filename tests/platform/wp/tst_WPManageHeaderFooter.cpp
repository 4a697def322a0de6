/*
 * Drives the form that lists, adds, edits and deletes a document's headers and footers, and
 * compares its list with the document and the page model. Controls are found by object name, and
 * the combo boxes are set by enum value, so their item order has to match the enums. The form
 * works on the editor given to SetEditor and must empty its list when that editor is replaced or
 * destroyed.
 */
#include "WPDialogTestSupport.h"
#include "WPManageHeaderFooter.h"

#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTextEdit>

using namespace WPDialogTest;

class tst_WPManageHeaderFooter : public QObject
{
    Q_OBJECT
private slots:
    void addEditDelete();
    void firstPageAndLeftPages_data();
    void firstPageAndLeftPages();
    void noEditor();
};

void tst_WPManageHeaderFooter::addEditDelete()
{
    TWPRichText edit;
    fillSmall(edit);
    TWPManageHeaderFooter form;
    form.SetEditor(&edit);
    form.show();
    QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 0);
    child<QComboBox>(&form, "HFKind")->setCurrentIndex(wp::WPHeaderFooter::Footer);
    form.addHeaderFooter();
    child<QComboBox>(&form, "HFKind")->setCurrentIndex(wp::WPHeaderFooter::Header);
    form.addHeaderFooter();
    form.addHeaderFooter(); // the same again selects it
    QCOMPARE(edit.RTFData()->headersFooters().size(), 2);
    QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 2);
    // The footer was added first, yet the header stands in row 0, so the list does not follow the
    // order of adding.
    QCOMPARE(child<QListWidget>(&form, "HFList")->item(0)->text(), QStringLiteral("Section 0: Header, All pages"));
    QCOMPARE(child<QListWidget>(&form, "HFList")->currentRow(), 0);
    QVERIFY(edit.Modified());

    // Typing in the form edits the document's header.
    auto *text = child<QTextEdit>(&form, "HFText");
    text->setFocus();
    text->insertPlainText(QStringLiteral("Page head"));
    // The typed text has to be in the document at once, without closing the form or applying
    // anything.
    QCOMPARE(edit.RTFData()->headerFooter(wp::WPHeaderFooter::Header, wp::WPHeaderFooter::All, 0, false)->toPlainText(),
        QStringLiteral("Page head"));
    QCOMPARE(edit.pageModel()->headersFooters().size(), 2);
    screenshot(&form, QStringLiteral("WPManageHeaderFooter"));

    // Acts on the current row, which is the header, so the footer is what remains.
    form.deleteHeaderFooter();
    QCOMPARE(edit.RTFData()->headersFooters().size(), 1);
    QCOMPARE(edit.RTFData()->headersFooters().first().kind, wp::WPHeaderFooter::Footer);
    QCOMPARE(edit.pageModel()->headersFooters().size(), 1);
    QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 1);

    // Another editor: the form follows it.
    TWPRichText other;
    form.SetEditor(&other);
    QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 0);
}

void tst_WPManageHeaderFooter::firstPageAndLeftPages_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<bool>("facing");
    // A first-page header needs the section's title page and a left-page one needs facing pages;
    // each row expects its own switch on and the other off.
    QTest::newRow("first page") << int(wp::WPHeaderFooter::First) << true << false;
    QTest::newRow("left pages") << int(wp::WPHeaderFooter::Left) << false << true;
}

void tst_WPManageHeaderFooter::firstPageAndLeftPages()
{
    QFETCH(int, range);
    QFETCH(bool, titlePage);
    QFETCH(bool, facing);
    TWPRichText edit;
    fillSmall(edit);
    TWPManageHeaderFooter form;
    form.SetEditor(&edit);
    child<QComboBox>(&form, "HFRange")->setCurrentIndex(range);
    form.addHeaderFooter();
    // A missing section counts as having no title page.
    QCOMPARE(edit.RTFData()->section(0) && edit.RTFData()->section(0)->titlePage, titlePage);
    QCOMPARE(edit.RTFData()->facingPages(), facing);
    // The page model shows what was added.
    QCOMPARE(edit.pageModel()->headersFooters().size(), 1);
}

void tst_WPManageHeaderFooter::noEditor()
{
    TWPManageHeaderFooter form;
    form.SetEditor(nullptr);
    form.addHeaderFooter();
    QVERIFY(!child<QPushButton>(&form, "AddHF")->isEnabled());
    {
        // Lives in an inner scope so that it is destroyed while the form still works on it;
        // Editor() must then give null, not a dangling pointer.
        TWPRichText edit;
        form.SetEditor(&edit);
        form.addHeaderFooter();
        QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 1);
    }
    // The editor went: so did its list.
    QCOMPARE(form.Editor(), nullptr);
    QCOMPARE(child<QListWidget>(&form, "HFList")->count(), 0);
}

QTEST_MAIN(tst_WPManageHeaderFooter)
#include "tst_WPManageHeaderFooter.moc"
