/*
 * Checks that a collection of named paragraph styles, each a list of key=value strings, reaches an
 * editor's document as formats and survives being written to a style sheet and read back. The
 * tests fill a collection with AddStyle, hand it over with ApplyToEditor and look the styles up by
 * name in the document that RTFData returns. The sheet test runs once per save format and compares
 * the formats of two editors, one fed from the original collection and one from the reloaded file.
 */
#include "WPRichText.h"
#include "WPStyleCollection.h"

#include <QTemporaryDir>
#include <QTest>

class tst_WPStyleCollection : public QObject
{
    Q_OBJECT
private slots:
    void intoDocument();
    void onlyNewKeepsExisting();
    // Qt Test calls this first to collect the rows, then runs styleSheets once for each of them.
    void styleSheets_data();
    void styleSheets();
    void unreadable();
};

// The editor's three paragraph styles.
static TWPStyleCollection &headlines(TWPStyleCollection &c)
{
    // The empty second string means that no style follows; in the document this shows as next ==
    // -1.
    c.AddStyle({QStringLiteral("Default"), QString(), {QStringLiteral("Size=11")}});
    // Headline_1 names Headline_2 before that style has been added, so ApplyToEditor must also
    // resolve references that point forward.
    c.AddStyle({QStringLiteral("Headline_1"), QStringLiteral("Headline_2"),
        {"NumLevel=1", "IsOutline=1", "Bold=1", "Size=11", "nTextA=.", "Underline=1", "StyleNextName=Headline_2",
            "NumberLevel=1", "ParIsOutline=1"}});
    c.AddStyle({QStringLiteral("Headline_2"), QStringLiteral("Default"),
        {"NumLevel=2", "IsOutline=1", "Bold=1", "Size=11", "nTextA=.", "Underline=0", "StyleNextName=Default",
            "NumberLevel=2", "ParIsOutline=1"}});
    return c;
}

// Returns nullptr when no style bears the name. The comparison is case-sensitive, unlike the
// collection's Find.
static const wp::WPStyle *named(const wp::WPDocument *doc, const QString &name)
{
    for (const wp::WPStyle &s : doc->styles())
        if (s.name == name)
            return &s;
    return nullptr;
}

void tst_WPStyleCollection::intoDocument()
{
    TWPStyleCollection c;
    headlines(c);
    TWPRichText edit;
    c.ApplyToEditor(&edit);
    const wp::WPDocument *doc = edit.RTFData();
    QCOMPARE(doc->styles().size(), 3);
    const wp::WPStyle *h1 = named(doc, QStringLiteral("Headline_1"));
    const wp::WPStyle *h2 = named(doc, QStringLiteral("Headline_2"));
    const wp::WPStyle *def = named(doc, QStringLiteral("Default"));
    QVERIFY(h1 && h2 && def);
    QCOMPARE(h1->charFormat.fontPointSize(), 11.0);
    QCOMPARE(h1->charFormat.fontWeight(), int(QFont::Bold));
    QVERIFY(h1->charFormat.fontUnderline());
    QVERIFY(!h2->charFormat.fontUnderline());
    QCOMPARE(h1->blockFormat.headingLevel(), 1);
    QCOMPARE(h2->blockFormat.headingLevel(), 2);
    QCOMPARE(def->blockFormat.headingLevel(), 0);
    // next holds the number of another style, not its name. The chain runs from Headline_1 to
    // Headline_2 to Default and ends there with -1.
    QCOMPARE(h1->next, h2->number);
    QCOMPARE(h2->next, def->number);
    QCOMPARE(def->next, -1);
    // Written again, the styles replace themselves instead of doubling.
    c.ApplyToEditor(&edit);
    QCOMPARE(doc->styles().size(), 3);
    // Values changed in place after a first write are what the next write takes, also into
    // another document; so are styles removed and added.
    c.Styles()[1].setValue(QStringLiteral("Size"), QStringLiteral("16"));
    // Replacing the whole list drops Size=11 for Size=9 and adds Italic, while setValue above
    // changes a single key.
    c.Styles()[0].Values = {QStringLiteral("Size=9"), QStringLiteral("Italic=1")};
    TWPRichText other;
    // The first editor already holds the styles and must have them updated; the second starts
    // without them. Both have to end at 16, 9 and 11 points.
    for (TWPRichText *editor : {&edit, &other}) {
        c.ApplyToEditor(editor);
        QCOMPARE(named(editor->RTFData(), QStringLiteral("Headline_1"))->charFormat.fontPointSize(), 16.0);
        QCOMPARE(named(editor->RTFData(), QStringLiteral("Default"))->charFormat.fontPointSize(), 9.0);
        QVERIFY(named(editor->RTFData(), QStringLiteral("Default"))->charFormat.fontItalic());
        QCOMPARE(named(editor->RTFData(), QStringLiteral("Headline_2"))->charFormat.fontPointSize(), 11.0);
    }
    c.Styles().removeFirst();
    c.Styles().prepend({QStringLiteral("Quote"), QString(), {QStringLiteral("Size=13")}});
    c.ApplyToEditor(&other);
    QCOMPARE(named(other.RTFData(), QStringLiteral("Quote"))->charFormat.fontPointSize(), 13.0);
}

