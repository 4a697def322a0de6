/*
 * Checks how language tables reach strings, actions, forms and message boxes. XML constants go
 * through an in-memory buffer into a TWPLanguageControl, and the tests past plain lookup install
 * that control as the global localisation through GlobalLanguage, which withdraws it at the end of
 * its scope. Loading a table is not enough for texts already in use: WPLoadStr and existing
 * actions and forms change at the reload calls that follow. Forms take part only while
 * WPSetLocalizeDialogForms is on, so the tests set that switch before they expect a translated
 * form.
 */
#include "WPLanguageControl.h"

#include "MessageBoxAnswer.h"
#include "WPColorComboBox.h"
#include "WPCustomAttrDlg.h"
#include "WPStdActions.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The buffer belongs to the parent, so callers pass the control itself and nothing has to be
// deleted by hand.
QBuffer *stream(const QByteArray &xml, QObject *parent)
{
    auto *buffer = new QBuffer(parent);
    // Filled before it is opened, because QBuffer ignores setData while it is open.
    buffer->setData(xml);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// WPADeleteText has a C but no H, and there is no WPAItalic at all; actionsAndStringsReload relies
// on the missing italic entry to see the English caption stay.
const QByteArray kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<WPTools language="DE">
  <WPString><CM>cm</CM><INCH>Zoll</INCH></WPString>
  <WPAction><WPABold C="Fett" H="Fettschrift"/><WPADeleteText C="Löschen"/></WPAction>
  <WPTDlg><TestForm><Caption>Testformular</Caption><okButton>Übernehmen</okButton><note>Hinweis</note></TestForm></WPTDlg>
</WPTools>)";

// Shares INCH with kTable and adds wpInsertBookmark: a merge has to override the one and keep CM,
// while a load leaves just these two texts.
const QByteArray kAddition =
    R"(<WPTools><WPString><INCH>Zoll (Zusatz)</INCH><wpInsertBookmark>Lesezeichen einfügen</wpInsertBookmark></WPString></WPTools>)";

// A dialog form with one control of each kind the tables reach, and a text of its own.
class TTestForm : public TWPShadedForm
{
public:
    TTestForm()
    {
        // The tables list this form as TestForm, without the leading T.
        setObjectName(QStringLiteral("TTestForm"));
        setWindowTitle(QStringLiteral("Test form"));
        auto *layout = new QVBoxLayout(this);
        // Adding to the layout makes the form the owner; the concrete pointer type is returned so
        // that it fits the typed member.
        auto add = [&](auto *widget, const char *name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
            return widget;
        };
        label = add(new QLabel(QStringLiteral("&Name:")), "LabelName");
        check = add(new QCheckBox(QStringLiteral("&Bold")), "Bold");
        group = add(new QGroupBox(QStringLiteral("Options")), "OptionsGroup");
        combo = add(new QComboBox, "Kind");
        combo->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Centered")});
        tree = add(new QTreeWidget, "List");
        tree->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Name")});
        width = add(new QDoubleSpinBox, "Width");
        // The suffix follows the general string CM, not the form's own Width entry, which replaces
        // the special value text: with kFormTable the box shows "Automatisch" and " Zentimeter".
        width->setSuffix(QStringLiteral(" cm"));
        width->setSpecialValueText(QStringLiteral("Auto"));
        tabs = add(new QTabWidget, "Tabs");
        page = new QWidget;
        // The page carries the name by which its tab title is found, PageFont in the table.
        page->setObjectName(QStringLiteral("PageFont"));
        tabs->addTab(page, QStringLiteral("Font"));
        colors = add(new TcxColorComboBox, "Colour");
        buttons = add(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel), "ButtonBox");
        // Comes last because it works on finished, named controls. It also has to be called from
        // this constructor: a virtual call made while the base is being built would not reach the
        // retranslate below, and note would stay empty.
        Localize();
    }
    // A text no control holds; retranslate is the one place that sets it, so it shows whether that
    // hook was reached.
    QString note;
    QLabel *label;
    QCheckBox *check;
    QGroupBox *group;
    QComboBox *combo;
    QTreeWidget *tree;
    QDoubleSpinBox *width;
    QTabWidget *tabs;
    QWidget *page;
    TcxColorComboBox *colors;
    QDialogButtonBox *buttons;

protected:
    void retranslate() override { note = FormText(QStringLiteral("Note"), QStringLiteral("A note")); }
};

