#include "DialogTextTable.h"
#include "TranslationComponent.h"

#include <QtTest>

using qn::TranslationComponent;

namespace {
// A form with the properties the component translates.
struct Form
{
    Form()
    {
        owner.setObjectName(QStringLiteral("dmActions"));
        action = new QObject(&owner);
        action->setObjectName(QStringLiteral("XA_Save"));
        action->setProperty("Caption", QStringLiteral("Save"));
        action->setProperty("Hint", QStringLiteral("Save the text"));
        action->setProperty("UniqueIdent", QStringLiteral("{ID}"));
        component = new TranslationComponent(&owner);
        component->SetLanguages({"EN", "DE", "FR"});
        component->SetPropertyTexts(QStringLiteral("XA_Save.Caption"), {"Save", "Speichern", ""});
        component->SetPropertyTexts(QStringLiteral("XA_Save.Hint"), {"Save the text", "", ""});
        component->SetPropertyTexts(QStringLiteral("XA_Save.UniqueIdent"), {"{ID}", "{DE}", ""});
        component->SetDialogTexts(QStringLiteral("Yes"), {"Yes", "&Ja", ""});
        component->SetDialogTexts(QStringLiteral("Confirm"), {"Confirm", "Bestätigen", ""});
    }
    ~Form() { qn::setDialogTexts({}); }
    QObject owner;
    QObject *action;
    TranslationComponent *component;
};
} // namespace

class tst_TranslationComponent : public QObject
{
    Q_OBJECT

private slots:
    void switchesPropertiesAndDialogTexts_data();
    void switchesPropertiesAndDialogTexts();
    void excludedPropertiesAreDroppedWhenApplied();
    void doNotTranslateList();
    void componentsAtAnyDepth();
    void sharedTablesStayWhole();
    void unknownLanguageIsIgnored();
    void stringListsTakeTheTextLineByLine();
};

void tst_TranslationComponent::switchesPropertiesAndDialogTexts_data()
{
    QTest::addColumn<int>("translateType");
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("yes");
    QTest::newRow("German, missing hint from default") << int(TranslationComponent::ttGetDefault) << true << "DE"
                                                       << "Speichern"
                                                       << "Save the text"
                                                       << "&Ja";
    QTest::newRow("French, all from default") << int(TranslationComponent::ttGetDefault) << true << "FR"
                                              << "Save"
                                              << "Save the text"
                                              << "Yes";
    QTest::newRow("German, no change") << int(TranslationComponent::ttNoChange) << true << "DE"
                                       << "Speichern"
                                       << "Save the text"
                                       << "&Ja";
}

void tst_TranslationComponent::switchesPropertiesAndDialogTexts()
{
    QFETCH(int, translateType);
    QFETCH(bool, useDefault);
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, yes);
    Form form;
    form.action->setProperty("Hint", QStringLiteral("Save the text"));
    form.component->SetTranslateType(TranslationComponent::TTranslateType(translateType));
    form.component->SetUseDefaultLanguage(useDefault);
    form.component->SetLanguage(language);
    QCOMPARE(form.component->Language(), language);
    QCOMPARE(form.action->property("Caption").toString(), caption);
    QCOMPARE(form.action->property("Hint").toString(), hint);
    QCOMPARE(qn::dialogText(QStringLiteral("Yes")), yes);
    QCOMPARE(form.component->DialogText(QStringLiteral("Yes")), yes);
    QCOMPARE(qn::dialogText(QStringLiteral("Retry")), QStringLiteral("Retry")); // not in the table
    form.component->SetLanguage(QStringLiteral("EN"));
    QCOMPARE(form.action->property("Caption").toString(), QStringLiteral("Save"));
}

void tst_TranslationComponent::excludedPropertiesAreDroppedWhenApplied()
{
    Form form;
    form.component->BeginLoading();
    form.component->SetExcludedProperties({"UniqueIdent"});
    QVERIFY(form.component->TranslatedProperties().contains(
        QStringLiteral("XA_Save.UniqueIdent"))); // loading: not yet applied
    form.component->Loaded();
    QVERIFY(!form.component->TranslatedProperties().contains(QStringLiteral("XA_Save.UniqueIdent")));
    form.component->SetPropertyTexts(QStringLiteral("XA_Save.UniqueIdent"), {"{ID}", "{DE}", ""});
    form.component->SetLanguage(QStringLiteral("DE"));
    QCOMPARE(form.action->property("UniqueIdent").toString(), QStringLiteral("{ID}"));
}

