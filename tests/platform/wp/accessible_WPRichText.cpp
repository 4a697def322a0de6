// The rich-text control as a screen reader sees it: its text, caret, selection, the places of
// its characters, the attributes of its runs, editing, and the events it sends. Runs on Xvfb
// with an AT-SPI bus of its own (tests/support/accessibility-bus.sh), where Qt's accessibility
// is active and hands every event to the update handler installed here.

#include "WPRichText.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// A heading, a paragraph with formatted words, a table of two rows and a bulleted list.
const char *const Fixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}{\\f2\\fcharset2 Symbol;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\f1\\fs22 Normal;}{\\s1\\f0\\b\\fs32 heading 1;}}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}"
    "{\\levelnumbers;}\\f2\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\s1\\f0\\b\\fs32 Welcome\\par"
    "\\pard\\plain\\f1\\fs22 Read this {\\i first}. It is {\\ul short}. {\\cf1 Red} words.\\par"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Name\\cell Value\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Colour\\cell Blue\\cell\\row"
    "\\pard\\ls1\\li720\\fi-360 dot one\\par\\pard\\ls1\\li720\\fi-360 dot two\\par"
    "\\pard End}";

// What the control should expose for Fixture: 91 characters. Each paragraph and table cell ends in
// one line break except the last paragraph, row ends add nothing, and the bullets do not appear.
// Useful offsets are Welcome 0, Read 8, first 18, short 31, Name 49, Value 54, Blue 67 and End 88.
// The tests find offsets with indexOf, which takes the first occurrence, so a change to Fixture
// must be repeated here and must keep the words they search for unambiguous.
const QString FixtureText = QStringLiteral("Welcome\nRead this first. It is short. Red words.\n"
                                           "Name\nValue\nColour\nBlue\ndot one\ndot two\nEnd");

// Replaces the control's document with the RTF. QBuffer wants a pointer to a non-const array,
// hence the local copy, which lives until the load returns.
bool load(TWPRichText &edit, const QByteArray &rtf)
{
    QByteArray bytes = rtf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true);
}

// The text events the update handler saw for the watched control, as "kind@offset:text".
QObject *watched = nullptr;
// A static inside a function, so the list exists from its first use. init() empties it before each
// row, and tests clear it again to drop the events of an earlier step.
QStringList &seen()
{
    static QStringList list;
    return list;
}

// The handler gets the events of every object in the application, so those of other objects are
// dropped here. While watched is null nothing is recorded, which keeps a test's set-up out of the
// list.
void record(QAccessibleEvent *event)
{
    if (!watched || event->object() != watched)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        // The event's type tells its class, so each cast holds only within its own case.
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        seen() << QStringLiteral("insert@%1:%2").arg(e->changePosition()).arg(e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        seen() << QStringLiteral("remove@%1:%2").arg(e->changePosition()).arg(e->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        // A replacement carries both texts: short replaced by x at offset 31 becomes
        // "update@31:short>x".
        seen() << QStringLiteral("update@%1:%2>%3").arg(e->changePosition()).arg(e->textRemoved(), e->textInserted());
        break;
    }
    case QAccessible::TextCaretMoved:
        seen() << QStringLiteral("caret@%1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        auto *e = static_cast<QAccessibleTextSelectionEvent *>(event);
        seen() << QStringLiteral("selection@%1-%2").arg(e->selectionStart()).arg(e->selectionEnd());
        break;
    }
    case QAccessible::NameChanged: seen() << QStringLiteral("name"); break;
    default: break;
    }
}

// Every offset in a list of events taken relative to `base`, so that rows can name them.
QStringList relative(const QStringList &events, int base)
{
    QStringList out;
    // Matches an offset after @, or after the dash between the two ends of a selection. The text
    // in an event is scanned too, so the texts in the rows must have no digits directly after @ or
    // a dash.
    static const QRegularExpression number(QStringLiteral("(@|-)(\\d+)"));
    for (const QString &e : events) {
        QString r;
        int last = 0;
        for (auto it = number.globalMatch(e); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            r += e.mid(last, m.capturedStart() - last) + m.captured(1);
            // With base 31, "selection@32-32" becomes "selection@+1-+1" and "remove@30" becomes
            // "remove@-1". The separator has been copied already, so the dash between two offsets
            // is not taken for a minus sign.
            const int delta = m.captured(2).toInt() - base;
            r += (delta >= 0 ? QStringLiteral("+") : QString()) + QString::number(delta);
            last = m.capturedEnd();
        }
        // The rest after the last number, or the whole event when it has none, as with "name".
        out << r + e.mid(last);
    }
    return out;
}