// What the test form shows.
QStringList shown(const TTestForm &f)
{
    // The positions are fixed, as openFormsFollowTheLanguage replaces index 0, the window title,
    // alone. The last colour is asked for by count, since "Custom..." closes the list.
    return {f.windowTitle(), f.label->text(), f.check->text(), f.check->toolTip(), f.group->title(),
        f.combo->itemText(0) + u'|' + f.combo->itemText(1) + u'|' + f.combo->itemText(2),
        f.tree->headerItem()->text(0) + u'|' + f.tree->headerItem()->text(1),
        f.width->specialValueText() + u'|' + f.width->suffix(), f.tabs->tabText(0),
        f.colors->itemText(0) + u'|' + f.colors->itemText(1) + u'|' + f.colors->itemText(f.colors->count() - 1),
        f.buttons->button(QDialogButtonBox::Ok)->text() + u'|' + f.buttons->button(QDialogButtonBox::Cancel)->text(),
        f.note};
}

// Covers the shapes a form text can take: element text, a Hint attribute, and lists split by bars
// whose parts go to items or columns by position. Common holds button and colour texts that belong
// to no single form.
const QByteArray kFormTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<WPTools language="DE">
  <WPString><CM>Zentimeter</CM><wpSaveChanges>Änderungen speichern?</wpSaveChanges></WPString>
  <WPTDlg>
    <TestForm>
      <Caption>Testformular</Caption>
      <LabelName>&amp;Name:</LabelName>
      <Bold Hint="Fette Schrift">&amp;Fett</Bold>
      <OptionsGroup>Optionen</OptionsGroup>
      <Kind Items="Links|Rechts|Zentriert"/>
      <List Columns="Art|Name"/>
      <Width>Automatisch</Width>
      <PageFont>Schrift</PageFont>
      <Note>Eine Notiz</Note>
    </TestForm>
    <Common>
      <OK>OK</OK><Cancel>Abbrechen</Cancel><Yes>&amp;Ja</Yes><No>&amp;Nein</No><Confirm>Bestätigen</Confirm>
      <Colors Default="Standard" Black="Schwarz" Custom="Benutzerdefiniert..."/>
    </Common>
  </WPTDlg>
</WPTools>)";

// The same form in a language whose table lacks most of its texts.
const QByteArray kPartialTable =
    R"(<WPTools><WPTDlg><TestForm><Caption>Modulo di prova</Caption></TestForm></WPTDlg></WPTools>)";

// Installs a language control as the global localisation for one test.
struct GlobalLanguage
{
    // Has to stand before localization, which keeps its address: members are destroyed in reverse
    // order, so the control outlives the interface.
    TWPLanguageControl control;
    TWPLocalizationInterface localization{&control};
    GlobalLanguage() { WPSetGlobalLocalization(&localization); }
    // The body runs while both members still exist, so the global pointer is gone before its
    // target. The reload comes last, with nothing installed, so that no text of this test stays
    // for the next one.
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
    void openFormsFollowTheLanguage();
    void messageBoxesSpeakTheLanguage();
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
    // INCH turns from "Zoll" into "Zoll (Zusatz)", while CM, which the addition lacks, must
    // survive.
    QVERIFY(control.MergeFromStream(stream(kAddition, &control)));
    QVERIFY(control.GetString(QStringLiteral("WPString/INCH"), text));
    QCOMPARE(text, QStringLiteral("Zoll (Zusatz)"));
    QVERIFY(control.GetString(QStringLiteral("WPString/CM"), text));
    // Loading replaces everything.
    QVERIFY(control.LoadFromStream(stream(kAddition, &control)));
    QVERIFY(!control.GetString(QStringLiteral("WPString/CM"), text));
    // INCH and wpInsertBookmark: texts are counted, not the groups around them.
    QCOMPARE(control.Count(), 2);
}

