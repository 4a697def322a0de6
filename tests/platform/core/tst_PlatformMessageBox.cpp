/*
 * Checks which language the caption and buttons of a message box use, depending on the requested
 * text kind and on whether a translation table is set. Each row shows a real box, which a helper
 * answers while collecting its texts.
 */
#include "PlatformMessageBox.h"

#include "DialogTextTable.h"
#include "MessageBoxAnswer.h"

#include <QTest>

namespace {

// The caption and the sorted button texts of the box that `texts` shows.
QStringList shownTexts(TMessageDialogTexts texts)
{
    return answerMessageBox([texts] {
        ShowPlatformMessageDialog(
            QStringLiteral("Save the changes?"), mtConfirmation, mbYes | mbNo | mbCancel, 0, nullptr, texts);
    });
}

} // namespace

class tst_PlatformMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // The table is global to the program, so it is emptied after each row; otherwise the German
    // texts would reach the next one.
    void cleanup() { qn::setDialogTexts({}); }
    void texts_data();
    void texts();
};

void tst_PlatformMessageBox::texts_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("texts");
    QTest::addColumn<QStringList>("expected");
    // The caption comes first, then the buttons.
    const QStringList english{"Confirm", "&No", "&Yes", "Cancel"};
    QTest::newRow("English, no table") << false << int(mdtEnglish) << english;
    QTest::newRow("English, German table") << true << int(mdtEnglish) << english;
    QTest::newRow("translated, no table") << false << int(mdtTranslated) << english;
    // "Cancel" has no entry: its English text stays.
    QTest::newRow("translated, German table")
        << true << int(mdtTranslated) << QStringList{"Bestätigen", "&Ja", "&Nein", "Cancel"};
}

void tst_PlatformMessageBox::texts()
{
    QFETCH(bool, table);
    QFETCH(int, texts);
    QFETCH(QStringList, expected);
    // The keys are plain words without "&"; each translation brings its own access key.
    if (table)
        qn::setDialogTexts({{QStringLiteral("Confirm"), QStringLiteral("Bestätigen")},
            {QStringLiteral("Yes"), QStringLiteral("&Ja")}, {QStringLiteral("No"), QStringLiteral("&Nein")}});
    // Button order differs between platforms, so the buttons are compared sorted, while the
    // caption stays in front.
    QStringList sortedExpected = expected.mid(1);
    sortedExpected.sort();
    QCOMPARE(shownTexts(TMessageDialogTexts(texts)), QStringList{expected.first()} + sortedExpected);
}

QTEST_MAIN(tst_PlatformMessageBox)
#include "tst_PlatformMessageBox.moc"
