#include "WPStdActions.h"

#include "WPRichTextEditing.h"
#include "WPSpellInterface.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

// An editor with the list of standard actions, focused in a window, on the text
// "Hello world" / "Second line".
struct Fixture
{
    QWidget window;
    TWPRichText *editor = new TWPRichText;
    QLineEdit *outside = new QLineEdit;
    TActionList list;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(outside);
        for (const QString &name : TWPToolsAction::StandardActionNames())
            TWPToolsAction::Create(name, &list);
        QTextCursor(editor->document()).insertText(QStringLiteral("Hello world\nSecond line"));
        editor->document()->clearUndoRedoStacks();
        editor->SetModified(false);
        editor->SetActionList(&list);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor->setFocus();
        return QTest::qWaitFor([this] { return editor->hasFocus(); });
    }
    void select(int from, int to)
    {
        QTextCursor c(editor->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }
    QTextTable *table() const
    {
        QTextCursor c(editor->document());
        c.setPosition(editor->textCursor().position());
        return c.currentTable();
    }
    TAction *action(const QString &name) const { return list.FindAction(name); }

    // One fact of the document, as text.
    QString fact(const QString &name) const
    {
        QTextDocument *doc = editor->document();
        const QTextCursor caret = editor->textCursor();
        QTextCursor first(doc);
        first.setPosition(1);
        const QTextCharFormat chars = first.charFormat();
        const QTextBlockFormat block = doc->firstBlock().blockFormat();
        if (name == QLatin1String("bold"))
            return QString::number(chars.fontWeight() >= QFont::Bold);
        if (name == QLatin1String("italic"))
            return QString::number(chars.fontItalic());
        if (name == QLatin1String("underline"))
            return QString::number(chars.fontUnderline());
        if (name == QLatin1String("strikeout"))
            return QString::number(chars.fontStrikeOut());
        if (name == QLatin1String("vertical"))
            return QString::number(chars.verticalAlignment());
        if (name == QLatin1String("hidden"))
            return QString::number(chars.boolProperty(wp::CharHidden));
        if (name == QLatin1String("align")) {
            const Qt::Alignment a = block.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
            return a == Qt::AlignHCenter   ? QStringLiteral("center")
                   : a == Qt::AlignRight   ? QStringLiteral("right")
                   : a == Qt::AlignJustify ? QStringLiteral("justify")
                                           : QStringLiteral("left");
        }
        if (name == QLatin1String("list")) {
            QTextList *l = doc->firstBlock().textList();
            return l ? QString::number(l->format().style()) : QStringLiteral("none");
        }
        if (name == QLatin1String("indent"))
            return QString::number(block.indent());
        if (name == QLatin1String("heading"))
            return QString::number(block.headingLevel());
        if (name == QLatin1String("text"))
            return doc->toPlainText().replace(QChar::ParagraphSeparator, u'|').replace(u'\n', u'|');
        if (name == QLatin1String("selection"))
            return caret.selectedText();
        if (name == QLatin1String("table")) {
            QTextTable *t = table();
            return t ? QStringLiteral("%1x%2").arg(t->rows()).arg(t->columns()) : QStringLiteral("none");
        }
        if (name == QLatin1String("span")) {
            QTextTable *t = table();
            return t ? QString::number(t->cellAt(0, 0).columnSpan()) : QStringLiteral("none");
        }
        if (name == QLatin1String("leftBorder")) {
            QTextTable *t = table();
            return t ? QString::number(t->cellAt(caret).format().toTableCellFormat().leftBorder())
                     : QStringLiteral("none");
        }
        if (name == QLatin1String("fields"))
            return QString::number(editor->RTFData()->fields().size());
        if (name == QLatin1String("zoom"))
            return QString::number(editor->Zooming());
        if (name == QLatin1String("modified"))
            return QString::number(editor->Modified());
        return QStringLiteral("?");
    }
};

} // namespace

class tst_WPStdActions : public QObject
{
    Q_OBJECT

private slots:
    void actionsActOnTheEditor_data();
    void actionsActOnTheEditor();
    void withoutAnEditorTheActionsAreDisabled();
    void bulletListAtTheEndSurvivesSaving();
    void spellingGoesToTheInstalledChecker();
    void editControlsShowAndApply_data();
    void editControlsShowAndApply();
};

