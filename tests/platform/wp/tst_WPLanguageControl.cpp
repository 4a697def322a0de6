#include "WPLanguageControl.h"
#include "WPStdActions.h"

#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QBuffer *stream(const QByteArray &xml, QObject *parent)
{
    auto *buffer = new QBuffer(parent);
    buffer->setData(xml);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

const QByteArray kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<WPTools language="DE">
  <WPString><CM>cm</CM><INCH>Zoll</INCH></WPString>
  <WPAction><WPABold C="Fett" H="Fettschrift"/><WPADeleteText C="Löschen"/></WPAction>
  <WPTDlg><TestForm><Caption>Testformular</Caption><okButton>Übernehmen</okButton><note>Hinweis</note></TestForm></WPTDlg>
</WPTools>)";

const QByteArray kAddition = R"(<WPTools><WPString><INCH>Zoll (Zusatz)</INCH><wpInsertBookmark>Lesezeichen einfügen</wpInsertBookmark></WPString></WPTools>)";

// Installs a language control as the global localisation for one test.
struct GlobalLanguage
{
    TWPLanguageControl control;
    TWPLocalizationInterface localization{&control};
    GlobalLanguage() { WPSetGlobalLocalization(&localization); }
    ~GlobalLanguage()
    {
        WPSetGlobalLocalization(nullptr);
        WPSetLocalizeDialogForms(false);
        WPReloadGlobalStrings();
    }
};

} // namespace

class tst_WPLanguageControl : public QObject
{
    Q_OBJECT

private slots:
    void loadReplacesAndMergeAdds();
    void brokenTablesChangeNothing_data();
    void brokenTablesChangeNothing();
    void actionsAndStringsReload();
    void formsLocaliseThemselvesWhenSwitchedOn();
};

void tst_WPLanguageControl::loadReplacesAndMergeAdds()
{
    TWPLanguageControl control;
    QVERIFY(control.LoadFromStream(stream(kTable, &control)));
    QString text;
    QVERIFY(control.GetString(QStringLiteral("WPAction/WPABold/C"), text));
    QCOMPARE(text, QStringLiteral("Fett"));
    QVERIFY(control.GetString(QStringLiteral("WPTDlg/TestForm/Caption"), text));
    QCOMPARE(text, QStringLiteral("Testformular"));
    QVERIFY(control.MergeFromStream(stream(kAddition, &control)));
    QVERIFY(control.GetString(QStringLiteral("WPString/INCH"), text));
    QCOMPARE(text, QStringLiteral("Zoll (Zusatz)"));
    QVERIFY(control.GetString(QStringLiteral("WPString/CM"), text));
    // Loading replaces everything.
    QVERIFY(control.LoadFromStream(stream(kAddition, &control)));
    QVERIFY(!control.GetString(QStringLiteral("WPString/CM"), text));
    QCOMPARE(control.Count(), 2);
}

void tst_WPLanguageControl::brokenTablesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not closed") << QByteArray("<WPTools><WPString><CM>x</CM>");
    QTest::newRow("not XML") << QByteArray("{\"CM\": \"x\"}");
}

void tst_WPLanguageControl::brokenTablesChangeNothing()
{
    QFETCH(QByteArray, xml);
    TWPLanguageControl control;
    QVERIFY(control.LoadFromStream(stream(kTable, &control)));
    const int count = control.Count();
    QVERIFY(!control.LoadFromStream(stream(xml, &control)));
    QVERIFY(!control.MergeFromStream(stream(xml, &control)));
    QCOMPARE(control.Count(), count);
    QVERIFY(!control.LoadFromStream(nullptr));
}

void tst_WPLanguageControl::actionsAndStringsReload()
{
    // Actions made before the language is loaded take its texts at the reload.
    TActionList list;
    TWPToolsAction *bold = TWPToolsAction::Create(QStringLiteral("WPABold1"), &list);
    TWPToolsAction *deleteText = TWPToolsAction::Create(QStringLiteral("WPADeleteText1"), &list);
    TWPToolsAction *italic = TWPToolsAction::Create(QStringLiteral("WPAItalic1"), &list);
    deleteText->SetUseOwnCaption(true);
    GlobalLanguage language;
    QVERIFY(language.control.LoadFromStream(stream(kTable, &language.control)));
    QCOMPARE(WPLoadStr(QStringLiteral("INCH"), QStringLiteral("inch")), QStringLiteral("inch"));
    WPReloadGlobalStrings();
    WPReloadActionStrings();
    QCOMPARE(WPLoadStr(QStringLiteral("INCH"), QStringLiteral("inch")), QStringLiteral("Zoll"));
    QCOMPARE(WPLoadStr(QStringLiteral("wpMissing"), QStringLiteral("English")), QStringLiteral("English"));
    QCOMPARE(bold->Caption(), QStringLiteral("Fett"));
    QCOMPARE(bold->Hint(), QStringLiteral("Fettschrift"));
    QCOMPARE(deleteText->Caption(), QStringLiteral("Delete Text"));
    QCOMPARE(italic->Caption(), QStringLiteral("Italic")); // the table has no entry

    // One made after the switch speaks the language at once; given texts win over the global ones.
    TActionList other;
    TWPToolsAction *later = TWPToolsAction::Create(QStringLiteral("WPABold1"), &other);
    QCOMPARE(later->Caption(), QStringLiteral("Fett"));
    QCOMPARE(later->Hint(), QStringLiteral("Fettschrift"));
    TWPLanguageControl english;
    TWPToolsAction *given = TWPToolsAction::Create(QStringLiteral("WPABold1"), &other, &english);
    QCOMPARE(given->Caption(), QStringLiteral("Bold"));
}

void tst_WPLanguageControl::formsLocaliseThemselvesWhenSwitchedOn()
{
    GlobalLanguage language;
    QVERIFY(language.control.LoadFromStream(stream(kTable, &language.control)));
    QDialog form;
    form.setWindowTitle(QStringLiteral("Test form"));
    auto *ok = new QPushButton(QStringLiteral("Apply"), &form);
    ok->setObjectName(QStringLiteral("okButton"));
    auto *note = new QLabel(QStringLiteral("Note"), &form);
    note->setObjectName(QStringLiteral("note"));
    WPLocalizeForm(&form, QStringLiteral("TestForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Test form"));
    WPSetLocalizeDialogForms(true);
    WPLocalizeForm(&form, QStringLiteral("TestForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Testformular"));
    QCOMPARE(ok->text(), QStringLiteral("Übernehmen"));
    QCOMPARE(note->text(), QStringLiteral("Hinweis"));
}

QTEST_MAIN(tst_WPLanguageControl)
#include "tst_WPLanguageControl.moc"