void tst_WPStyleCollection::onlyNewKeepsExisting()
{
    TWPRichText edit;
    TWPStyleCollection first;
    first.AddStyle({QStringLiteral("Default"), QString(), {QStringLiteral("Size=20")}});
    first.ApplyToEditor(&edit);
    TWPStyleCollection c;
    headlines(c);
    // With true as second argument, only styles whose names the document lacks are added. Default
    // therefore stays at 20 points although the collection says 11, and the two headlines bring
    // the count to 3.
    c.ApplyToEditor(&edit, true);
    QCOMPARE(edit.RTFData()->styles().size(), 3);
    QCOMPARE(named(edit.RTFData(), QStringLiteral("Default"))->charFormat.fontPointSize(), 20.0);
}

void tst_WPStyleCollection::styleSheets_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expectedLine");
    // Values are translated to CSS here, so Size=11 becomes 11pt. The next style and the outline
    // level have no CSS property and go into ones with a -wp- prefix.
    QTest::newRow("CSS") << int(wpSaveCSSFormat)
                         << "Headline_1 { font-weight: bold; font-size: 11pt; text-decoration: underline; "
                            "-wp-next-style: Headline_2; -wp-outline-level: 1; }";
    // This form keeps the values as they were added, in the same order.
    QTest::newRow("WPCSS") << int(wpSaveWPCSSFormat)
                           << "Headline_1 { NumLevel=1; IsOutline=1; Bold=1; Size=11; nTextA=.; Underline=1; "
                              "StyleNextName=Headline_2; NumberLevel=1; ParIsOutline=1; }";
}

void tst_WPStyleCollection::styleSheets()
{
    QFETCH(int, format);
    QFETCH(QString, expectedLine);
    TWPStyleCollection c;
    headlines(c);
    const QString text = c.SaveToString(TWPStyleSaveFormat(format));
    QVERIFY2(text.contains(expectedLine), qPrintable(text));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.css"));
    // SaveToFile is given no format, so this field has to be set before the call.
    c.SaveToStreamFormat = TWPStyleSaveFormat(format);
    QVERIFY(c.SaveToFile(file));
    TWPStyleCollection back;
    // The file name is the same in both rows and no format is passed, so loading must tell the two
    // forms apart by the text.
    QVERIFY(back.LoadFromFile(file));
    QCOMPARE(back.Styles().size(), 3);
    const TWPStyleItem *h1 = back.Find(QStringLiteral("headline_1"));
    QVERIFY(h1);
    QCOMPARE(h1->NextName, QStringLiteral("Headline_2"));
    // In the CSS row the file says bold and 11pt, which loading must turn back into Bold=1 and
    // Size=11.
    QCOMPARE(h1->value(QStringLiteral("Bold")), QStringLiteral("1"));
    QCOMPARE(h1->value(QStringLiteral("Size")), QStringLiteral("11"));
    QCOMPARE(h1->value(QStringLiteral("NumLevel")), QStringLiteral("1"));
    // Both forms give the document the same styles.
    TWPRichText a, b;
    c.ApplyToEditor(&a);
    back.ApplyToEditor(&b);
    for (const QString &name :
        {QStringLiteral("Default"), QStringLiteral("Headline_1"), QStringLiteral("Headline_2")}) {
        QCOMPARE(named(b.RTFData(), name)->charFormat, named(a.RTFData(), name)->charFormat);
        QCOMPARE(named(b.RTFData(), name)->blockFormat, named(a.RTFData(), name)->blockFormat);
    }
}

void tst_WPStyleCollection::unreadable()
{
    TWPStyleCollection c;
    QVERIFY(!c.LoadFromString(QStringLiteral("no styles here")));
    QVERIFY(!c.LoadFromFile(QStringLiteral("/nonexistent/s.css")));
    // Neither failed load may leave a style behind.
    QVERIFY(c.Styles().isEmpty());
    QVERIFY(!c.SaveToFile(QStringLiteral("/nonexistent/s.css")));
}

// Supplies the application object that the editor widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_WPStyleCollection)
#include "tst_WPStyleCollection.moc"
