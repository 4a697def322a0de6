/*
 * Checks how the list of property names excluded from translation is filled in its three
 * situations: on construction, after loading a stored list, and on plain assignment. The built-in
 * names are present in the end in each case; what differs is when they are added and whether
 * repeats survive.
 */
#include "_HVNLang.h"

#include <QtTest>

class tst_HVNLang : public QObject
{
    Q_OBJECT

private slots:
    void createdInCode();
    void loadedAddsOnlyMissingNames_data();
    void loadedAddsOnlyMissingNames();
    void assigningTheListOutsideLoadingKeepsTheNames();
};

// Two names occur twice in the built-in list, at 4 and 20 and at 19 and 31, so its 58 entries hold
// 56 different names. A new object keeps the repeats.
void tst_HVNLang::createdInCode()
{
    const QStringList names = THVNLang::ExcludedPropertyNames();
    QCOMPARE(names.size(), 58);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 56);
    QCOMPARE(names.at(4), QStringLiteral("LocalFormDesignerIdent"));
    QCOMPARE(names.at(20), QStringLiteral("LocalFormDesignerIdent"));
    QCOMPARE(names.at(19), QStringLiteral("MacroDataLinkField"));
    QCOMPARE(names.at(31), QStringLiteral("MacroDataLinkField"));
    QCOMPARE(names.first(), QStringLiteral("SchemaName"));
    QCOMPARE(names.last(), QStringLiteral("ADVFieldsSchemaName"));

    THVNLang lang;
    QCOMPARE(lang.TranslateType(), qn::TranslationComponent::ttGetDefault);
    QVERIFY(lang.UseDefaultLanguage());
    QCOMPARE(lang.ExcludedProperties(), names);
}

void tst_HVNLang::loadedAddsOnlyMissingNames_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expectedTail");
    QTest::addColumn<int>("expectedSize");
    QStringList allButLast = THVNLang::ExcludedPropertyNames();
    allButLast.removeDuplicates();
    // Leaves 55 names, so loading has exactly one to add, at the end.
    allButLast.removeAll(QStringLiteral("ADVFieldsSchemaName"));
    QStringList all = allButLast;
    all << QStringLiteral("ADVFieldsSchemaName");
    QTest::newRow("lacks the last name") << allButLast << QStringList({"ADVFieldsSchemaName"}) << 56;
    QTest::newRow("holds all 56") << all << QStringList({"ADVFieldsSchemaName"}) << 56;
    // One own entry plus the 56 built-in names gives 57, with the own entry staying first.
    QTest::newRow("own entries only") << QStringList({"Mine"}) << QStringList({"MacroName", "ADVFieldsSchemaName"})
                                      << 57;
}

void tst_HVNLang::loadedAddsOnlyMissingNames()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expectedTail);
    QFETCH(int, expectedSize);
    THVNLang lang;
    // Without this the assignment below would add the built-in names at once instead of waiting
    // for Loaded().
    lang.BeginLoading();
    lang.SetExcludedProperties(stored); // as read from a form: replaces the list
    QCOMPARE(lang.ExcludedProperties(), stored);
    lang.Loaded();
    const QStringList result = lang.ExcludedProperties();
    QCOMPARE(result.size(), expectedSize);
    QCOMPARE(result.mid(result.size() - expectedTail.size()), expectedTail);
    QCOMPARE(result.count(QStringLiteral("LocalFormDesignerIdent")), 1);
    QCOMPARE(result.count(QStringLiteral("MacroDataLinkField")), 1);
    QCOMPARE(result.first(), stored.first());
}

void tst_HVNLang::assigningTheListOutsideLoadingKeepsTheNames()
{
    THVNLang lang;
    lang.SetPropertyTexts(QStringLiteral("Action.FieldName"), {"a", "b"});
    lang.SetPropertyTexts(QStringLiteral("Action.Caption"), {"a", "b"});
    lang.SetExcludedProperties({"Caption"});
    const QStringList result = lang.ExcludedProperties();
    // "Caption" plus the 56 different built-in names.
    QCOMPARE(result.size(), 57);
    QCOMPARE(result.first(), QStringLiteral("Caption"));
    // Caption is excluded by the assigned list, so FieldName has to be covered by the names that
    // were kept.
    QVERIFY(lang.TranslatedProperties().isEmpty()); // both are excluded now
}

QTEST_GUILESS_MAIN(tst_HVNLang)
#include "tst_HVNLang.moc"