// Qt caches the interface and owns it, so callers must not delete it, and may use it only while
// the control lives.
QAccessibleTextInterface *textOf(QWidget *edit)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
    return iface ? iface->textInterface() : nullptr;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the test of the same name, and init() and cleanup() run around each row. Each test
// makes its own control, so the tests share only watched, seen() and the installed handler.
class tst_WPRichTextAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsTheDocument();
    void boundaries_data();
    void boundaries();
    void linesFollowTheLayout();
    void caretAndSelection();
    void events_data();
    void events();
    void loadIsOneChange();
    void characterRects_data();
    void characterRects();
    void attributes_data();
    void attributes();
    void editing();
    void nameIsTheFileName();
};

// Runs once before the tests, which QtTest skips if it fails. Qt delivers no accessibility events
// while accessibility is inactive, so without the wait the event tests would find empty lists.
void tst_WPRichTextAccessible::initTestCase()
{
    // Qt's accessibility turns on once it has found the AT-SPI bus.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no AT-SPI bus: run through accessibility-bus.sh", 10000);
    QAccessible::installUpdateHandler(&record);
}

void tst_WPRichTextAccessible::init()
{
    seen().clear();
}

// Also runs when a failed check has left the test early. The watched control was a local of the
// test and is gone by now, and a later control could get the same address.
void tst_WPRichTextAccessible::cleanup()
{
    watched = nullptr;
}

void tst_WPRichTextAccessible::readsTheDocument()
{
    TWPRichText edit;
    QVERIFY(load(edit, Fixture));
    // The same interface is used to the end of the test, while the document is replaced and the
    // control becomes read-only, so it has to answer from the control's present state.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().multiLine);
    QVERIFY(iface->editableTextInterface());
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), FixtureText);
    QCOMPARE(text->characterCount(), FixtureText.size());
    // An end of -1 stands for the end of the text.
    QCOMPARE(text->text(0, -1), FixtureText);
    QCOMPARE(iface->text(QAccessible::Value), FixtureText);
    // From 54 up to, but not including, 67. The range crosses from the first table row into the
    // second, and only the cells' own line breaks appear in it.
    QCOMPARE(
        text->text(FixtureText.indexOf(u"Value"), FixtureText.indexOf(u"Blue")), QStringLiteral("Value\nColour\n"));
    // A table at the start of the text starts it at once; a table at its end leaves the
    // empty paragraph after it.
    QVERIFY(load(edit, "{\\rtf1\\ansi\\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row}"));
    QCOMPARE(text->text(0, -1), QStringLiteral("A\nB\n"));
    edit.SetReadOnly(true);
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
}

