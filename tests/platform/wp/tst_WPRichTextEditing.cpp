/*
 * Drives a TWPRichText editor through its editing calls, key presses and modal dialogs, and checks
 * the resulting text, fields, pictures, tables and modified flag. Each test function builds its
 * own editor, so no state passes from one test to the next. The single-call edits are table rows
 * holding one function that edits and one that checks, and operations() runs them all the same
 * way. Where a call opens a modal dialog, the reply is queued before the call, because the call
 * does not return until the dialog closes. Document positions written as plain numbers in the
 * tests count from the start of "Hello world", the text that fillSmall() puts in.
 */
#include "WPRichText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>

#include <functional>

using Operation = std::function<void(TWPRichText &)>;
// Lets a std::function travel through QVariant, which addColumn and QFETCH need to carry the
// functions of a row.
Q_DECLARE_METATYPE(Operation)

namespace {

// An editor holding "Hello world" in one paragraph, unmodified, caret after "Hello".
void fillSmall(TWPRichText &edit)
{
    edit.resize(600, 400);
    QTextCursor c(edit.document());
    c.insertText(QStringLiteral("Hello world"));
    c.setPosition(5);
    edit.setTextCursor(c);
    // Drops the insertion above from the undo history, so undoing everything later stops at "Hello
    // world" and not at an empty document.
    edit.document()->clearUndoRedoStacks();
    // Comes last because inserting the text counts as a change; the tests then see only the
    // changes they make themselves.
    edit.SetModified(false);
}

// The anchor goes to from and the caret to to, with to exclusive: 6 and 11 select "world", 0 and 5
// select "Hello".
void select(TWPRichText &edit, int from, int to)
{
    QTextCursor c(edit.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// Answers the next modal dialog with the given function.
void answerModal(std::function<void(QWidget *)> answer)
{
    // The zero timer cannot fire before an event loop runs, and the first to run is normally the
    // dialog's own. Call this before opening the dialog, once per dialog. If no dialog is up when
    // it fires, the answer is dropped without being called.
    QTimer::singleShot(0, [answer] {
        QWidget *w = QApplication::activeModalWidget();
        if (w)
            answer(w);
    });
}

QString pictureFile(const QTemporaryDir &dir, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The resolution fixes the picture's natural size: 50 pixels at 96 dpi are 50 / 96 * 1440 =
    // 750 twips, the value selectedPicture() expects.
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    // The name depends on the width alone, so a second picture of equal width in the same
    // directory replaces the first.
    const QString name = dir.filePath(QStringLiteral("p%1.png").arg(width));
    image.save(name);
    return name;
}

} // namespace

// QTest runs the private slots as tests in declaration order. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class tst_WPRichTextEditing : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void sectionBreaksNumberOn();
    void splitTable();
    void selectedPicture();
    void canClose_data();
    void canClose();
    void editOptions();
    void autoDetectHyperlinks();
    void editHyperlink();
    void fontSelect();
};

void tst_WPRichTextEditing::operations_data()
{
    // A row gives the edit, the check of its result, and whether the editor must count as modified
    // afterwards. Each edit starts with the caret at position 5.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Operation>("check");
    QTest::addColumn<bool>("modifies");

    // The form feed ends the paragraph at the caret: "ab" stays behind "Hello", while "cd" and the
    // old rest " world" form a new paragraph that starts a page.
    QTest::newRow("InputString with a form feed")
        << Operation([](TWPRichText &e) { e.InputString(QStringLiteral("ab\fcd")); }) << Operation([](TWPRichText &e) {
               QCOMPARE(e.document()->blockCount(), 2);
               QCOMPARE(e.document()->firstBlock().text(), QStringLiteral("Helloab"));
               const QTextBlock second = e.document()->lastBlock();
               QCOMPARE(second.text(), QStringLiteral("cd world"));
               QVERIFY(second.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
           })
        << true;
    QTest::newRow("InputTextField page number") << Operation([](TWPRichText &e) {
        e.InputTextField(wp::FieldType::wpoPageNumber);
    }) << Operation([](TWPRichText &e) {
        QCOMPARE(e.RTFData()->fields().size(), 1);
        const wp::WPField &f = e.RTFData()->fields().first();
        QCOMPARE(f.type, wp::FieldType::wpoPageNumber);
        QCOMPARE(f.code, QStringLiteral("PAGE"));
        // The field's result begins where the caret stood, at position 5.
        QCOMPARE(f.result.selectionStart(), 5);
    }) << true;
    QTest::newRow("InputTextField date") << Operation([](TWPRichText &e) {
        e.InputTextField(wp::FieldType::wpoDate);
    }) << Operation([](TWPRichText &e) {
        const wp::WPField &f = e.RTFData()->fields().first();
        QCOMPARE(f.type, wp::FieldType::wpoDate);
        QCOMPARE(f.result.selectedText(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    }) << true;
    QTest::newRow("InputTextFieldName PAGE") << Operation([](TWPRichText &e) {
        e.InputTextFieldName(QStringLiteral("PAGE"));
    }) << Operation([](TWPRichText &e) {
        const wp::WPField &f = e.RTFData()->fields().first();
        // A field entered by name keeps that name and the type NamedText, even when the name
        // equals the code of the page number field in the row above.
        QCOMPARE(f.type, wp::FieldType::NamedText);
        QCOMPARE(f.name, QStringLiteral("PAGE"));
    }) << true;
    // An empty name is accepted and still produces one field.
    QTest::newRow("InputTextFieldName empty")
        << Operation([](TWPRichText &e) { e.InputTextFieldName(QString()); }) << Operation([](TWPRichText &e) {
               QCOMPARE(e.RTFData()->fields().size(), 1);
               QCOMPARE(e.RTFData()->fields().first().name, QString());
           })
        << true;
    QTest::newRow("InputMergeField") << Operation([](TWPRichText &e) {
        e.InputMergeField(QStringLiteral("NEWFIELD"), QStringLiteral("NEWFIELD"));
    }) << Operation([](TWPRichText &e) {
        const wp::WPField &f = e.RTFData()->fields().first();
        QCOMPARE(f.type, wp::FieldType::MergeField);
        QCOMPARE(f.name, QStringLiteral("NEWFIELD"));
        QCOMPARE(f.result.selectedText(), QStringLiteral("NEWFIELD"));
        // The second argument appears as the field's text at the caret, between "Hello" and "
        // world".
        QCOMPARE(e.document()->toPlainText(), QStringLiteral("HelloNEWFIELD world"));
    }) << true;
    QTest::newRow("InputEditField") << Operation([](TWPRichText &e) {
        e.InputEditField(QStringLiteral("F1"), QStringLiteral("F1"));
    }) << Operation([](TWPRichText &e) {
        const wp::WPField &f = e.RTFData()->fields().first();
        QCOMPARE(f.type, wp::FieldType::FormText);
        QCOMPARE(f.name, QStringLiteral("F1"));
    }) << true;
    QTest::newRow("BookmarkInput on a selection") << Operation([](TWPRichText &e) {
        select(e, 6, 11);
        e.BookmarkInput(QStringLiteral("NEWBOOKM"), false);
    }) << Operation([](TWPRichText &e) {
        QCOMPARE(e.RTFData()->bookmarks().size(), 1);
        QCOMPARE(e.RTFData()->bookmarks().first().range.selectedText(), QStringLiteral("world"));
    }) << true;
    // Sets lowercase first, so the grouped change has to replace one case style with the other.
    // The check also reads "world", which lay outside the selection and must stay untouched.
    QTest::newRow("uppercase style") << Operation([](TWPRichText &e) {
        select(e, 0, 5);
        auto &a = e.TextCursor().CurrAttribute();
        a.IncludeStyle(afsLowercaseStyle);
        a.BeginUpdate();
        a.ExcludeStyle(afsLowercaseStyle);
        a.IncludeStyle(afsUppercaseStyle);
        a.EndUpdate();
    }) << Operation([](TWPRichText &e) {
        // CurrAttribute() is read for the current selection, so the check selects each range
        // before asking about it.
        select(e, 0, 5);
        QVERIFY(e.TextCursor().CurrAttribute().HasStyle(afsUppercaseStyle));
        QVERIFY(!e.TextCursor().CurrAttribute().HasStyle(afsLowercaseStyle));
        select(e, 6, 11);
        QVERIFY(!e.TextCursor().CurrAttribute().HasStyle(afsUppercaseStyle));
    }) << true;
    // The first flag of ClearAttr covers paragraph formatting, the second character formatting;
    // this row clears characters only and the next row paragraphs only.
    QTest::newRow("ClearAttr characters") << Operation([](TWPRichText &e) {
        select(e, 0, 11);
        e.TextCursor().CurrAttribute().IncludeStyle(afsBold);
        e.TextCursor().CurrAttribute().ClearAttr(false, true);
        e.TextCursor().CurrAttribute().Assign(e.DefaultAttr());
    }) << Operation([](TWPRichText &e) {
        QVERIFY(!e.TextCursor().CurrAttribute().HasStyle(afsBold));
        QCOMPARE(e.document()->firstBlock().blockFormat().alignment(), Qt::AlignLeft);
    }) << true;
    QTest::newRow("ClearAttr paragraph keeps characters") << Operation([](TWPRichText &e) {
        select(e, 0, 11);
        e.TextCursor().CurrAttribute().IncludeStyle(afsItalic);
        QTextCursor c = e.textCursor();
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignRight);
        f.setLeftMargin(40);
        // The cursor is a copy, but merging through it still changes the editor's document.
        c.mergeBlockFormat(f);
        e.TextCursor().CurrAttribute().ClearAttr(true, false);
    }) << Operation([](TWPRichText &e) {
        const QTextBlockFormat f = e.document()->firstBlock().blockFormat();
        // Tests for the property itself, since alignment() also reports left when nothing is set
        // and could not tell a removed alignment from an explicit left one.
        QVERIFY(!f.hasProperty(QTextFormat::BlockAlignment));
        QCOMPARE(f.leftMargin(), 0.0);
        QVERIFY(e.TextCursor().CurrAttribute().HasStyle(afsItalic));
    }) << true;
    // A field is entered first so that Clear() has both text and a field entry to remove. This is
    // the row that expects an unmodified editor, although an edit preceded the clearing.
    QTest::newRow("Clear") << Operation([](TWPRichText &e) {
        e.InputTextField(wp::FieldType::wpoTime);
        e.Clear();
    }) << Operation([](TWPRichText &e) {
        QVERIFY(e.document()->isEmpty());
        QVERIFY(e.RTFData()->fields().isEmpty());
        QVERIFY(e.LastFileName().isEmpty());
    }) << false;
}

void tst_WPRichTextEditing::operations()
{
    QFETCH(Operation, operation);
    QFETCH(Operation, check);
    QFETCH(bool, modifies);
    TWPRichText edit;
    fillSmall(edit);
    const QString before = edit.document()->toPlainText();
    operation(edit);
    // A failing QCOMPARE inside the lambda returns from the lambda only, so the lines below run
    // even after a failed check.
    check(edit);
    // Must come before the undo loop, which changes the document again.
    QCOMPARE(edit.Modified(), modifies);
    // Rows that change only formatting or bookmarks keep the same plain text and skip the undo
    // comparison, as does the row that expects no modification.
    if (modifies && edit.document()->toPlainText() != before) {
        // A text change is undone in steps back to the text it started from.
        while (edit.document()->isUndoAvailable())
            edit.document()->undo();
        QCOMPARE(edit.document()->toPlainText(), before);
    }
}

void tst_WPRichTextEditing::sectionBreaksNumberOn()
{
    TWPRichText edit;
    fillSmall(edit);
    // Starting from 4 shows that numbering continues from the stored value: the two breaks get 5
    // and 6.
    edit.RTFData()->setLastSectionID(4);
    for (int i = 0; i < 2; ++i) {
        // Character 12 is the form feed. It splits the paragraph and leaves the caret in the new
        // one, so ActivePar() below refers to the paragraph that begins the section.
        edit.InputString(QString(QChar(12)));
        wp::WPDocument *data = edit.RTFData();
        data->setLastSectionID(data->LastSectionID() + 1);
        TWPActivePar par = edit.ActivePar();
        par.AddProperty(paprNewSection);
        par.SetSectionID(data->LastSectionID());
    }
    // The second break falls at the start of " world", so the paragraphs are "Hello", an empty one
    // with section 5, and " world" with section 6.
    QCOMPARE(edit.document()->blockCount(), 3);
    const QTextBlock second = edit.document()->firstBlock().next();
    QVERIFY(second.blockFormat().boolProperty(wp::ParaNewSection));
    QCOMPARE(second.blockFormat().intProperty(wp::ParaSectionId), 5);
    QCOMPARE(edit.document()->lastBlock().blockFormat().intProperty(wp::ParaSectionId), 6);
    QVERIFY(edit.RTFData()->section(5));
    QVERIFY(edit.RTFData()->section(6));
    QVERIFY(!edit.document()->firstBlock().blockFormat().boolProperty(wp::ParaNewSection));
}

void tst_WPRichTextEditing::splitTable()
{
    TWPRichText edit;
    fillSmall(edit);
    QVERIFY(!edit.InTable());
    // Outside a table there is nothing to split, and the call reports false.
    QVERIFY(!edit.SplitTable());
    QTextCursor c(edit.document());
    c.movePosition(QTextCursor::End);
    QTextTable *table = c.insertTable(3, 2);
    for (int r = 0; r < 3; ++r)
        table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("r%1").arg(r));
    edit.setTextCursor(table->cellAt(0, 1).firstCursorPosition());
    QVERIFY(edit.InTable());
    QVERIFY(!edit.SplitTable()); // the first row stays with its table

    edit.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    edit.SelectThisTable();
    // From a caret in the middle row the selection spans the whole table, from the start of the
    // first cell to the end of the last.
    QCOMPARE(edit.textCursor().selectionStart(), table->cellAt(0, 0).firstPosition());
    QCOMPARE(edit.textCursor().selectionEnd(), table->cellAt(2, 1).lastPosition());

    // Replaces the whole-table selection with a plain caret in row 1, the row at which the split
    // happens.
    edit.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    QVERIFY(edit.SplitTable());
    QList<QTextTable *> tables;
    // Each cell has at least one block, so the same table turns up repeatedly and is recorded
    // once. Walking from the start gives the tables in document order.
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable(); t && !tables.contains(t))
            tables << t;
    QCOMPARE(tables.size(), 2);
    // Splitting three rows at row 1 leaves "r0" above and moves "r1" and "r2" into the lower
    // table, which keeps both columns.
    QCOMPARE(tables[0]->rows(), 1);
    QCOMPARE(tables[1]->rows(), 2);
    QCOMPARE(tables[1]->columns(), 2);
    QCOMPARE(tables[1]->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("r1"));
    QCOMPARE(tables[1]->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("r2"));
    // The caret stays with its row and therefore ends up in the lower table.
    QCOMPARE(edit.textCursor().currentTable(), tables[1]);
}

void tst_WPRichTextEditing::selectedPicture()
{
    QTemporaryDir dir;
    TWPRichText edit;
    fillSmall(edit);
    QVERIFY(!edit.SelectedObject());
    QVERIFY(!edit.InsertGraphicDialog(dir.filePath(QStringLiteral("missing.png"))));
    // A picture wider than the text is scaled to the text width.
    const int textWidth = edit.Header().PageWidth - edit.Header().LeftMargin - edit.Header().RightMargin;
    QVERIFY(edit.InsertGraphicDialog(pictureFile(dir, 2000, 100)));
    QVERIFY(edit.InsertGraphicDialog(pictureFile(dir, 50, 20)));
    QCOMPARE(edit.RTFData()->pictures().size(), 2);
    // Picture numbers start at 1 and follow the order of insertion, so 1 is the wide picture and 2
    // the small one.
    const wp::WPPicture *large = edit.RTFData()->picture(1);
    QVERIFY(large->widthTwips() <= textWidth);
    // The lower bound catches a picture shrunk too far; unscaled it would be 2000 / 96 * 1440 =
    // 30000 twips wide. The band leaves room for rounding.
    QVERIFY(large->widthTwips() > textWidth * 9 / 10);
    QCOMPARE(edit.RTFData()->picture(2)->widthTwips(), 750);
    QCOMPARE(large->position, wp::wpotChar);

    // An inline picture takes up one character, so the first one, inserted at the caret, covers
    // positions 5 to 6.
    select(edit, 5, 6);
    std::optional<TWPTextObj> obj = edit.SelectedObject();
    QVERIFY(obj);
    QCOMPARE(obj->PictureId(), 1);
    QCOMPARE(obj->Mode(), TWPTextObjModes());
    obj->SetWrap(wp::wpwrBoth);
    obj->SetPositionMode(wp::wpotPage);
    // The positioning flags follow the position mode: choosing the page sets the page flag and
    // leaves the paragraph flag clear.
    QVERIFY(obj->Mode().testFlag(wpobjRelativeToPage));
    QVERIFY(!obj->Mode().testFlag(wpobjRelativeToParagraph));
    obj->SetMode(obj->Mode() | wpobjObjectUnderText);
    // The setters on obj act on the picture held by the document, so the pointer fetched earlier
    // sees the new values. The wrap set before SetMode() must survive it.
    QVERIFY(large->underText);
    QCOMPARE(large->wrap, wp::wpwrBoth);
    // The range now includes the "o" before the picture, and a selection of more than the picture
    // alone yields no object.
    select(edit, 4, 6);
    QVERIFY(!edit.SelectedObject());
}

void tst_WPRichTextEditing::canClose_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("stillModified");
    // NoButton marks the row in which no dialog may appear. No permits closing but leaves the
    // editor modified, Cancel refuses to close, and Yes saves and clears the flag.
    QTest::newRow("unchanged, no question") << false << int(QMessageBox::NoButton) << true << false;
    QTest::newRow("changed, No") << true << int(QMessageBox::No) << true << true;
    QTest::newRow("changed, Cancel") << true << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("changed, Yes saves") << true << int(QMessageBox::Yes) << true << false;
}

