/*
 * Tests a dialog that shows the characters of a font in a table and inserts the chosen one at the
 * editor's caret. In the tests with an editor, a lambda given to onForm picks font and symbol
 * while Execute runs, and the document's text, fonts and undo steps are checked once it has
 * returned. The other tests show the form on its own, to follow how a large font is loaded in
 * portions and how the labels are translated. Several checks name particular fonts, which must be
 * installed where the tests run.
 */
#include "WPDialogTestSupport.h"
#include "WPLanguageControl.h"
#include "WPSymbolDlgEx.h"

#include <QBuffer>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QTableView>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPSymbolDlgEx : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void insertFromFont_data();
    void insertFromFont();
    void largeFontIsLookedUpAsShown();
    void fontsOffered();
    void germanTexts();
};

void tst_WPSymbolDlgEx::execute_data()
{
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("inserts");
    QTest::newRow("two symbols") << true << false << 2;
    QTest::newRow("closed without one") << true << false << 0;
    // The form opens without an editor too, but the two clicks have nowhere to insert, so Execute
    // must return false.
    QTest::newRow("no editor") << false << false << 2;
    QTest::newRow("read-only editor: no form") << true << true << 2;
}

void tst_WPSymbolDlgEx::execute()
{
    QFETCH(bool, withEditor);
    QFETCH(bool, readOnly);
    QFETCH(int, inserts);
    TWPRichText edit;
    fillSmall(edit);
    edit.SetReadOnly(readOnly);
    TWPSymbolDlgEx dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    bool shown = false;
    onForm<TWPSymbolForm>(
        [&](TWPSymbolForm *f) {
        QVERIFY(child<QTableView>(f, "SymbolTable")->model()->rowCount() > 10);
        QVERIFY(f->setCurrentSymbol(0x20AC));
        QCOMPARE(f->currentSymbol(), char32_t(0x20AC));
        // Inserting leaves the form open, so the button can be clicked again for a further symbol.
        for (int i = 0; i < inserts; ++i)
            child<QPushButton>(f, "InsertButton")->click();
        f->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
        },
        &shown);
    // Execute reports whether text was inserted, not how the form was left: each row that shows
    // the form ends it with Close.
    const bool changed = withEditor && !readOnly && inserts > 0;
    QCOMPARE(dlg.Execute(), changed);
    QTest::qWait(1); // the answer has run: on the form, or finding none
    QCOMPARE(shown, !readOnly);
    QCOMPARE(edit.Modified(), changed);
    // The caret stands after "He", at position 2, so the symbols land there.
    QCOMPARE(edit.document()->toPlainText(),
        changed ? QStringLiteral("He\u20AC\u20ACllo world\nSecond line") : QStringLiteral("Hello world\nSecond line"));
    if (changed) {
        // Each symbol is one undo step.
        edit.document()->undo();
        // The undo takes back only the second euro sign.
        QCOMPARE(edit.document()->toPlainText(), QStringLiteral("He\u20ACllo world\nSecond line"));
    }
}

void tst_WPSymbolDlgEx::insertFromFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("heart") << "DejaVu Sans" << 0x2665u << "BLACK HEART SUIT";
    // U+E0A0 lies in the private use area, U+E000 to U+F8FF, whose code points have no Unicode
    // names.
    QTest::newRow("symbol font, private use") << "OpenSymbol" << 0xE0A0u << "";
    // U+1F600 does not fit into one QChar; in a QString it is a surrogate pair of length 2.
    QTest::newRow("beyond 16 bits") << "DejaVu Sans" << 0x1F600u << "GRINNING FACE";
    QTest::newRow("mathematical letter") << "DejaVu Serif" << 0x1D538u << "MATHEMATICAL DOUBLE-STRUCK CAPITAL A";
}