void tst_WPStdActions::actionsActOnTheEditor_data()
{
    // Steps, separated by ";": "select a b", "caret n", "table" (a 2x2 table at the end,
    // caret in its first cell), or an action's name. Then the fact checked, its value, the
    // action whose state at the caret is checked and the expected checked and enabled state.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("bold") << "select 0 5; WPABold1"
                          << "bold"
                          << "1"
                          << "WPABold1" << true << true;
    QTest::newRow("bold twice") << "select 0 5; WPABold1; WPABold1"
                                << "bold"
                                << "0"
                                << "WPABold1" << false << true;
    QTest::newRow("bold, caret elsewhere") << "select 0 5; WPABold1; caret 14"
                                           << "bold"
                                           << "1"
                                           << "WPABold1" << false << true;
    // Without a selection the insertion point takes the style, the text keeps its own.
    QTest::newRow("bold without selection") << "caret 2; WPABold1"
                                            << "bold"
                                            << "0"
                                            << "WPABold1" << true << true;
    QTest::newRow("italic") << "select 0 5; WPAItalic1"
                            << "italic"
                            << "1"
                            << "WPAItalic1" << true << true;
    QTest::newRow("underline") << "select 0 5; WPAUnderline1"
                               << "underline"
                               << "1"
                               << "WPAUnderline1" << true << true;
    QTest::newRow("strike out") << "select 0 5; WPAStrikeout1"
                                << "strikeout"
                                << "1"
                                << "WPAStrikeout1" << true << true;
    QTest::newRow("superscript") << "select 0 5; WPASuperscript1"
                                 << "vertical" << QString::number(QTextCharFormat::AlignSuperScript)
                                 << "WPASuperscript1" << true << true;
    QTest::newRow("subscript after superscript")
        << "select 0 5; WPASuperscript1; WPASubscript1"
        << "vertical" << QString::number(QTextCharFormat::AlignSubScript) << "WPASuperscript1" << false << true;
    QTest::newRow("hidden") << "select 0 5; WPAHidden1"
                            << "hidden"
                            << "1"
                            << "WPAHidden1" << true << true;
    QTest::newRow("normal") << "select 0 5; WPABold1; WPAItalic1; WPANorm1"
                            << "bold"
                            << "0"
                            << "WPANorm1" << true << true;
    QTest::newRow("center") << "caret 2; WPACenter1"
                            << "align"
                            << "center"
                            << "WPACenter1" << true << true;
    QTest::newRow("center, left unchecked") << "caret 2; WPACenter1"
                                            << "align"
                                            << "center"
                                            << "WPALeft1" << false << true;
    QTest::newRow("right") << "caret 2; WPARight1"
                           << "align"
                           << "right"
                           << "WPARight1" << true << true;
    QTest::newRow("justified") << "caret 2; WPAJustified1"
                               << "align"
                               << "justify"
                               << "WPAJustified1" << true << true;
    QTest::newRow("left again") << "caret 2; WPARight1; WPALeft1"
                                << "align"
                                << "left"
                                << "WPALeft1" << true << true;
    QTest::newRow("bullets") << "caret 2; WPABullets1"
                             << "list" << QString::number(QTextListFormat::ListDisc) << "WPABullets1" << true << true;
    QTest::newRow("bullets off") << "caret 2; WPABullets1; WPABullets1"
                                 << "list"
                                 << "none"
                                 << "WPABullets1" << false << true;
    QTest::newRow("numbers") << "caret 2; WPANumbers1"
                             << "list" << QString::number(QTextListFormat::ListDecimal) << "WPABullets1" << false
                             << true;
    QTest::newRow("indent") << "caret 2; WPAIncIndent1"
                            << "indent"
                            << "1"
                            << "WPADecIndent1" << false << true;
    QTest::newRow("no indent to take") << "caret 2"
                                       << "indent"
                                       << "0"
                                       << "WPADecIndent1" << false << false;
    QTest::newRow("undo") << "select 0 5; WPABold1; WPAUndo1"
                          << "bold"
                          << "0"
                          << "WPARedo1" << false << true;
    QTest::newRow("redo") << "select 0 5; WPABold1; WPAUndo1; WPARedo1"
                          << "bold"
                          << "1"
                          << "WPAUndo1" << false << true;
    QTest::newRow("nothing to undo") << "caret 0"
                                     << "modified"
                                     << "0"
                                     << "WPAUndo1" << false << false;
    QTest::newRow("select all") << "caret 3; WPASellAll1"
                                << "selection" << QString::fromUtf16(u"Hello world\u2029Second line")
                                << "WPAHideSelection1" << false << true;
    QTest::newRow("hide selection") << "select 0 5; WPAHideSelection1"
                                    << "selection"
                                    << ""
                                    << "WPAHideSelection1" << false << false;
    QTest::newRow("delete text") << "select 0 6; WPADeleteText1"
                                 << "text"
                                 << "world|Second line"
                                 << "WPADeleteText1" << false << false;
    QTest::newRow("copy and paste") << "select 0 5; WPACopy1; caret 23; WPAPaste1"
                                    << "text"
                                    << "Hello world|Second lineHello"
                                    << "WPACopy1" << false << false;
    QTest::newRow("cut") << "select 0 6; WPACut1"
                         << "text"
                         << "world|Second line"
                         << "WPAPaste1" << false << true;
    QTest::newRow("create table") << "caret 23; WPACreateTable1; caret 24"
                                  << "table"
                                  << "2x2"
                                  << "WPAInsRow1" << false << true;
    QTest::newRow("insert row") << "table; WPAInsRow1"
                                << "table"
                                << "3x2"
                                << "WPADelRow1" << false << true;
    QTest::newRow("insert column") << "table; WPAInsCol1"
                                   << "table"
                                   << "2x3"
                                   << "WPADelCol1" << false << true;
    QTest::newRow("delete row") << "table; WPADelRow1; caret 24"
                                << "table"
                                << "1x2"
                                << "WPAInsRow1" << false << true;
    QTest::newRow("delete column") << "table; WPADelCol1; caret 24"
                                   << "table"
                                   << "2x1"
                                   << "WPAInsCol1" << false << true;
    QTest::newRow("combine cells") << "table; WPASelectRow1; WPACombineCell1; caret 24"
                                   << "span"
                                   << "2"
                                   << "WPASplitCells1" << false << true;
    QTest::newRow("split cells") << "table; WPASelectRow1; WPACombineCell1; caret 24; WPASplitCells1"
                                 << "span"
                                 << "1"
                                 << "WPASplitCells1" << false << true;
    QTest::newRow("left border") << "table; WPABLeft1"
                                 << "leftBorder"
                                 << "1"
                                 << "WPABLeft1" << true << true;
    QTest::newRow("left border off") << "table; WPABLeft1; WPABLeft1"
                                     << "leftBorder"
                                     << "0"
                                     << "WPABLeft1" << false << true;
    QTest::newRow("no borders") << "table; WPABOuter1; WPABAllOff1"
                                << "leftBorder"
                                << "0"
                                << "WPABLeft1" << false << true;
    QTest::newRow("table commands outside a table") << "caret 2"
                                                    << "table"
                                                    << "none"
                                                    << "WPAInsRow1" << false << false;
    QTest::newRow("page number field") << "caret 23; WPAInsertPagNo"
                                       << "fields"
                                       << "1"
                                       << "WPAInsertPagNo" << false << true;
    QTest::newRow("date field") << "caret 23; WPAInsertDate"
                                << "fields"
                                << "1"
                                << "WPAInsertDate" << false << true;
    QTest::newRow("zoom in") << "WPAZoomIn1"
                             << "zoom"
                             << "110"
                             << "WPAZoomIn1" << false << true;
    QTest::newRow("zoom out") << "WPAZoomOut1"
                              << "zoom"
                              << "90"
                              << "WPAZoomOut1" << false << true;
    QTest::newRow("page width") << "WPAFitWidth1"
                                << "zoom"
                                << "100"
                                << "WPAFitWidth1" << true << true;
    QTest::newRow("outline level down") << "caret 2; outline; WPAInOutlineDown1"
                                        << "heading"
                                        << "2"
                                        << "WPAInOutlineUp1" << false << true;
    QTest::newRow("outline level up") << "caret 2; outline; WPAInOutlineDown1; WPAInOutlineUp1"
                                      << "heading"
                                      << "1"
                                      << "WPAInOutlineDown1" << false << true;
    QTest::newRow("data navigation") << "WPAOK1"
                                     << "text"
                                     << "Hello world|Second line"
                                     << "WPANext1" << false << false;
    QTest::newRow("new text") << "WPANew1"
                              << "text"
                              << ""
                              << "WPANew1" << false << true;
}