// Each row gives the items before, at and after one offset for one kind of boundary. An empty
// string means that there is no such item.
void tst_WPRichTextAccessible::boundaries_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("after");

    // The offset is where `at` starts in the text, plus delta; "" for at means the end.
    const int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary, line = QAccessible::LineBoundary;
    const int paragraph = QAccessible::ParagraphBoundary;
    QTest::newRow("first character") << "Welcome" << 0 << character << ""
                                     << "W"
                                     << "e";
    QTest::newRow("character before a cell") << "Value" << 0 << character << "\n"
                                             << "V"
                                             << "a";
    // Offset 91 lies one past the last character: there is a character before it but none at it.
    // For lines the same offset still belongs to End, as the row "last line" shows.
    QTest::newRow("no character at the end") << "" << 0 << character << "d"
                                             << ""
                                             << "";
    // Offset 20, inside the word at 18 to 23. What stands between words is an item of its own: the
    // blank before, and the full stop together with its blank after.
    QTest::newRow("word") << "first" << 2 << word << " "
                          << "first"
                          << ". ";
    QTest::newRow("blank between words") << "this" << 4 << word << "this"
                                         << " "
                                         << "first";
    QTest::newRow("word across a cell") << "Value" << 0 << word << "\n"
                                        << "Value"
                                        << "\n";
    // Offset 28, in the second sentence. A sentence includes the blank after it, and the last one
    // of a paragraph includes the line break, so that sentences joined together give the text
    // without gaps.
    QTest::newRow("sentence") << "It is" << 3 << sentence << "Read this first. "
                              << "It is short. "
                              << "Red words.\n";
    // A line stops at the end of its cell, so the neighbours of Value are single cells, even where
    // the next one is in another row.
    QTest::newRow("line of a table cell") << "Value" << 2 << line << "Name\n"
                                          << "Value\n"
                                          << "Colour\n";
    QTest::newRow("line after the table") << "dot one" << 0 << line << "Blue\n"
                                          << "dot one\n"
                                          << "dot two\n";
    QTest::newRow("last line") << "" << 0 << line << "dot two\n"
                               << "End"
                               << "";
    QTest::newRow("paragraph") << "words" << 0 << paragraph << "Welcome\n"
                               << "Read this first. It is short. Red words.\n"
                               << "Name\n";
    QTest::newRow("first paragraph") << "Welcome" << 3 << paragraph << ""
                                     << "Welcome\n"
                                     << "Read this first. It is short. Red words.\n";
}

void tst_WPRichTextAccessible::boundaries()
{
    QFETCH(QString, at);
    QFETCH(int, delta);
    QFETCH(int, type);
    QFETCH(QString, before);
    QFETCH(QString, current);
    QFETCH(QString, after);
    TWPRichText edit;
    edit.resize(800, 600);
    QVERIFY(load(edit, Fixture));
    QAccessibleTextInterface *text = textOf(&edit);
    // For example, "this" with delta 4 gives 13 + 4 = 17, the blank after the word; an empty `at`
    // gives 91.
    const int offset = (at.isEmpty() ? FixtureText.size() : FixtureText.indexOf(at)) + delta;
    const auto boundary = QAccessible::TextBoundaryType(type);
    // Neither -1 nor a valid offset, so a first call that leaves them unset fails even where no
    // item is expected.
    int start = -2, end = -2;
    // Each item's offsets are those of its text.
    const auto check = [&](const QString &got, const QString &expected) {
        // The call that produced `got` has finished before this body runs, so start and end,
        // captured by reference, hold its offsets. A failed compare returns from the lambda only,
        // and the remaining checks still run.
        QCOMPARE(got, expected);
        if (expected.isEmpty()) {
            QCOMPARE(start, -1);
            QCOMPARE(end, -1);
        } else {
            QCOMPARE(FixtureText.mid(start, end - start), expected);
        }
    };
    check(text->textBeforeOffset(offset, boundary, &start, &end), before);
    check(text->textAtOffset(offset, boundary, &start, &end), current);
    check(text->textAfterOffset(offset, boundary, &start, &end), after);
}

void tst_WPRichTextAccessible::linesFollowTheLayout()
{
    // A paragraph that wraps on the page: its lines are the lines shown, and together they are
    // the paragraph.
    TWPRichText edit;
    edit.resize(800, 600);
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    words = words.trimmed();
    QVERIFY(load(edit, "{\\rtf1\\ansi " + words.toLatin1() + "\\par Next}"));
    // Set before the block's layout is read, so that the interface and the layout are compared for
    // the same lines.
    edit.SetZoomMode(WPZoom::PageLayout);
    QAccessibleTextInterface *text = textOf(&edit);
    // This block starts at position 0 of the document, so inside it an offset in the text and a
    // position in its layout are the same number.
    const QTextBlock block = edit.document()->firstBlock();
    QVERIFY(block.layout()->lineCount() > 2);
    QStringList lines;
    int start = -1, end = -1;
    QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, 0);
    QList<int> lefts;
    while (!line.isEmpty()) {
        lines << line;
        const QTextLine shown = block.layout()->lineForTextPosition(start);
        // The paragraph has 409 characters and its line break is at 409, so Next starts at 410.
        // That offset lies outside this block's layout and is not compared with it.
        if (start < words.size()) {
            QCOMPARE(start, shown.textStart());
            lefts << text->characterRect(start).left();
        }
        // The old start is passed by value before the new one is written to the same variable.
        // After Next there is no further line, the text comes back empty and the loop ends.
        line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    // The extra line is Next. Joining the lines then shows that no character is lost or repeated
    // where the paragraph wraps, blanks included.
    QCOMPARE(lines.size(), block.layout()->lineCount() + 1);
    QCOMPARE(lines.join(QString()), words + QStringLiteral("\nNext"));
    // Every line starts at the left margin.
    for (int left : lefts)
        QCOMPARE(left, lefts.first());
}