// A character that Latin-1 lacks, picked in a font chosen in the combo and inserted by a double
// click: the text holds it in that font, also after the text went through RTF.
void tst_WPSymbolDlgEx::insertFromFont()
{
    QFETCH(QString, family);
    QFETCH(uint, code);
    QFETCH(QString, name);
    TWPRichText edit;
    fillSmall(edit);
    TWPSymbolDlgEx dlg;
    dlg.SetEditBox(&edit);
    QString shownCode, shownName;
    onForm<TWPSymbolForm>([&](TWPSymbolForm *f) {
        auto *combo = child<QComboBox>(f, "SymbolFont");
        const int index = combo->findText(family);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        QCOMPARE(f->fontFamily(), family);
        QVERIFY(f->setCurrentSymbol(code));
        // The labels are copied while the form is open and compared after Execute has returned.
        shownCode = child<QLabel>(f, "SymbolCode")->text();
        shownName = child<QLabel>(f, "SymbolName")->text();
        QTableView *table = child<QTableView>(f, "SymbolTable");
        // visualRect gives viewport coordinates, which is why the clicks below go to the viewport
        // and not to the table itself.
        const QPoint at = table->visualRect(table->currentIndex()).center();
        // A double click as the platform delivers it: a press, then the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        f->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    });
    QVERIFY(dlg.Execute());
    // The code is padded to at least four hex digits, and longer ones keep their length: 0x2665
    // gives U+2665 and 0x1F600 gives U+1F600. QString::arg writes hex letters in lower case, so
    // e0a0 needs toUpper to become U+E0A0.
    QCOMPARE(shownCode, QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(shownName, name);
    const char32_t c = code;
    const QString symbol = QString::fromUcs4(&c, 1);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("He") + symbol + QStringLiteral("llo world\nSecond line"));
    auto familyOfSymbol = [&](TWPRichText &e) {
        QTextCursor at(e.document());
        // A text cursor's charFormat describes the character before it, so the position must be
        // just behind the symbol. With two characters in "He" that is 3 for the heart and 4 for
        // U+1F600, which takes two QChars.
        at.setPosition(2 + int(symbol.size()));
        // value(0) yields an empty string if the format names no family, so the comparison fails
        // instead of reading past the list.
        return at.charFormat().fontFamilies().toStringList().value(0);
    };
    QCOMPARE(familyOfSymbol(edit), family);

    QByteArray rtf;
    // QBuffer writes straight into the byte array, so the second buffer can read it while this one
    // is still open.
    QBuffer out(&rtf);
    out.open(QIODevice::WriteOnly);
    QVERIFY(edit.SaveToStream(&out, QStringLiteral("RTF")));
    TWPRichText again;
    QBuffer in(&rtf);
    in.open(QIODevice::ReadOnly);
    QVERIFY(again.LoadFromStream(&in, QStringLiteral("RTF")));
    QCOMPARE(again.document()->toPlainText(), edit.document()->toPlainText());
    QCOMPARE(familyOfSymbol(again), family);
}

// The characters of a font of thousands are looked up as the view asks for them: the form
// opens with a few rows, and a character far down is found when it is made current.
void tst_WPSymbolDlgEx::largeFontIsLookedUpAsShown()
{
    TWPSymbolForm form;
    form.setFontFamily(QStringLiteral("DejaVu Sans"));
    form.resize(form.sizeHint());
    form.show();
    // The view asks the model for rows once it is shown, so the row count is taken only after the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TWPSymbolModel *model = form.symbolModel();
    QVERIFY(model->canFetchMore(QModelIndex()));
    const int firstRows = model->rowCount();
    // One fetch covers FetchCount characters, laid out Columns to a row. The limit allows the rows
    // of two such fetches.
    QVERIFY2(
        firstRows <= 2 * TWPSymbolModel::FetchCount / TWPSymbolModel::Columns, qPrintable(QString::number(firstRows)));
    QVERIFY(form.setCurrentSymbol(0x2665));
    screenshot(&form, QStringLiteral("WPSymbolDlgEx-large-font"));
    // This character lies beyond the rows loaded so far, so making it current must fetch more of
    // them; the next check sees the count grow.
    QVERIFY(form.setCurrentSymbol(0x1F600));
    QVERIFY(model->rowCount() > firstRows);
    QCOMPARE(model->data(form.findChild<QTableView *>()->currentIndex(), Qt::ToolTipRole).toString(),
        QStringLiteral("U+1F600 GRINNING FACE"));
    // Loads all that remains, so that the size, order and control character checks cover the whole
    // font.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QVERIFY2(model->codes().size() > 5000, qPrintable(QString::number(model->codes().size())));
    QVERIFY(std::is_sorted(model->codes().cbegin(), model->codes().cend()));
    QVERIFY(!model->codes().contains(0x41 - 0x40)); // no control characters
    // A character the font lacks cannot be made current.
    QVERIFY(!form.setCurrentSymbol(0xE000));
    screenshot(&form, QStringLiteral("WPSymbolDlgEx-large-font-far-down"));
}

// The document's fonts come first (also one that is not installed), then the installed ones.
void tst_WPSymbolDlgEx::fontsOffered()
{
    TWPRichText edit;
    edit.resize(600, 400);
    // Font f0 carries the paragraph and f1 a single letter; \fcharset2 marks f1 as a symbol font.
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}{\\f1\\fcharset2 Wingdings;}}"
                   "\\f0 Serif text {\\f1 J}\\par}");
    QBuffer in(&rtf);
    in.open(QIODevice::ReadOnly);
    QVERIFY(edit.LoadFromStream(&in, QStringLiteral("RTF")));
    const QStringList documentFonts = TWPSymbolDlgEx::DocumentFonts(&edit);
    QCOMPARE(documentFonts, QStringList({QStringLiteral("DejaVu Serif"), QStringLiteral("Wingdings")}));
    TWPSymbolDlgEx dlg;
    dlg.SetEditBox(&edit);
    QStringList offered;
    QString current;
    onForm<TWPSymbolForm>([&](TWPSymbolForm *f) {
        auto *combo = child<QComboBox>(f, "SymbolFont");
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        current = f->fontFamily();
        f->close();
    });
    // The result is not checked, as the form is closed without inserting anything.
    dlg.Execute();
    QCOMPARE(offered.mid(0, 2), documentFonts);
    QCOMPARE(offered.value(2), QString()); // the separator
    QVERIFY(offered.contains(QStringLiteral("DejaVu Sans")));
    // A document font that is also installed must not be listed a second time below the separator.
    QCOMPARE(offered.count(QStringLiteral("DejaVu Serif")), 1);
    // The caret stands in the serif text.
    QCOMPARE(current, QStringLiteral("DejaVu Serif"));
}