void tst_WPStdActions::actionsActOnTheEditor()
{
    QFETCH(QString, steps);
    QFETCH(QString, fact);
    QFETCH(QString, value);
    QFETCH(QString, state);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    Fixture f;
    QVERIFY(f.show());
    for (const QString &raw : steps.split(u';', Qt::SkipEmptyParts)) {
        const QStringList step = raw.trimmed().split(u' ');
        if (step[0] == QLatin1String("select")) {
            f.select(step[1].toInt(), step[2].toInt());
        } else if (step[0] == QLatin1String("caret")) {
            f.select(step[1].toInt(), step[1].toInt());
        } else if (step[0] == QLatin1String("table")) {
            QTextCursor c(f.editor->document());
            c.movePosition(QTextCursor::End);
            c.insertTable(2, 2);
            f.editor->setTextCursor(c.currentTable()->cellAt(0, 0).firstCursorPosition());
        } else if (step[0] == QLatin1String("outline")) {
            QTextCursor c = f.editor->textCursor();
            QTextBlockFormat b = c.blockFormat();
            b.setHeadingLevel(1);
            c.setBlockFormat(b);
        } else {
            TAction *action = f.action(step[0]);
            QVERIFY2(action, qPrintable(step[0]));
            f.list.UpdateActions();
            QVERIFY2(action->Enabled() || step[0] == QLatin1String("WPAOK1"), qPrintable(step[0]));
            action->trigger();
        }
    }
    QCOMPARE(f.fact(fact), value);
    f.list.UpdateActions();
    TAction *shown = f.action(state);
    QCOMPARE(shown->Checked(), checked);
    QCOMPARE(shown->Enabled(), enabled);
}