void tst_WPRichTextAccessible::caretAndSelection()
{
    TWPRichText edit;
    edit.resize(800, 600);
    QVERIFY(load(edit, Fixture));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QAccessibleTextInterface *text = textOf(&edit);
    QCOMPARE(text->cursorPosition(), 0);
    QTest::keyClick(edit.viewport(), Qt::Key_End);
    QCOMPARE(text->cursorPosition(), FixtureText.indexOf(u'\n'));
    // From the heading, two steps down reach the table's first row only if the paragraph between
    // is shown on a single line. A longer paragraph in Fixture or a narrower control would need
    // more steps.
    QTest::keyClick(edit.viewport(), Qt::Key_Down);
    QTest::keyClick(edit.viewport(), Qt::Key_Down);
    QTest::keyClick(edit.viewport(), Qt::Key_Home);
    QCOMPARE(text->cursorPosition(), FixtureText.indexOf(u"Name"));
    // Two word steps take the caret from 49 over the end of the cell to 54.
    QTest::keyClick(edit.viewport(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(edit.viewport(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), FixtureText.indexOf(u"Value"));
    QTest::keyClick(edit.viewport(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(text->cursorPosition(), FixtureText.size());

    // A selection made with the keyboard, and one made through the interface.
    QCOMPARE(text->selectionCount(), 0);
    QTest::keyClick(edit.viewport(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    // The selection was made backwards, from 91 to 88, yet the smaller offset has to be reported
    // as the start. With the two swapped, mid() would return an empty string here.
    QCOMPARE(FixtureText.mid(start, end - start), QStringLiteral("End"));
    const int value = FixtureText.indexOf(u"Value");
    text->setSelection(0, value, value + 5);
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("Value"));
    text->selection(0, &start, &end);
    QCOMPARE(start, value);
    QCOMPARE(end, value + 5);
    // Only the selection goes, not the text, and the caret stays at its end, offset 59.
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), value + 5);
    text->setCursorPosition(FixtureText.indexOf(u"dot two"));
    // Asks the control's own cursor, which shows that the interface moved the real caret and not
    // just a value of its own.
    QCOMPARE(edit.textCursor().block().text(), QStringLiteral("dot two"));
    QCOMPARE(edit.textCursor().positionInBlock(), 0);
}

// Each row lists all the events one action must send, in their order; events() compares the
// complete list.
void tst_WPRichTextAccessible::events_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");

    // The caret stands at `at`, with `selected` characters after it selected; then the keys:
    // text, or <Return>, <Backspace>, <Delete>, <Right>, <Shift+Right>, or <Bold> (the bold
    // command on the selection). Offsets are relative to `at`.
    QTest::newRow("typing") << "short" << 0 << "x" << QStringList{"insert@+0:x", "caret@+1"};
    QTest::newRow("typing a new paragraph") << "short" << 0 << "<Return>" << QStringList{"insert@+0:\n", "caret@+1"};
    // The blank at 30 is removed. The event names the place of the removed text, which lies one
    // before the caret's old position.
    QTest::newRow("backspace") << "short" << 0 << "<Backspace>" << QStringList{"remove@-1: ", "caret@-1"};
    // Deleting forwards leaves the caret where it is, so no caret event is expected.
    QTest::newRow("delete") << "short" << 0 << "<Delete>" << QStringList{"remove@+0:s"};
    QTest::newRow("backspace joins paragraphs")
        << "Read" << 0 << "<Backspace>" << QStringList{"remove@-1:\n", "caret@-1"};
    // Typing over a selection is one update, not a removal followed by an insertion. The selection
    // then collapses behind the x, with both ends at +1.
    QTest::newRow("typing over a selection")
        << "short" << 5 << "x" << QStringList{"update@+0:short>x", "caret@+1", "selection@+1-+1"};
    // Only the four letters are removed; the line break that ends the cell stays, and so does the
    // cell.
    QTest::newRow("deleting in a table cell")
        << "Blue" << 4 << "<Delete>" << QStringList{"remove@+0:Blue", "caret@+0", "selection@+0-+0"};
    QTest::newRow("moving") << "short" << 0 << "<Right>" << QStringList{"caret@+1"};
    QTest::newRow("selecting") << "short" << 0 << "<Shift+Right>" << QStringList{"caret@+1", "selection@+0-+1"};
    // QTextDocument reports a format change through the same signal as an edit. Passed on
    // unfiltered, it would look like text replaced by itself.
    QTest::newRow("bold is no text change") << "short" << 5 << "<Bold>" << QStringList{};
}

void tst_WPRichTextAccessible::events()
{
    QFETCH(QString, at);
    QFETCH(int, selected);
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);
    TWPRichText edit;
    edit.resize(800, 600);
    QVERIFY(load(edit, Fixture));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int offset = FixtureText.indexOf(at);
    QAccessibleTextInterface *text = textOf(&edit);
    text->setSelection(0, offset, offset + selected);
    if (!selected)
        text->setCursorPosition(offset);
    // Set only now, so that the events from showing the control and placing the caret are not
    // recorded.
    watched = &edit;
    seen().clear();
    // A name in angle brackets counts only as the whole string. Other values are typed character
    // by character, so a new key name needs a branch of its own here, or its letters would be
    // typed.
    if (keys == QLatin1String("<Backspace>"))
        QTest::keyClick(edit.viewport(), Qt::Key_Backspace);
    else if (keys == QLatin1String("<Delete>"))
        QTest::keyClick(edit.viewport(), Qt::Key_Delete);
    else if (keys == QLatin1String("<Return>"))
        QTest::keyClick(edit.viewport(), Qt::Key_Return);
    else if (keys == QLatin1String("<Right>"))
        QTest::keyClick(edit.viewport(), Qt::Key_Right);
    else if (keys == QLatin1String("<Shift+Right>"))
        QTest::keyClick(edit.viewport(), Qt::Key_Right, Qt::ShiftModifier);
    else if (keys == QLatin1String("<Bold>"))
        edit.TextCursor().CurrAttribute().IncludeStyle(afsBold);
    else
        QTest::keyClicks(edit.viewport(), keys);
    const QStringList events = relative(seen(), offset);
    // The lists must be equal, so an additional, repeated or reordered event fails the row, and
    // the message shows what arrived.
    QVERIFY2(events == expected, qPrintable(events.join(QStringLiteral(" | "))));
    // The caret is where the last caret event put it.
    const QStringList carets = events.filter(QStringLiteral("caret@"));
    // Dropping the six characters of "caret@" leaves a signed number such as "+1", which toInt()
    // reads as 1. Rows without a caret event have nothing to compare.
    if (!carets.isEmpty())
        QCOMPARE(text->cursorPosition() - offset, carets.last().mid(6).toInt());
}

void tst_WPRichTextAccessible::loadIsOneChange()
{
    // A load replaces the whole text in one change, however the reader fills the document.
    TWPRichText edit;
    // The old text is 3 + 1 + 4 = 8 characters long, its line break counted.
    QVERIFY(load(edit, "{\\rtf1\\ansi old\\par text}"));
    watched = &edit;
    seen().clear();
    QVERIFY(load(edit, Fixture));
    // The removed text is expected as eight blanks: its length is that of the old text, its
    // characters are not. Separate events for clearing the document or for single insertions would
    // make the list longer and fail the test.
    QCOMPARE(seen(), (QStringList{QStringLiteral("update@0:        >") + FixtureText, QStringLiteral("caret@0")}));
}

// The number goes to SetZoomMode unchanged: a WPZoom constant, or a percentage as in the last row.
void tst_WPRichTextAccessible::characterRects_data()
{
    QTest::addColumn<int>("zoomMode");
    QTest::newRow("page layout") << WPZoom::PageLayout;
    QTest::newRow("normal view") << WPZoom::Normal;
    QTest::newRow("two pages side by side") << WPZoom::DoublePage;
    QTest::newRow("200 %") << 200;
}

void tst_WPRichTextAccessible::characterRects()
{
    QFETCH(int, zoomMode);
    TWPRichText edit;
    edit.resize(900, 700);
    QVERIFY(load(edit, Fixture));
    edit.SetZoomMode(zoomMode);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QAccessibleTextInterface *text = textOf(&edit);
    // The paper of the page in view (in the normal view: the text's area), on screen.
    const QRectF paperInViewport = edit.RulerPaperRect();
    // Character rectangles come in screen coordinates, whereas the paper and the viewport are
    // known relative to the viewport. Both are mapped to the screen before they are compared.
    const QRect paper(
        edit.viewport()->mapToGlobal(paperInViewport.topLeft().toPoint()), paperInViewport.size().toSize());
    const QRect viewport(edit.viewport()->mapToGlobal(QPoint(0, 0)), edit.viewport()->size());
    // The words cover the heading, a formatted run, both table rows, the list and the last
    // paragraph. A word added here needs at least two characters, because offset + 1 is measured
    // as well.
    for (const char *word : {"Welcome", "first", "Value", "Blue", "dot two", "End"}) {
        const int offset = FixtureText.indexOf(QLatin1String(word));
        const QRect first = text->characterRect(offset);
        // QRect::right() is left + width - 1, so an adjoining character starts at right() + 1, and
        // the check below allows two pixels less. A rectangle at 100 that is 8 wide has right()
        // 107, and the next may start from 106.
        const QRect second = text->characterRect(offset + 1);
        QVERIFY2(!first.isEmpty(), word);
        QVERIFY2(paper.adjusted(-1, -1, 1, 1).contains(first), word);
        QVERIFY2(viewport.contains(first), word);
        // The next character stands right of it on the same line.
        QVERIFY2(second.left() >= first.right() - 1 && second.top() == first.top(), word);
        // The way back: the centre of a character's rectangle must lead to that character's offset
        // again.
        QCOMPARE(text->offsetAtPoint(first.center()), offset);
    }
    // The caret: the rectangle at its offset is where the control shows it.
    text->setCursorPosition(FixtureText.indexOf(u"Blue") + 2);
    const QRect caret(edit.viewport()->mapToGlobal(edit.cursorRect().topLeft()), edit.cursorRect().size());
    // The caret stands at the edge of its character, not inside it, so its centre is allowed two
    // pixels outside the rectangle.
    QVERIFY(text->characterRect(text->cursorPosition()).adjusted(-2, -2, 2, 2).contains(caret.center()));
    // At the end of the text stands a box for the caret; beyond it there is nothing.
    QVERIFY(!text->characterRect(text->characterCount()).isEmpty());
    QVERIFY(text->characterRect(text->characterCount() + 1).isEmpty());
}

// A row lists only the attributes that matter to it; others the control reports are ignored.
void tst_WPRichTextAccessible::attributes_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QStringList>("has");

    // Offset 3 is inside the word, yet the run goes back to 0 and includes the paragraph's line
    // break. RTF states sizes in half points, so fs32 is 16pt, and fs22 in the next row is 11pt.
    QTest::newRow("heading") << "come"
                             << "Welcome\n"
                             << QStringList{"font-family:Arial", "font-size:16pt", "font-weight:bold",
                                    "font-style:normal", "color:rgb(0,0,0)"};
    // The run ends where the italic starts, so the blank before "first" still belongs to it.
    QTest::newRow("plain") << "Read"
                           << "Read this "
                           << QStringList{"font-family:Times New Roman", "font-size:11pt", "font-weight:normal"};
    QTest::newRow("italic") << "first"
                            << "first" << QStringList{"font-style:italic", "font-weight:normal"};
    QTest::newRow("underlined") << "short"
                                << "short" << QStringList{"text-underline-type:single", "text-underline-style:solid"};
    QTest::newRow("coloured") << "Red"
                              << "Red" << QStringList{"color:rgb(255,0,0)"};
    // There is no character at offset 91, so the run that ends there, 88 to 91, has to answer for
    // it.
    QTest::newRow("end of the text") << ""
                                     << "End" << QStringList{"font-weight:normal"};
}

