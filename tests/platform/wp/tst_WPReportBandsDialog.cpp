/*
 * Runs the report token conversion, the data base list of a super merge and the bands dialog
 * against real editors and checks the document that comes out. The token tests pass text through
 * ConvertTokens and compare the count, the remaining text, the fields, the bands and the modified
 * flag. The dialog test drives one form through adding, inserting, deleting, closing and
 * reopening, so each step starts from the document the previous one left. The last test shows the
 * dialog without an editor and then under an environment that refuses.
 */
#include "WPDialogTestSupport.h"
#include "WPReportBandsDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTreeWidget>

using namespace WPDialogTest;

class tst_WPReportBandsDialog : public QObject
{
    Q_OBJECT
private slots:
    void convertTokens();
    void convertTokensEdges_data();
    void convertTokensEdges();
    void dataBases_data();
    void dataBases();
    void bandsDialog();
    void noEditor();
};

static TWPRichText *editorWith(const QString &text)
{
    // The caller takes ownership; the tests hold the result in a unique_ptr.
    auto *edit = new TWPRichText;
    edit->resize(600, 400);
    QTextCursor(edit->document()).insertText(text);
    // Inserting the text left an undo step and set the modified flag. With both cleared, a later
    // Modified() or undo() speaks only for the conversion under test.
    edit->document()->clearUndoRedoStacks();
    edit->SetModified(false);
    return edit;
}

void tst_WPReportBandsDialog::convertTokens()
{
    std::unique_ptr<TWPRichText> edit(
        editorWith(QStringLiteral("<<#Customers>>Dear <<Name>>, you owe <<Amount:0.00>>.")));
    // The count of three includes the band token, although only the two merge fields appear in
    // fields().
    QCOMPARE(WPReport::ConvertTokens(edit.get(), 77, nullptr), 3);
    QCOMPARE(edit->document()->toPlainText(), QStringLiteral("Dear Name, you owe Amount."));
    const auto &fields = edit->RTFData()->fields();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0].type, wp::FieldType::MergeField);
    QCOMPARE(fields[0].name, QStringLiteral("Name"));
    QCOMPARE(fields[0].code, QStringLiteral("MERGEFIELD \"Name\""));
    QCOMPARE(fields[0].result.selectedText(), QStringLiteral("Name"));
    QCOMPARE(fields[1].name, QStringLiteral("Amount"));
    // The part after the colon goes into the field code and stays out of the name: Amount:0.00
    // gives the name Amount and the switch "0.00".
    QCOMPARE(fields[1].code, QStringLiteral("MERGEFIELD \"Amount\" \\@ \"0.00\""));
    const QList<WPReport::Band> bands = WPReport::bands(edit->document());
    QCOMPARE(bands.size(), 1);
    QCOMPARE(bands[0].Kind, TWPBandKind::Data);
    QCOMPARE(bands[0].Name, QStringLiteral("Customers"));
    QVERIFY(edit->Modified());
    // A single undo has to bring back the three tokens together, so the conversion must be one
    // edit block.
    edit->document()->undo();
    QCOMPARE(edit->document()->toPlainText(), QStringLiteral("<<#Customers>>Dear <<Name>>, you owe <<Amount:0.00>>."));
}

void tst_WPReportBandsDialog::convertTokensEdges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("after");
    QTest::newRow("no tokens") << "plain text" << 0 << "plain text";
    QTest::newRow("unclosed") << "a <<Name b" << 0 << "a <<Name b";
    QTest::newRow("not over a paragraph end") << "a <<Na\nme>> b" << 0 << "a <<Na\nme>> b";
    QTest::newRow("two in a row") << "<<A>><<B>>" << 2 << "AB";
    // A token with an empty name still counts and is removed without leaving a field name in the
    // text.
    QTest::newRow("empty name") << "x<<>>y" << 1 << "xy";
}

void tst_WPReportBandsDialog::convertTokensEdges()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, after);
    std::unique_ptr<TWPRichText> edit(editorWith(text));
    QCOMPARE(WPReport::ConvertTokens(edit.get(), 77, nullptr), count);
    QCOMPARE(edit->document()->toPlainText(), after);
    QCOMPARE(edit->Modified(), count > 0);
}