void tst_WPStdActions::withoutAnEditorTheActionsAreDisabled()
{
    Fixture f;
    QVERIFY(f.show());
    TAction *bold = f.action(QStringLiteral("WPABold1"));
    f.list.UpdateActions();
    QVERIFY(bold->Enabled());
    // The focus elsewhere: the editor that had it last stays the target.
    f.outside->setFocus();
    QTRY_VERIFY(f.outside->hasFocus());
    f.list.UpdateActions();
    QVERIFY(bold->Enabled());
    // An editor with another action list is no target.
    TActionList other;
    f.editor->SetActionList(&other);
    f.list.UpdateActions();
    QVERIFY(!bold->Enabled());
    f.select(0, 5);
    bold->trigger();
    QCOMPARE(f.fact(QStringLiteral("bold")), QStringLiteral("0"));
}

// A bullet list typed at the end of the text: its last item is the document's last
// paragraph. Saved, opened and saved again, every item keeps its bullet and indent, and
// another word processor reads all of them as list items.
void tst_WPStdActions::bulletListAtTheEndSurvivesSaving()
{
    Fixture f;
    QVERIFY(f.show());
    f.select(0, f.editor->document()->characterCount() - 1);
    QTest::keyClicks(f.editor, QStringLiteral("Einleitung"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QTest::keyClicks(f.editor, QStringLiteral("Erster Punkt"));
    f.action(QStringLiteral("WPABullets1"))->trigger();
    QTest::keyClick(f.editor, Qt::Key_Return);
    QTest::keyClicks(f.editor, QStringLiteral("Zweiter Punkt"));
    QTest::keyClick(f.editor, Qt::Key_Return);
    QTest::keyClicks(f.editor, QStringLiteral("Dritter Punkt"));
    QCOMPARE(f.editor->document()->blockCount(), 4);
    QCOMPARE(f.editor->document()->lastBlock().textList()->count(), 3);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("liste.rtf"));
    QByteArray saved;
    for (int round = 0; round < 2; ++round) {
        QVERIFY(f.editor->SaveToFile(file, false, QStringLiteral("RTF")));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (round == 1)
            QCOMPARE(written.readAll(), saved); // the second save writes what the first did
        else
            saved = written.readAll();
        QVERIFY(f.editor->LoadFromFile(file, true, QStringLiteral("RTF")));
        QTextDocument *doc = f.editor->document();
        QCOMPARE(doc->toPlainText(), QStringLiteral("Einleitung\nErster Punkt\nZweiter Punkt\nDritter Punkt"));
        QVERIFY(!doc->firstBlock().textList());
        QTextList *list = doc->lastBlock().textList();
        QVERIFY2(list, saved.constData());
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(list->count(), 3);
        for (QTextBlock b = doc->firstBlock().next(); b.isValid(); b = b.next())
            QCOMPARE(b.blockFormat().leftMargin(), doc->firstBlock().next().blockFormat().leftMargin());
    }

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return;
    QProcess convert;
    convert.setWorkingDirectory(dir.path());
    convert.start(
        soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                     QStringLiteral("html"), QStringLiteral("--outdir"), dir.path(), file});
    QVERIFY(convert.waitForFinished(300000));
    QFile html(dir.filePath(QStringLiteral("liste.html")));
    QVERIFY2(html.open(QIODevice::ReadOnly), convert.readAllStandardError().constData());
    const QString page = QString::fromUtf8(html.readAll());
    QCOMPARE(page.count(QStringLiteral("<li")), 3);
    QVERIFY(page.indexOf(QStringLiteral("<li")) > page.indexOf(QStringLiteral("Einleitung")));
    QVERIFY(page.lastIndexOf(QStringLiteral("<li")) < page.indexOf(QStringLiteral("Dritter")));
}