// The form's texts come from the word processor's language table like the other dialogs'.
void tst_WPSymbolDlgEx::germanTexts()
{
    TWPLanguageControl language;
    QFile table(QStringLiteral(QN_SOURCE_DIR "/resources/wptools/WPTools_DE.xml"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    QVERIFY(language.LoadFromStream(&table));
    TWPLocalizationInterface localization(&language);
    // The global localization now points to a local object, so it has to be reset before this
    // function ends.
    WPSetGlobalLocalization(&localization);
    const bool localize = WPLocalizeDialogForms();
    WPSetLocalizeDialogForms(true);
    TWPSymbolForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString insert = child<QPushButton>(&form, "InsertButton")->text();
    const QString font = child<QLabel>(&form, "LabelSymbolFont")->text();
    const QString code = child<QLabel>(&form, "LabelSymbolCode")->text();
    // Both global settings are put back before the texts are compared. A failing QCOMPARE returns
    // from the function at once and would otherwise leave the global pointer on a destroyed
    // object.
    WPSetGlobalLocalization(nullptr);
    WPSetLocalizeDialogForms(localize);
    // The ampersand marks the mnemonic and is part of what text() returns.
    QCOMPARE(insert, QStringLiteral("&Einfügen"));
    QCOMPARE(font, QStringLiteral("&Schriftart:"));
    QCOMPARE(code, QStringLiteral("Code:"));
}

QTEST_MAIN(tst_WPSymbolDlgEx)
#include "tst_WPSymbolDlgEx.moc"