void tst_TranslationComponent::doNotTranslateList()
{
    Form form;
    form.component->SetDoNotTranslate({"XA_Save.Caption"});
    form.component->SetLanguage(QStringLiteral("DE"));
    QCOMPARE(form.action->property("Caption").toString(), QStringLiteral("Save"));
    QCOMPARE(form.action->property("UniqueIdent").toString(), QStringLiteral("{DE}"));
}

// Components are found below the owner's children as well; of two with one name, the one
// nearer the owner takes the text.
void tst_TranslationComponent::componentsAtAnyDepth()
{
    Form form;
    auto *group = new QObject(&form.owner);
    group->setObjectName(QStringLiteral("Group"));
    auto *nested = new QObject(group);
    nested->setObjectName(QStringLiteral("XA_Nested"));
    auto *deepTwin = new QObject(group);
    deepTwin->setObjectName(QStringLiteral("Twin"));
    auto *twin = new QObject(&form.owner);
    twin->setObjectName(QStringLiteral("Twin"));
    for (QObject *object : {nested, deepTwin, twin})
        object->setProperty("Caption", QStringLiteral("English"));
    form.component->SetPropertyTexts(QStringLiteral("XA_Nested.Caption"), {"English", "Verschachtelt", ""});
    form.component->SetPropertyTexts(QStringLiteral("Twin.Caption"), {"English", "Zwilling", ""});
    form.component->SetLanguage(QStringLiteral("DE"));
    QCOMPARE(nested->property("Caption").toString(), QStringLiteral("Verschachtelt"));
    QCOMPARE(twin->property("Caption").toString(), QStringLiteral("Zwilling"));
    QCOMPARE(deepTwin->property("Caption").toString(), QStringLiteral("English"));
}

// One table handed to two components: excluding properties in one leaves the other's whole.
void tst_TranslationComponent::sharedTablesStayWhole()
{
    const QMap<QString, QStringList> table = {
        {QStringLiteral("XA_Save.Caption"), {"Save", "Speichern", ""}},
        {QStringLiteral("XA_Save.UniqueIdent"), {"{ID}", "{DE}", ""}},
    };
    Form first;
    Form second;
    for (Form *form : {&first, &second}) {
        form->component->BeginLoading();
        form->component->SetAllPropertyTexts(table);
    }
    first.component->SetExcludedProperties({"UniqueIdent"});
    first.component->Loaded();
    second.component->Loaded();
    QCOMPARE(first.component->TranslatedProperties(), QStringList{"XA_Save.Caption"});
    QCOMPARE(second.component->TranslatedProperties(), table.keys());
    second.component->SetLanguage(QStringLiteral("DE"));
    QCOMPARE(second.action->property("UniqueIdent").toString(), QStringLiteral("{DE}"));
}

void tst_TranslationComponent::unknownLanguageIsIgnored()
{
    Form form;
    form.component->SetLanguage(QStringLiteral("DE"));
    form.component->SetLanguage(QStringLiteral("XX"));
    QCOMPARE(form.component->Language(), QStringLiteral("DE"));
    QCOMPARE(form.action->property("Caption").toString(), QStringLiteral("Speichern"));
}

void tst_TranslationComponent::stringListsTakeTheTextLineByLine()
{
    Form form;
    form.action->setProperty("Items", QStringList({"One", "Two"}));
    form.component->SetPropertyTexts(QStringLiteral("XA_Save.Items"), {"One\nTwo", "Eins\nZwei", ""});
    form.component->SetLanguage(QStringLiteral("DE"));
    QCOMPARE(form.action->property("Items").toStringList(), QStringList({"Eins", "Zwei"}));
}

QTEST_GUILESS_MAIN(tst_TranslationComponent)
#include "tst_TranslationComponent.moc"