void tst_WPStdActions::spellingGoesToTheInstalledChecker()
{
    struct Recorder : TWPSpellInterface
    {
        QList<TWPStartSpellCheckMode> modes;
        void StartSpellCheck(TWPCustomRtfEdit *, TWPStartSpellCheckMode mode) override { modes << mode; }
        QList<TWPMisspelling> Misspellings(TWPCustomRtfEdit *, const QTextBlock &) override { return {}; }
    } recorder;
    Fixture f;
    QVERIFY(f.show());
    TAction *asYouGo = f.action(QStringLiteral("WPASpellAsYouGo1"));
    f.list.UpdateActions();
    QVERIFY(!asYouGo->Enabled()); // no spell checker installed
    TWPSpellInterface::Install(&recorder);
    f.list.UpdateActions();
    QVERIFY(asYouGo->Enabled());
    asYouGo->trigger();
    QVERIFY(asYouGo->Checked());
    asYouGo->trigger();
    QVERIFY(!asYouGo->Checked());
    f.action(QStringLiteral("WPASpellcheck1"))->trigger();
    f.action(QStringLiteral("WPAStartThesaurus1"))->trigger();
    TWPSpellInterface::Install(nullptr);
    QCOMPARE(recorder.modes,
        (QList<TWPStartSpellCheckMode>{wpStartSpellAsYouGo, wpStopSpellAsYouGo, wpStartSpellCheck, wpStartThesuarus}));
}

void tst_WPStdActions::editControlsShowAndApply_data()
{
    // The combo's text is typed and confirmed with the selection on "Hello"; then the caret
    // moves into "Second" and back into "Hello", and the combo shows the caret's value.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownElsewhere");
    QTest::addColumn<QString>("shownBack");
    QTest::newRow("font size") << int(cbsFontSize) << "20"
                               << "11"
                               << "20";
    QTest::newRow("font size typed by hand") << int(cbsFontSizeManual) << "13.5"
                                             << "11"
                                             << "14";
    QTest::newRow("font size, no number") << int(cbsFontSizeManual) << "big"
                                          << "11"
                                          << "11";
    QTest::newRow("HTML font size") << int(cbsHtmlFontSize) << "6"
                                    << "2"
                                    << "6";
    QTest::newRow("HTML font size out of range") << int(cbsHtmlFontSize) << "8"
                                                 << "2"
                                                 << "2";
    QTest::newRow("font colour") << int(cbsColor) << "Red"
                                 << "Auto"
                                 << "Red";
    QTest::newRow("background colour") << int(cbsBKColor) << "Yellow"
                                       << "Auto"
                                       << "Yellow";
    QTest::newRow("paragraph colour") << int(cbsParColor) << "Aqua"
                                      << "Auto"
                                      << "Aqua";
    QTest::newRow("paragraph alignment") << int(cbsParAlignment) << "Right"
                                         << "Left"
                                         << "Right";
    QTest::newRow("font") << int(cbsAnyFonts) << "Serif Test"
                          << ""
                          << "Serif Test";
}

void tst_WPStdActions::editControlsShowAndApply()
{
    QFETCH(int, style);
    QFETCH(QString, typed);
    QFETCH(QString, shownElsewhere);
    QFETCH(QString, shownBack);
    Fixture f;
    QVERIFY(f.show());
    QComboBox combo;
    combo.setEditable(true);
    auto *action = new TWPToolsCustomEditContolAction(&f.list);
    action->SetAttachedControlStyle(TWPComboBoxStyle(style));
    action->SetAttachedControl(&combo);
    f.select(0, 5);
    combo.setCurrentText(typed);
    f.select(14, 14);
    f.list.UpdateActions();
    if (!shownElsewhere.isEmpty())
        QCOMPARE(combo.currentText(), shownElsewhere);
    f.select(2, 2);
    f.list.UpdateActions();
    QCOMPARE(combo.currentText(), shownBack);
}

QTEST_MAIN(tst_WPStdActions)
#include "tst_WPStdActions.moc"