void tst_WPLanguageControl::brokenTablesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    // The CM entry is complete before the input breaks off, so a reader that stored entries while
    // parsing would already have changed the table.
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
    // The number at the end is not part of the table's name: WPABold1 takes its texts from the
    // entry WPABold.
    TWPToolsAction *bold = TWPToolsAction::Create(QStringLiteral("WPABold1"), &list);
    TWPToolsAction *deleteText = TWPToolsAction::Create(QStringLiteral("WPADeleteText1"), &list);
    TWPToolsAction *italic = TWPToolsAction::Create(QStringLiteral("WPAItalic1"), &list);
    // Keeps the action's own caption, so "Löschen" from the table must not replace "Delete Text".
    deleteText->SetUseOwnCaption(true);
    GlobalLanguage language;
    QVERIFY(language.control.LoadFromStream(stream(kTable, &language.control)));
    // Loaded but not reloaded yet, so the fallback still comes back.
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
    // The table handed over is empty, yet it shuts out the global German one, and the built-in
    // "Bold" remains.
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
    // The switch is still off, so the call must leave the title alone although a fitting table is
    // installed.
    WPLocalizeForm(&form, QStringLiteral("TestForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Test form"));
    WPSetLocalizeDialogForms(true);
    // The second argument picks the section of the table, the object names pick the entries in it,
    // and Caption goes to the window title. No reload is needed before this call.
    WPLocalizeForm(&form, QStringLiteral("TestForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Testformular"));
    QCOMPARE(ok->text(), QStringLiteral("Übernehmen"));
    QCOMPARE(note->text(), QStringLiteral("Hinweis"));
}

// A form made in one language takes the next when the texts are reloaded; a text the table
// lacks goes back to the form's English, not to the language before.
void tst_WPLanguageControl::openFormsFollowTheLanguage()
{
    GlobalLanguage language;
    WPSetLocalizeDialogForms(true);
    // Localising is on but the table is still empty, so this form shows the English written in its
    // constructor.
    TTestForm form;
    const QStringList english = shown(form);
    QCOMPARE(english, (QStringList{"Test form", "&Name:", "&Bold", "", "Options", "Left|Right|Centered", "Kind|Name",
                          "Auto| cm", "Font", "Default|Black|Custom...", "OK|Cancel", "A note"}));

    QVERIFY(language.control.LoadFromStream(stream(kFormTable, &language.control)));
    // Reaches the open form without a call on the form itself.
    WPReloadGlobalStrings();
    const QStringList german{"Testformular", "&Name:", "&Fett", "Fette Schrift", "Optionen", "Links|Rechts|Zentriert",
        "Art|Name", "Automatisch| Zentimeter", "Schrift", "Standard|Schwarz|Benutzerdefiniert...", "OK|Abbrechen",
        "Eine Notiz"};
    QCOMPARE(shown(form), german);
    // A form made in the language speaks it at once.
    TTestForm later;
    QCOMPARE(shown(later), german);

    QVERIFY(language.control.LoadFromStream(stream(kPartialTable, &language.control)));
    WPReloadGlobalStrings();
    QStringList partial = english;
    partial[0] = QStringLiteral("Modulo di prova");
    QCOMPARE(shown(form), partial);
    // This form was built in German and still has to fall back to English, so the English texts
    // must be kept apart from what is on screen.
    QCOMPARE(shown(later), partial);

    // Switched off, forms keep what they show and new ones stay English.
    QVERIFY(language.control.LoadFromStream(stream(kFormTable, &language.control)));
    // Turned off before the reload, or the German table just loaded would reach the open forms.
    WPSetLocalizeDialogForms(false);
    WPReloadGlobalStrings();
    QCOMPARE(shown(form), partial);
    TTestForm off;
    QCOMPARE(shown(off), english);
}

void tst_WPLanguageControl::messageBoxesSpeakTheLanguage()
{
    GlobalLanguage language;
    WPSetLocalizeDialogForms(true);
    QVERIFY(language.control.LoadFromStream(stream(kFormTable, &language.control)));
    WPReloadGlobalStrings();
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // The list holds the box's title and then its button texts; the message itself is not in it.
    const QStringList box = answerMessageBox([&] {
        // The title goes in as English and is translated from Common, while the caller has to
        // fetch the message with WPLoadStr.
        answer = WPMessageBox(nullptr, QMessageBox::Question, QStringLiteral("Confirm"),
            WPLoadStr(QStringLiteral("wpSaveChanges"), QStringLiteral("Save changes?")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    });
    QCOMPARE(box, (QStringList{"Bestätigen", "&Ja", "&Nein", "Abbrechen"}));
    // Which button closes the box is left open; what counts is that an offered answer replaced the
    // initial NoButton.
    QVERIFY(answer == QMessageBox::Yes || answer == QMessageBox::No || answer == QMessageBox::Cancel);
}

QTEST_MAIN(tst_WPLanguageControl)
#include "tst_WPLanguageControl.moc"