void tst_WPRichTextAccessible::attributes()
{
    QFETCH(QString, at);
    QFETCH(QString, run);
    QFETCH(QStringList, has);
    TWPRichText edit;
    QVERIFY(load(edit, Fixture));
    QAccessibleTextInterface *text = textOf(&edit);
    const int offset = at.isEmpty() ? FixtureText.size() : FixtureText.indexOf(at);
    int start = -1, end = -1;
    // Split into entries, so that an expected "name:value" must equal a whole entry and not just
    // occur somewhere in the string.
    const QStringList attributes = text->attributes(offset, &start, &end).split(u';', Qt::SkipEmptyParts);
    for (const QString &attribute : has)
        QVERIFY2(
            attributes.contains(attribute), qPrintable(attribute + QStringLiteral(" in ") + attributes.join(u';')));
    QCOMPARE(FixtureText.mid(start, end - start), run);
}

void tst_WPRichTextAccessible::editing()
{
    TWPRichText edit;
    QVERIFY(load(edit, Fixture));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleTextInterface *text = iface->textInterface();
    QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
    const int value = FixtureText.indexOf(u"Value");

    editable->insertText(0, QStringLiteral("Hello "));
    QVERIFY(edit.Modified());
    QCOMPARE(text->text(0, 13), QStringLiteral("Hello Welcome"));
    // The inserted "Hello " has moved everything by 6, so Value now stands at 60 to 65. Its
    // replacement is one letter longer, and 60 to 67 reads it with the cell's line break.
    editable->replaceText(value + 6, value + 11, QStringLiteral("Number"));
    QCOMPARE(text->text(value + 6, value + 13), QStringLiteral("Number\n"));
    // Looks at the document itself: the cell's block holds the new word and nothing else, so the
    // replacement has not joined it with a neighbouring cell.
    QCOMPARE(edit.document()->findBlock(edit.document()->find(QStringLiteral("Number")).position()).text(),
        QStringLiteral("Number"));
    editable->deleteText(0, 6);
    QCOMPARE(text->text(0, -1), FixtureText.left(value) + QStringLiteral("Number") + FixtureText.mid(value + 5));
    // Each is one step to undo.
    edit.document()->undo();
    edit.document()->undo();
    edit.document()->undo();
    QCOMPARE(text->text(0, -1), FixtureText);
    // Text typed through the interface in the middle of a word takes the word's attributes.
    const int first = FixtureText.indexOf(u"first");
    // Goes in at 20, between "fi" and "rst". The italic run must grow from 18 to 23 to 18 to 24
    // instead of being split in three.
    editable->insertText(first + 2, QStringLiteral("X"));
    int start, end;
    QVERIFY(text->attributes(first + 2, &start, &end).contains(QLatin1String("font-style:italic")));
    QCOMPARE(text->text(start, end), QStringLiteral("fiXrst"));

    // A read-only control keeps its text.
    edit.SetReadOnly(true);
    const QString before = text->text(0, -1);
    // These calls return nothing, so only the unchanged text can show that they were refused.
    editable->insertText(0, QStringLiteral("no"));
    editable->deleteText(0, 5);
    iface->setText(QAccessible::Value, QStringLiteral("no"));
    QCOMPARE(text->text(0, -1), before);
}

void tst_WPRichTextAccessible::nameIsTheFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("welcome.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Fixture);
    // Closed before the load, so that no bytes are still waiting in QFile's buffer when the
    // control reads the file.
    file.close();

    TWPRichText edit;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    QCOMPARE(iface->text(QAccessible::Name), QString());
    watched = &edit;
    QVERIFY(edit.LoadFromFile(path));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("welcome.rtf"));
    // A load sends text and caret events too, so the name event is only looked for among them.
    // Saving leaves text and caret alone, and there the list must hold that one event.
    QVERIFY(seen().contains(QStringLiteral("name")));
    seen().clear();
    QVERIFY(edit.SaveToFile(dir.filePath(QStringLiteral("copy.rtf"))));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("copy.rtf"));
    QCOMPARE(seen(), QStringList{QStringLiteral("name")});
    // A name given to the control wins.
    edit.setAccessibleName(QStringLiteral("Welcome text"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Welcome text"));
}

// Provides main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_WPRichTextAccessible)
#include "accessible_WPRichText.moc"