void tst_WPReportBandsDialog::dataBases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("two") << "Customers,Orders" << QStringList{"Customers", "Orders"};
    // Quotes keep a comma inside a name, so this text gives two entries, not three.
    QTest::newRow("quoted comma") << "\"A,B\",C" << QStringList{"A,B", "C"};
}

void tst_WPReportBandsDialog::dataBases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    TWPSuperMerge merge;
    merge.DataBases = text;
    QCOMPARE(merge.DataBaseList(), list);
}

void tst_WPReportBandsDialog::bandsDialog()
{
    std::unique_ptr<TWPRichText> edit(editorWith(QStringLiteral("Header line\nData line")));
    TWPSuperMerge merge;
    merge.DataBases = QStringLiteral("Customers,Orders");
    // Declared after the editor and the merge whose addresses it receives, so it is destroyed
    // before them.
    TWPReportBandsDialog dlg;
    dlg.SetSuperMerge(&merge);
    dlg.SetEditBox(edit.get());
    dlg.StayOnTop = true;
    dlg.DataBases = merge.DataBaseList();
    dlg.ShowAddDeleteButton = dlg.ShowInsertField = dlg.ShowFormulas = true;
    QVERIFY(dlg.Show());
    TWPReportBandsForm *form = dlg.Form();
    QVERIFY(form && form->isVisible());
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(child<QComboBox>(form, "DataBase")->count(), 2);
    auto *list = child<QTreeWidget>(form, "BandList");
    QCOMPARE(list->topLevelItemCount(), 0);

    // A header band on the first paragraph, a data band on the second.
    child<QComboBox>(form, "BandKind")->setCurrentIndex(int(TWPBandKind::Header));
    child<QLineEdit>(form, "BandName")->setText(QStringLiteral("Top"));
    edit->SetCPPosition(0);
    form->addBand();
    // "Header line" has 11 characters and its paragraph end takes position 11, so the second
    // paragraph starts at 12 and 13 lies inside it.
    edit->SetCPPosition(13);
    // The index is the enum value itself, so the box must list its entries in the order of
    // TWPBandKind.
    child<QComboBox>(form, "BandKind")->setCurrentIndex(int(TWPBandKind::Data));
    child<QLineEdit>(form, "BandName")->setText(QStringLiteral("Customers"));
    form->addBand();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Customers"));
    QCOMPARE(WPReport::bands(edit->document())[0].Kind, TWPBandKind::Header);

    // A field named from the data-base list.
    child<QComboBox>(form, "DataBase")->setCurrentIndex(1);
    child<QLineEdit>(form, "FieldName")->setText(QStringLiteral("Number"));
    form->insertField();
    QCOMPARE(edit->RTFData()->fields().last().name, QStringLiteral("Orders.Number"));
    screenshot(form, QStringLiteral("WPReportBandsDialog"));

    list->setCurrentItem(list->topLevelItem(0));
    form->deleteBand();
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(WPReport::bands(edit->document()).first().Name, QStringLiteral("Customers"));

    // Without the add and delete buttons and the fields.
    dlg.Close();
    // The same form pointer is used after Close and after the second Show, so closing must hide
    // the form, not delete it.
    QVERIFY(!form->isVisible());
    dlg.ShowAddDeleteButton = dlg.ShowInsertField = dlg.ShowFormulas = false;
    QVERIFY(dlg.Show());
    QVERIFY(!child<QPushButton>(form, "AddBand")->isVisible());
    QVERIFY(!child<QGroupBox>(form, "FieldGroup")->isVisible());
    dlg.Close();
}

void tst_WPReportBandsDialog::noEditor()
{
    TWPReportBandsDialog dlg;
    QVERIFY(dlg.Show());
    QCOMPARE(child<QTreeWidget>(dlg.Form(), "BandList")->topLevelItemCount(), 0);
    QVERIFY(!child<QPushButton>(dlg.Form(), "AddBand")->isEnabled());
    // Calling the slot directly bypasses the disabled button; without an editor it has to return
    // harmlessly.
    dlg.Form()->addBand();
    // An environment that refuses keeps the form from showing.
    dlg.Close();
    RefusingEnvironment refusing;
    QVERIFY(!dlg.Show());
    QCOMPARE(refusing.asked, 1);
    // Form() must be null after the refusal, although this dialog showed a form before.
    QVERIFY(!dlg.Form());
}

QTEST_MAIN(tst_WPReportBandsDialog)
#include "tst_WPReportBandsDialog.moc"