void tst_WPRichTextEditing::canClose()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, stillModified);
    QTemporaryDir dir;
    TWPRichText edit;
    fillSmall(edit);
    // Gives the Yes row its target file; the existence check at the end looks at this same path.
    edit.SetLastFileName(dir.filePath(QStringLiteral("t.rtf")));
    edit.SetModified(modified);
    bool asked = false;
    // The lambda captures locals by reference, so it has to run before this function returns.
    answerModal([&](QWidget *w) {
        asked = true;
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(edit.CanClose(), result);
    // In the unchanged row no dialog ran an event loop, so the queued answer is still waiting.
    // Processing it here runs it while the captured locals exist, and with no modal widget it
    // leaves asked false.
    QCoreApplication::processEvents();
    QCOMPARE(asked, modified);
    QCOMPARE(edit.Modified(), stillModified);
    QCOMPARE(QFile::exists(edit.LastFileName()), answer == QMessageBox::Yes);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello world"));
}

void tst_WPRichTextEditing::editOptions()
{
    TWPRichText edit;
    fillSmall(edit);
    QVERIFY(edit.EditOptions().testFlag(wpActivateUndo));
    // Wrapping the option in the flags type before inverting it clears this one bit and keeps the
    // other options.
    edit.SetEditOptions(edit.EditOptions() & ~TWPEditOptions(wpActivateUndo));
    edit.InputString(QStringLiteral("x"));
    QVERIFY(!edit.document()->isUndoAvailable());
    edit.SetEditOptions(edit.EditOptions() | wpActivateUndo);
    edit.InputString(QStringLiteral("y"));
    QVERIFY(edit.document()->isUndoAvailable());

    // Without the undo key the key does nothing in the text.
    edit.show();
    // Key events reach the text only through a shown and focused editor, so the key tests wait for
    // the window first.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.SetEditOptions(edit.EditOptions() & ~TWPEditOptions(wpActivateUndoHotkey));
    QTest::keySequence(&edit, QKeySequence::Undo);
    // "x" and "y" went in at positions 5 and 6, and the ignored key leaves both in place.
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Helloxy world"));
    edit.SetEditOptions(edit.EditOptions() | wpActivateUndoHotkey);
    QTest::keySequence(&edit, QKeySequence::Undo);
    // Only "y" goes, because "x" was entered while undo was off and left no step to take back.
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hellox world"));

    // Without wpMoveCPOnPageUpDown the page keys scroll and leave the caret.
    QString many;
    // 200 lines make the text far taller than the 400 pixel editor, so a page key has somewhere to
    // go.
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("line\n");
    edit.document()->setPlainText(many);
    edit.SetCPPosition(0);
    edit.SetEditOptions(edit.EditOptions() & ~TWPEditOptions(wpMoveCPOnPageUpDown));
    QTest::keyClick(&edit, Qt::Key_PageDown);
    QCOMPARE(edit.CPPosition(), 0);
    edit.SetEditOptions(edit.EditOptions() | wpMoveCPOnPageUpDown);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    QVERIFY(edit.CPPosition() > 0);
}

void tst_WPRichTextEditing::autoDetectHyperlinks()
{
    TWPRichText edit;
    edit.resize(600, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // The space at the end completes the address as a word; with the option not yet switched on it
    // must remain plain text.
    QTest::keyClicks(&edit, QStringLiteral("see www.example.com "));
    QVERIFY(edit.RTFData()->fields().isEmpty());
    edit.SetEditOptions(edit.EditOptions() | wpAutoDetectHyperlinks);
    QTest::keyClicks(&edit, QStringLiteral("and https://example.org/a "));
    // One field, not two: switching the option on does not convert the address typed earlier. The
    // field covers the address without the space that ended it.
    QCOMPARE(edit.RTFData()->fields().size(), 1);
    const wp::WPField &f = edit.RTFData()->fields().first();
    QCOMPARE(f.type, wp::FieldType::Hyperlink);
    QCOMPARE(f.name, QStringLiteral("https://example.org/a"));
    QCOMPARE(f.result.selectedText(), QStringLiteral("https://example.org/a"));
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("see www.example.com and https://example.org/a "));
}

void tst_WPRichTextEditing::editHyperlink()
{
    TWPRichText edit;
    fillSmall(edit);
    select(edit, 6, 11);
    answerModal([](QWidget *w) {
        // Saves an image of the dialog when the environment variable names a directory; otherwise
        // the test leaves no picture behind.
        if (!qEnvironmentVariableIsEmpty("QN_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("QN_SCREENSHOT_DIR") + QStringLiteral("/WPEditHyperlink.png"));
        // The selected text is offered as the link text. The inputs are found by object name, so
        // renaming them in the dialog breaks this lookup.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("LinkText"))->text(), QStringLiteral("world"));
        w->findChild<QLineEdit *>(QStringLiteral("LinkAddress"))->setText(QStringLiteral("https://example.com"));
        w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(edit.EditHyperlink());
    QCOMPARE(edit.RTFData()->fields().size(), 1);
    QCOMPARE(edit.RTFData()->fields().first().name, QStringLiteral("https://example.com"));
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello world"));

    // Inside the link the editor edits it; Cancel changes nothing.
    edit.SetCPPosition(8);
    answerModal([](QWidget *w) {
        QCOMPARE(
            w->findChild<QLineEdit *>(QStringLiteral("LinkAddress"))->text(), QStringLiteral("https://example.com"));
        w->findChild<QLineEdit *>(QStringLiteral("LinkText"))->setText(QStringLiteral("site"));
        w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(edit.EditHyperlink());
    // Changing the text from "world" to "site" updates the existing field and adds no second one.
    QCOMPARE(edit.RTFData()->fields().size(), 1);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello site"));
    // The caret is still within the link, so the dialog opens once more; cancelling it makes
    // EditHyperlink() return false.
    answerModal([](QWidget *w) { w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click(); });
    QVERIFY(!edit.EditHyperlink());
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello site"));
}

void tst_WPRichTextEditing::fontSelect()
{
    TWPRichText edit;
    fillSmall(edit);
    select(edit, 0, 5);
    answerModal([](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        QVERIFY(dialog);
        QFont f = dialog->currentFont();
        f.setPointSize(23);
        dialog->setCurrentFont(f);
        dialog->accept();
    });
    QVERIFY(edit.FontSelect());
    QCOMPARE(edit.textCursor().charFormat().fontPointSize(), 23.0);
    // The "w" of "world" was not selected, so it must not have taken the new size.
    select(edit, 6, 7);
    QVERIFY(edit.textCursor().charFormat().fontPointSize() != 23.0);
    answerModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    // The accepted font change above has marked the editor as modified. Resetting the flag makes
    // the last check show the effect of the cancelled dialog alone.
    edit.SetModified(false);
    QVERIFY(!edit.FontSelect());
    QVERIFY(!edit.Modified());
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_WPRichTextEditing)
#include "tst_WPRichTextEditing.moc"
