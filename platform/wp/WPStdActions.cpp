/*
 * Gives menu and tool-bar actions their effect on a rich-text editor. An action looks up its
 * behaviour, three small functions for running, checked state and enabled state, by class name
 * when it is constructed; Create() builds one from the rows of WPStdActions.def. Execute() and
 * Update() pick the editor through Target(), which has to share the action's list, and pass it to
 * ExecuteOn() and UpdateFor(). Running ends with a refresh, so buttons follow the change. Actions
 * tied to a combo box take another path: the control's text goes through Apply() into the
 * document, and ValueAt() brings the value at the caret back.
 */
#include "WPStdActions.h"

#include "DefaultExceptionHandler.h"
#include "StaticText.h"
#include "WPLanguageControl.h"
#include "WPPrinting.h"
#include "WPRichTextEditing.h"
#include "WPSpellInterface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include <functional>

namespace {

// Class names and categories are UTF-16 literals that every action refers to without a copy;
// the English texts are read only where the language has none.
struct StdActionInfo
{
    // The key Create() looks an action up by. Several names may share one class name and with it
    // one behaviour.
    const char *name;
    const char16_t *className;
    const char16_t *category;
    const char *caption;
    const char *hint;
};

// The .def file is included with WP_STDACTION defined to turn its rows into table entries. Putting
// u"" before the stringized class name makes the joined literal UTF-16. The order of the rows is
// the order StandardActionNames() returns.
constexpr StdActionInfo kStdActions[] = {
#define WP_STDACTION(name, cls, category, caption, hint) {#name, u"" #cls, u"" category, caption, hint},
#include "WPStdActions.def"
#undef WP_STDACTION
};

// A static inside the function is built on the first call, so an action constructed during static
// initialization already finds the list.
QList<TWPToolsAction *> &allActions()
{
    static QList<TWPToolsAction *> actions;
    return actions;
}

// The behaviour of the standard action class `className`; nullptr for one that has none.
const TWPActionBehaviour *behaviourOf(const QString &className);

} // namespace

TWPToolsAction::TWPToolsAction(const char *className, TActionList *list)
    : TWPToolsAction(QString::fromLatin1(className), list)
{
}

// The behaviour is looked up once here and kept as a pointer into the constant table of
// behaviours(), or nullptr for a class without an entry. The action does not own it.
TWPToolsAction::TWPToolsAction(const QString &className, TActionList *list)
    : TAction(list), m_className(className), m_behaviour(behaviourOf(m_className))
{
    allActions().append(this);
}

TWPToolsAction::~TWPToolsAction()
{
    allActions().removeOne(this);
}

// Returns a copy of the list, so a caller can go on iterating while actions are created or
// destroyed. The pointers in it still die with their actions.
QList<TWPToolsAction *> TWPToolsAction::AllActions()
{
    return allActions();
}

// Finds the editor the action works on, or nullptr. Without an action list there is no link to an
// editor and so no target.
TWPCustomRtfEdit *TWPToolsAction::Target() const
{
    TActionList *list = ActionList();
    if (!list)
        return nullptr;
    // Walks from the focused widget up through its parents, so focus in a child of an editor, such
    // as its viewport, counts as focus in the editor. An editor with another action list is passed
    // over.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *editor = qobject_cast<TWPCustomRtfEdit *>(w))
            if (editor->ActionList() == list)
                return editor;
    // When the focus is elsewhere, for instance in a combo box on a tool bar, the current editor
    // of the application stands in, provided it uses the same list.
    TWPCustomRtfEdit *last = TWPCustomRtfEdit::GlobalCurrentEditor();
    return last && last->ActionList() == list ? last : nullptr;
}

// When the base class reports the call as handled, no editor is touched. Otherwise true means that
// an editor was found, not that something changed: ExecuteOn() skips a behaviour whose enabled
// test fails.
bool TWPToolsAction::Execute()
{
    if (TAction::Execute())
        return true;
    if (TWPCustomRtfEdit *editor = Target()) {
        ExecuteOn(editor);
        return true;
    }
    return false;
}

// Follows the same order as Execute(): the base class first, then the target editor. With no
// editor in reach the action is disabled and false is returned.
bool TWPToolsAction::Update()
{
    if (TAction::Update())
        return true;
    TWPCustomRtfEdit *editor = Target();
    if (!editor) {
        SetEnabled(false);
        return false;
    }
    UpdateFor(editor);
    return true;
}

// What a standard action does and how it shows the editor's state. `checked` answers whether
// the action is checked at the caret; `enabled` whether it may run (both optional).
struct TWPActionBehaviour
{
    std::function<void(TWPCustomRtfEdit *, const TWPToolsAction *)> execute;
    std::function<bool(TWPCustomRtfEdit *, const TWPToolsAction *)> checked;
    std::function<bool(TWPCustomRtfEdit *, const TWPToolsAction *)> enabled;
};

namespace {

using Behaviour = TWPActionBehaviour;

TWPCurrAttribute &attr(TWPCustomRtfEdit *e)
{
    return e->TextCursor().CurrAttribute();
}

// Builds a toggle for one character style. The style at the caret decides the direction for the
// whole selection. There is no enabled test, so UpdateFor() leaves the action enabled.
Behaviour charStyle(TOneWrtStyle style)
{
    return {[style](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        TWPCurrAttribute &a = attr(e);
        // Read before the first change, since the branch below alters the very style it asks
        // about.
        const bool on = !a.HasStyle(style);
        a.BeginUpdate();
        if (on) {
            // Sub- and superscript exclude each other.
            if (style == afsSubscript)
                a.ExcludeStyle(afsSuperscript);
            if (style == afsSuperscript)
                a.ExcludeStyle(afsSubscript);
            a.IncludeStyle(style);
        } else {
            a.ExcludeStyle(style);
        }
        a.EndUpdate();
            },
        [style](TWPCustomRtfEdit *e, const TWPToolsAction *) { return attr(e).HasStyle(style); }, {}};
}

// Applies a change to the paragraphs of the selection as one undo step.
void changeBlocks(TWPCustomRtfEdit *e, const std::function<void(QTextBlockFormat &)> &change)
{
    // The change covers the paragraphs from the one holding the selection's start to the one
    // holding its end, both included. Without a selection the two are the same, and the caret's
    // paragraph alone is changed.
    QTextCursor c = e->textCursor();
    c.beginEditBlock();
    QTextBlock block = e->document()->findBlock(c.selectionStart());
    const QTextBlock last = e->document()->findBlock(c.selectionEnd());
    while (block.isValid()) {
        QTextCursor bc(block);
        // setBlockFormat() replaces the whole format, so `change` works on a copy of the
        // paragraph's own one. Properties it leaves alone keep their values, even where the
        // paragraphs differ.
        QTextBlockFormat format = block.blockFormat();
        change(format);
        bc.setBlockFormat(format);
        // Tested after the change so that the last paragraph is still included.
        if (block == last)
            break;
        block = block.next();
    }
    c.endEditBlock();
    e->SetModified(true);
}

// Builds an action that sets one horizontal alignment and shows itself checked when the caret's
// paragraph has it.
Behaviour alignment(Qt::Alignment align)
{
    // AlignAbsolute keeps left and right from being swapped in right-to-left paragraphs.
    return {[align](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        changeBlocks(e, [align](QTextBlockFormat &f) { f.setAlignment(align | Qt::AlignAbsolute); });
            },
        [align](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        // AlignAbsolute lies inside the horizontal mask and has to be taken out, or a paragraph
        // aligned by this action would compare unequal to the plain flag.
        const Qt::Alignment current =
            e->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        // A paragraph that carries no horizontal flag counts as left-aligned.
        if (align == Qt::AlignLeft)
            return current == Qt::AlignLeft || current == Qt::AlignLeading || current == 0;
        return current == align;
    },
        {}};
}

// Builds a list toggle with three outcomes, chosen by the list the caret is in: the same style
// takes the selected paragraphs out, another style restyles the list, and no list creates one.
Behaviour list(QTextListFormat::Style style)
{
    return {[style](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        QTextCursor c = e->textCursor();
        c.beginEditBlock();
        QTextList *current = c.currentList();
        if (current && current->format().style() == style) {
            // Pressed again: the paragraphs leave the list.
            QTextBlock block = e->document()->findBlock(c.selectionStart());
            const QTextBlock last = e->document()->findBlock(c.selectionEnd());
            while (block.isValid()) {
                // A selection can hold paragraphs that belong to no list or to a different one, so
                // the list is asked of the paragraph and not taken from the caret.
                if (QTextList *l = block.textList())
                    l->remove(block);
                // The format has to be read after remove(). Read earlier it would still name the
                // list, and setting it would put the paragraph back. The indent is reset because
                // remove() adds the list's indent to the paragraph's own.
                QTextCursor bc(block);
                QTextBlockFormat f = block.blockFormat();
                f.setIndent(0);
                bc.setBlockFormat(f);
                if (block == last)
                    break;
                block = block.next();
            }
        } else if (current) {
            // The format belongs to the list object, so its items outside the selection change
            // their style too.
            QTextListFormat f = current->format();
            f.setStyle(style);
            current->setFormat(f);
        } else {
            // createList() takes in the paragraphs of the selection, or the caret's paragraph when
            // nothing is selected.
            QTextListFormat f;
            f.setStyle(style);
            f.setIndent(1);
            c.createList(f);
        }
        c.endEditBlock();
        e->SetModified(true);
            },
        [style](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        QTextList *l = e->textCursor().currentList();
        return l && l->format().style() == style;
    },
        {}};
}

// Builds an action that moves paragraphs by `step` indent levels and stops at 0. With step -1,
// selected paragraphs at 0 and 2 end at 0 and 1. The enabled test looks at the caret's paragraph
// alone and lets a positive step through unasked.
Behaviour indent(int step)
{
    return {[step](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        changeBlocks(e, [step](QTextBlockFormat &f) { f.setIndent(std::max(0, f.indent() + step)); });
            },
        {},
        [step](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        return step > 0 || e->textCursor().blockFormat().indent() > 0;
    }};
}

// Sends the key of a standard key sequence to the editor, which handles it as typed.
void sendKey(TWPCustomRtfEdit *e, QKeySequence::StandardKey key)
{
    // The bindings depend on the platform, and a key sequence may have none; the call then does
    // nothing. The first combination of the first binding is the one sent.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        return;
    const QKeyCombination combination = bindings.first()[0];
    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(e, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(e, &release);
}

bool hasSelection(TWPCustomRtfEdit *e, const TWPToolsAction *)
{
    return e->textCursor().hasSelection();
}

bool editable(TWPCustomRtfEdit *e, const TWPToolsAction *)
{
    return !e->ReadOnly();
}

// The innermost table around the caret, or nullptr outside a table.
QTextTable *tableAt(TWPCustomRtfEdit *e)
{
    return e->textCursor().currentTable();
}

bool inTable(TWPCustomRtfEdit *e, const TWPToolsAction *)
{
    return tableAt(e) != nullptr;
}

// Wraps a change to the caret's table in one undo step and hands it the table and the caret's
// cell. The lambda holds its own copy of `change`, because the behaviour outlives the argument.
// Outside a table the action is disabled.
Behaviour tableChange(const std::function<void(TWPCustomRtfEdit *, QTextTable *, const QTextTableCell &)> &change)
{
    return {[change](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        QTextCursor c = e->textCursor();
        QTextTable *table = c.currentTable();
        // border() calls this execute function directly, without asking the enabled test, so the
        // table is checked here as well.
        if (!table)
            return;
        c.beginEditBlock();
        // `table` must not be used after this call: removing its only row or column deletes the
        // table itself.
        change(e, table, table->cellAt(c));
        c.endEditBlock();
        e->SetModified(true);
            },
        {}, inTable};
}

// Sets the editor's selection from the start of the first cell to the end of the last one. Across
// several cells Qt treats such a selection as a rectangle of cells, which selectedCells() then
// reads back.
void selectCells(TWPCustomRtfEdit *e, QTextTable *table, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    QTextCursor c = table->cellAt(firstRow, firstColumn).firstCursorPosition();
    c.setPosition(table->cellAt(lastRow, lastColumn).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

// The cells of the selection (the caret's cell without a cell selection).
void selectedCells(TWPCustomRtfEdit *e, QTextTable *table, int &row, int &column, int &rows, int &columns)
{
    // The caret has to be in `table`. selectedTableCells() gives -1 when the selection does not
    // span cells, and the caret's cell then counts as a block of one by one.
    QTextCursor c = e->textCursor();
    c.selectedTableCells(&row, &rows, &column, &columns);
    if (row < 0) {
        const QTextTableCell cell = table->cellAt(c);
        row = cell.row();
        column = cell.column();
        rows = columns = 1;
    }
}

// The values index the `outer` array in cellBorders(), so the order here and there must stay the
// same.
enum Side
{
    Left,
    Top,
    Right,
    Bottom
};

qreal borderOf(const QTextTableCellFormat &f, Side side)
{
    switch (side) {
    case Left: return f.leftBorder();
    case Top: return f.topBorder();
    case Right: return f.rightBorder();
    case Bottom: return f.bottomBorder();
    }
    return 0;
}

// Sets width and style together, so a side with width 0 also gets the style None and a side with a
// width is drawn solid.
void setBorder(QTextTableCellFormat &f, Side side, qreal width)
{
    const QTextFrameFormat::BorderStyle style =
        width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    switch (side) {
    case Left:
        f.setLeftBorder(width);
        f.setLeftBorderStyle(style);
        break;
    case Top:
        f.setTopBorder(width);
        f.setTopBorderStyle(style);
        break;
    case Right:
        f.setRightBorder(width);
        f.setRightBorderStyle(style);
        break;
    case Bottom:
        f.setBottomBorder(width);
        f.setBottomBorderStyle(style);
        break;
    }
}

// Sets borders of the selected cells: `which` picks the sides of a cell from its place in the
// selection (inner or outer edges), `on` gives the width.
void cellBorders(
    TWPCustomRtfEdit *e, QTextTable *table, const std::function<bool(Side, bool outerEdge)> &which, qreal width)
{
    // Walks the rectangle of selected cells, changes the sides that `which` accepts and writes the
    // format back. Sides that are not picked keep their border, since the cell's present format is
    // the starting point.
    int row, column, rows, columns;
    selectedCells(e, table, row, column, rows, columns);
    for (int r = row; r < row + rows; ++r) {
        for (int col = column; col < column + columns; ++col) {
            QTextTableCell cell = table->cellAt(r, col);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            // In the order of Side: left, top, right, bottom. In a selection of 2 rows by 3
            // columns the top left cell gives {true, true, false, false}, and the middle cell of
            // the lower row gives {false, false, false, true}.
            const bool outer[] = {col == column, r == row, col == column + columns - 1, r == row + rows - 1};
            for (Side side : {Left, Top, Right, Bottom})
                if (which(side, outer[side]))
                    setBorder(f, side, width);
            cell.setFormat(f);
        }
    }
}

// Builds a toggle for one edge of the selected block. The border of the caret's cell decides: if
// it has one on that side the edge is cleared, otherwise it gets width 1.
Behaviour border(Side side)
{
    auto checked = [side](TWPCustomRtfEdit *e, const TWPToolsAction *) {
        QTextTable *table = tableAt(e);
        return table && borderOf(table->cellAt(e->textCursor()).format().toTableCellFormat(), side) > 0;
    };
    return {[side, checked](TWPCustomRtfEdit *e, const TWPToolsAction *a) {
        const qreal width = checked(e, a) ? 0 : 1;
        // The behaviour is built just for this call, to borrow the undo step of tableChange().
        // Requiring `outer` limits the change to the rim: with three columns selected, Left
        // changes the first column alone.
        tableChange([side, width](TWPCustomRtfEdit *e, QTextTable *table, const QTextTableCell &) {
            cellBorders(
                e, table, [side](Side s, bool outer) { return s == side && outer; }, width);
        }).execute(e, a);
            },
        checked, inTable};
}

// The result stays within 10 and 500: a step of 10 from 495 gives 500, and a step of -10 from 10
// stays at 10.
void zoomBy(TWPCustomRtfEdit *e, int step)
{
    e->SetZoomMode(std::clamp(e->Zooming() + step, 10, 500));
}

// When CanClose() says no, the text is kept. CheckHasBody() runs in both cases.
void newText(TWPCustomRtfEdit *e)
{
    if (e->CanClose())
        e->Clear();
    e->CheckHasBody();
}

// An enabled test that fails, for actions that are known here but have nothing to run.
bool never(TWPCustomRtfEdit *, const TWPToolsAction *)
{
    return false;
}

// The behaviours by class name. The table is built on the first call and is constant afterwards,
// so pointers to its entries, as the actions keep them, stay valid. The braces give execute,
// checked and enabled in this order, and an empty pair leaves one out.
const QHash<QString, Behaviour> &behaviours()
{
    static const QHash<QString, Behaviour> table = [] {
        QHash<QString, Behaviour> b;
        // Character styles.
        b.insert(QStringLiteral("TWPABold"), charStyle(afsBold));
        b.insert(QStringLiteral("TWPAItalic"), charStyle(afsItalic));
        b.insert(QStringLiteral("TWPAUnderline"), charStyle(afsUnderline));
        b.insert(QStringLiteral("TWPAStrikeout"), charStyle(afsStrikeOut));
        b.insert(QStringLiteral("TWPASubscript"), charStyle(afsSubscript));
        b.insert(QStringLiteral("TWPASuperscript"), charStyle(afsSuperscript));
        b.insert(QStringLiteral("TWPAHidden"), charStyle(afsHidden));
        b.insert(QStringLiteral("TWPAProtected"), charStyle(afsProtected));
        // Removes the six visible styles and shows itself checked when the caret has none of them.
        // Hidden and protected text keeps those two marks.
        b.insert(QStringLiteral("TWPANorm"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            TWPCurrAttribute &a = attr(e);
            a.BeginUpdate();
            for (TOneWrtStyle s : {afsBold, afsItalic, afsUnderline, afsStrikeOut, afsSuperscript, afsSubscript})
                a.ExcludeStyle(s);
            a.EndUpdate();
                                              },
                                                 [](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            TWPCurrAttribute &a = attr(e);
            for (TOneWrtStyle s : {afsBold, afsItalic, afsUnderline, afsStrikeOut, afsSuperscript, afsSubscript})
                if (a.HasStyle(s))
                    return false;
            return true;
        },
            {}});
        // Paragraphs.
        b.insert(QStringLiteral("TWPALeft"), alignment(Qt::AlignLeft));
        b.insert(QStringLiteral("TWPACenter"), alignment(Qt::AlignHCenter));
        b.insert(QStringLiteral("TWPARight"), alignment(Qt::AlignRight));
        b.insert(QStringLiteral("TWPAJustified"), alignment(Qt::AlignJustify));
        b.insert(QStringLiteral("TWPABullets"), list(QTextListFormat::ListDisc));
        b.insert(QStringLiteral("TWPANumbers"), list(QTextListFormat::ListDecimal));
        b.insert(QStringLiteral("TWPADecIndent"), indent(-1));
        b.insert(QStringLiteral("TWPAIncIndent"), indent(1));
        // Editing.
        b.insert(QStringLiteral("TWPAUndo"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->document()->undo(); }, {},
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) { return e->document()->isUndoAvailable(); }});
        b.insert(QStringLiteral("TWPARedo"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->document()->redo(); }, {},
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) { return e->document()->isRedoAvailable(); }});
        // Copy, cut and paste go through the editor's key handling, so they act as the shortcuts
        // do.
        b.insert(QStringLiteral("TWPACopy"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { sendKey(e, QKeySequence::Copy); }, {}, hasSelection});
        b.insert(QStringLiteral("TWPACut"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { sendKey(e, QKeySequence::Cut); }, {},
                [](TWPCustomRtfEdit *e, const TWPToolsAction *a) { return hasSelection(e, a) && editable(e, a); }});
        b.insert(QStringLiteral("TWPAPaste"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { sendKey(e, QKeySequence::Paste); }, {}, editable});
        b.insert(QStringLiteral("TWPASearch"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->FindDialog(false); }, {}, {}});
        b.insert(QStringLiteral("TWPAReplace"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->FindDialog(true); }, {}, editable});
        // The selection is made on a copy of the cursor and shows once the copy is handed back to
        // the editor.
        b.insert(QStringLiteral("TWPASellAll"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            QTextCursor c = e->textCursor();
            c.select(QTextCursor::Document);
            e->setTextCursor(c);
                                                 },
                                                    {}, {}});
        // Drops the selection without moving the caret, which stays at the end where the selection
        // was last extended.
        b.insert(QStringLiteral("TWPAHideSelection"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            QTextCursor c = e->textCursor();
            c.clearSelection();
            e->setTextCursor(c);
                                                       },
                                                          {}, hasSelection});
        b.insert(QStringLiteral("TWPADeleteText"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            QTextCursor c = e->textCursor();
            c.removeSelectedText();
            e->setTextCursor(c);
            e->SetModified(true);
             },
                {}, [](TWPCustomRtfEdit *e, const TWPToolsAction *a) { return hasSelection(e, a) && editable(e, a); }});
        // Spelling, through the installed spell checker.
        const auto spellInstalled = [](TWPCustomRtfEdit *, const TWPToolsAction *) {
            return TWPSpellInterface::Installed() != nullptr;
        };
        b.insert(QStringLiteral("TWPASpellcheck"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->StartSpellCheck(wpStartSpellCheck); }, {},
                spellInstalled});
        b.insert(QStringLiteral("TWPAStartThesaurus"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->StartSpellCheck(wpStartThesuarus); }, {},
                spellInstalled});
        // One action both starts and stops the marking, depending on the editor's present state,
        // which is also what its check mark shows.
        b.insert(QStringLiteral("TWPASpellAsYouGo"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            e->StartSpellCheck(e->SpellAsYouGo() ? wpStopSpellAsYouGo : wpStartSpellAsYouGo);
             },
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) { return e->SpellAsYouGo(); }, spellInstalled});
        // Tables.
        b.insert(QStringLiteral("TWPACreateTable"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            QTextCursor c = e->textCursor();
            QTextTableFormat f;
            f.setCellPadding(2);
            f.setBorderCollapse(true);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            c.insertTable(2, 2, f);
            e->setTextCursor(c);
            e->SetModified(true);
                                                     },
                                                        {},
                                                        [](TWPCustomRtfEdit *e, const TWPToolsAction *a) {
            return editable(e, a) && (!inTable(e, a) || e->EditOptions().testFlag(wpAllowCreateTableInTable));
        }});
        // Adding the span puts the new row below a merged cell and not through it: a cell at row 1
        // spanning 2 rows inserts at row 3. Behind the last row this appends. TWPAInsCol does the
        // same with columns.
        b.insert(QStringLiteral("TWPAInsRow"),
            tableChange([](TWPCustomRtfEdit *, QTextTable *t, const QTextTableCell &cell) {
                t->insertRows(cell.row() + cell.rowSpan(), 1);
            }));
        b.insert(QStringLiteral("TWPAInsCol"),
            tableChange([](TWPCustomRtfEdit *, QTextTable *t, const QTextTableCell &cell) {
                t->insertColumns(cell.column() + cell.columnSpan(), 1);
            }));
        b.insert(QStringLiteral("TWPADelRow"),
            tableChange(
                [](TWPCustomRtfEdit *, QTextTable *t, const QTextTableCell &cell) { t->removeRows(cell.row(), 1); }));
        b.insert(QStringLiteral("TWPADelCol"),
            tableChange([](TWPCustomRtfEdit *, QTextTable *t, const QTextTableCell &cell) {
                t->removeColumns(cell.column(), 1);
            }));
        // Runs from column 0 to the last column of the caret's row. Only the selection changes, so
        // no undo step is opened and the text is not marked as modified.
        b.insert(QStringLiteral("TWPASelectRow"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            if (QTextTable *t = tableAt(e)) {
                const int row = t->cellAt(e->textCursor()).row();
                selectCells(e, t, row, 0, row, t->columns() - 1);
            }
                                                   },
                                                      {}, inTable});
        b.insert(QStringLiteral("TWPASelectColumn"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            if (QTextTable *t = tableAt(e)) {
                const int column = t->cellAt(e->textCursor()).column();
                selectCells(e, t, 0, column, t->rows() - 1, column);
            }
                                                      },
                                                         {}, inTable});
        // Merges the cells of the selection; without a selection of several cells nothing changes.
        b.insert(QStringLiteral("TWPACombineCell"),
            tableChange(
                [](TWPCustomRtfEdit *e, QTextTable *t, const QTextTableCell &) { t->mergeCells(e->textCursor()); }));
        // Undoes a merge: the cell goes back to a span of one row and one column. A cell that
        // spans nothing stays as it is.
        b.insert(QStringLiteral("TWPASplitCells"),
            tableChange([](TWPCustomRtfEdit *, QTextTable *t, const QTextTableCell &cell) {
                t->splitCell(cell.row(), cell.column(), 1, 1);
            }));
        b.insert(QStringLiteral("TWPABLeft"), border(Left));
        b.insert(QStringLiteral("TWPABTop"), border(Top));
        b.insert(QStringLiteral("TWPABRight"), border(Right));
        b.insert(QStringLiteral("TWPABBottom"), border(Bottom));
        // Sets the rim of the selected block, while TWPABInner sets the sides between its cells
        // and TWPABAllOff clears all four sides of each cell. Unlike the single sides, these three
        // do not toggle.
        b.insert(
            QStringLiteral("TWPABOuter"), tableChange([](TWPCustomRtfEdit *e, QTextTable *t, const QTextTableCell &) {
                cellBorders(
                    e, t, [](Side, bool outer) { return outer; }, 1);
            }));
        b.insert(
            QStringLiteral("TWPABInner"), tableChange([](TWPCustomRtfEdit *e, QTextTable *t, const QTextTableCell &) {
                cellBorders(
                    e, t, [](Side, bool outer) { return !outer; }, 1);
            }));
        b.insert(
            QStringLiteral("TWPABAllOff"), tableChange([](TWPCustomRtfEdit *e, QTextTable *t, const QTextTableCell &) {
                cellBorders(
                    e, t, [](Side, bool) { return true; }, 0);
            }));
        // Fields and hyperlinks.
        b.insert(QStringLiteral("TWPAInsertField"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->InputTextFieldName(QStringLiteral("PAGE")); }, {},
                editable});
        b.insert(QStringLiteral("TWPAEditHyperlink"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->EditHyperlink(); }, {}, editable});
        // Several actions share this class, and the action's name picks the field. A name outside
        // the table inserts the page number.
        b.insert(QStringLiteral("TWPAInsertNumber"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *a) {
            static const QHash<QString, wp::FieldType> types = {
                {QStringLiteral("WPAInsertNextPage"), wp::FieldType::wpoNextPage},
                {QStringLiteral("WPAInsertPagNo"), wp::FieldType::wpoPageNumber},
                {QStringLiteral("WPAInsertPriorPage"), wp::FieldType::wpoPriorPage},
                {QStringLiteral("WPAInsertPageCount"), wp::FieldType::wpoNumPages},
                {QStringLiteral("WPAInsertDate"), wp::FieldType::wpoDate},
            };
            e->InputTextField(types.value(a->Name(), wp::FieldType::wpoPageNumber));
                                                      },
                                                         {}, editable});
        // Printing, zoom and pages.
        b.insert(
            QStringLiteral("TWPAZoomIn"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { zoomBy(e, 10); }, {}, {}});
        b.insert(QStringLiteral("TWPAZoomOut"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { zoomBy(e, -10); }, {}, {}});
        b.insert(QStringLiteral("TWPAFitHeight"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->SetZoomMode(WPZoom::FullPage); },
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            return e->AutoZoom() == TWPAutoZoom::wpAutoZoomFullPage;
             },
                {}});
        b.insert(QStringLiteral("TWPAFitWidth"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->SetZoomMode(WPZoom::PageWidth); },
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            return e->AutoZoom() == TWPAutoZoom::wpAutoZoomWidth;
             },
                {}});
        b.insert(QStringLiteral("TWPAPrint"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { WPPrint::Print(e); }, {}, {}});
        b.insert(QStringLiteral("TWPAPrinterSetup"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { WPPrint::PrinterSetup(e->window()); }, {}, {}});
        // Pages count from 0, so the first page has no prior one and the action is disabled there.
        b.insert(QStringLiteral("TWPAPriorPage"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->ShowPage(std::max(0, e->CurrentPage() - 1)); }, {},
                [](TWPCustomRtfEdit *e, const TWPToolsAction *) { return e->CurrentPage() > 0; }});
        // The target is held at the last page, whose number is PageCount() - 1.
        b.insert(QStringLiteral("TWPANextPage"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            e->ShowPage(std::min(e->PageCount() - 1, e->CurrentPage() + 1));
                                                  },
                                                     {},
                                                     // While a load's layout runs on, more pages follow; counting them
                                                     // would lay out the whole text at once.
                                                     [](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            return !e->LayoutComplete() || e->CurrentPage() < e->PageCount() - 1;
        }});
        // Files.
        b.insert(QStringLiteral("TWPANew"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { newText(e); }, {}, {}});
        b.insert(
            QStringLiteral("TWPAClose"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { newText(e); }, {}, {}});
        b.insert(QStringLiteral("TWPAOpen"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->Load(); }, {}, {}});
        b.insert(QStringLiteral("TWPASave"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->Save(); }, {}, {}});
        b.insert(QStringLiteral("TWPAExit"),
            {[](TWPCustomRtfEdit *e, const TWPToolsAction *) { e->window()->close(); }, {}, {}});
        // Outline levels of headings.
        b.insert(QStringLiteral("TWPAInOutlineUp"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            changeBlocks(
                e, [](QTextBlockFormat &f) { f.setHeadingLevel(f.headingLevel() > 1 ? f.headingLevel() - 1 : 1); });
                                                     },
                                                        {}, editable});
        // The opposite of TWPAInOutlineUp, up to level 9. Paragraphs with level 0 stay as they
        // are, so a mixed selection changes in its headings alone. The action is enabled by the
        // caret's paragraph.
        b.insert(QStringLiteral("TWPAInOutlineDown"), {[](TWPCustomRtfEdit *e, const TWPToolsAction *) {
            changeBlocks(e, [](QTextBlockFormat &f) {
                f.setHeadingLevel(f.headingLevel() > 0 ? std::min(9, f.headingLevel() + 1) : 0);
            });
                                                       },
                                                          {},
                                                          [](TWPCustomRtfEdit *e, const TWPToolsAction *a) {
            return editable(e, a) && e->textCursor().blockFormat().headingLevel() > 0;
        }});
        // The control neither shows text as RTF code nor has an outline view.
        for (const char *name : {"TWPARTFCode", "TWPAIsOutlineMode"})
            b.insert(QString::fromLatin1(name), {{}, {}, never});
        // Data navigation needs a linked data source, which no editor here has.
        for (const char *name : {"TWPACancel", "TWPADelete", "TWPAAdd", "TWPAEdit", "TWPANext", "TWPABack", "TWPAOK",
                 "TWPAToEnd", "TWPAToStart"})
            b.insert(QString::fromLatin1(name), {{}, {}, never});
        return b;
    }();
    return table;
}

// Returns the address of the entry inside the static table, or nullptr for an unknown class.
// Callers must not delete it.
const TWPActionBehaviour *behaviourOf(const QString &className)
{
    const auto it = behaviours().constFind(className);
    return it != behaviours().cend() ? &*it : nullptr;
}

} // namespace

// Asks the enabled test again at the moment of running, because the state shown may be older than
// the last change to the caret or text. The refresh comes last and runs even when nothing was
// executed.
void TWPToolsAction::ExecuteOn(TWPCustomRtfEdit *editor)
{
    const Behaviour *behaviour = m_behaviour;
    if (behaviour && behaviour->execute && (!behaviour->enabled || behaviour->enabled(editor, this)))
        behaviour->execute(editor, this);
    UpdateFor(editor);
}

void TWPToolsAction::UpdateFor(TWPCustomRtfEdit *editor)
{
    const Behaviour *it = m_behaviour;
    if (!it || !it->execute) {
        // Actions the editors here cannot carry out stay disabled.
        SetEnabled(false);
        return;
    }
    // Without an enabled test the action is enabled as soon as there is an editor.
    SetEnabled(!it->enabled || it->enabled(editor, this));
    // A QAction takes a checked state only while it is checkable, so that is switched on before
    // the state is set.
    if (it->checked) {
        // Bound tool buttons toggle from the start.
        setCheckable(true);
        SetChecked(it->checked(editor, this));
    }
}

TWPToolsAction *TWPToolsAction::Create(const QString &name, TActionList *list)
{
    return Create(name, list, WPGlobalLocalization());
}

// Builds an action from its row in the table, or returns nullptr for a name that has none. The
// result is a plain TWPToolsAction whatever the class name says; the class name selects the
// behaviour.
TWPToolsAction *TWPToolsAction::Create(const QString &name, TActionList *list, const IWPLocalizationInterface *texts)
{
    // The index is built once. When a name occurs in several rows, the first row is kept.
    static const QHash<QString, const StdActionInfo *> byName = [] {
        QHash<QString, const StdActionInfo *> table;
        for (const StdActionInfo &info : kStdActions)
            if (!table.contains(QString::fromLatin1(info.name)))
                table.insert(QString::fromLatin1(info.name), &info);
        return table;
    }();
    if (const StdActionInfo *found = byName.value(name)) {
        const StdActionInfo &info = *found;
        // Class name and category refer to the literals in kStdActions, which live as long as the
        // program.
        auto *action = new TWPToolsAction(qn::staticText(info.className), list);
        // The name matters beyond lookup: the behaviour of TWPAInsertNumber chooses its field by
        // it.
        action->SetName(name);
        action->SetCategory(qn::staticText(info.category));
        // The table's English texts stand in where `texts` has none.
        QString caption;
        QString hint;
        // Caption and hint are reported separately, so a language that has one of them still gets
        // the English text for the other. Without `texts` both come from the table.
        const WPActionTextsFound has = texts ? WPActionTexts(*texts, name, caption, hint) : WPActionTextsFound();
        action->SetCaption(has.caption ? caption : QString::fromUtf8(info.caption));
        action->SetHint(has.hint ? hint : QString::fromUtf8(info.hint));
        return action;
    }
    return nullptr;
}

const QStringList &TWPToolsAction::StandardActionNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const StdActionInfo &info : kStdActions)
            list.append(QString::fromLatin1(info.name));
        return list;
    }();
    return names;
}

// This class name has no entry in behaviours(), so m_behaviour is nullptr; ExecuteOn() and
// UpdateFor() of this class work from m_style instead.
TWPToolsCustomEditContolAction::TWPToolsCustomEditContolAction(TActionList *list)
    : TWPToolsAction("TWPToolsCustomEditContolAction", list)
{
}

namespace {

// A row pairs the name a combo box shows with the colour name QColor understands.
struct NamedColor
{
    const char *name;
    const char *svg; // empty: no colour of its own
};

// "Auto" has to stay first, because kColors[0] is used as the text for no colour. The order is
// also that of the combo box.
constexpr NamedColor kColors[] = {
    {"Auto", ""},
    {"Black", "black"},
    {"Maroon", "maroon"},
    {"Green", "green"},
    {"Olive", "olive"},
    {"Navy", "navy"},
    {"Purple", "purple"},
    {"Teal", "teal"},
    {"Gray", "gray"},
    {"Silver", "silver"},
    {"Red", "red"},
    {"Lime", "lime"},
    {"Yellow", "yellow"},
    {"Blue", "blue"},
    {"Fuchsia", "fuchsia"},
    {"Aqua", "aqua"},
    {"White", "white"},
};

// The seven HTML font sizes in points.
constexpr int kHtmlSizes[] = {8, 10, 12, 14, 18, 24, 36};

// The positions matter: Apply() uses the index for its table of alignments and ValueAt() picks
// texts by number.
const QStringList kAlignments = {
    QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"), QStringLiteral("Justified")};

// Turns a brush into the combo text. A colour outside the table gives its "#rrggbb" form, which
// colorOf() can read back.
QString colorName(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return QString::fromLatin1(kColors[0].name);
    // Rows with an empty colour name are skipped, so "Auto" does not take part in the comparison.
    for (const NamedColor &c : kColors)
        if (*c.svg && QColor(QString::fromLatin1(c.svg)) == brush.color())
            return QString::fromLatin1(c.name);
    return brush.color().name();
}

// The colour of a combo text; false for a text that names none. An invalid colour: none.
bool colorOf(const QString &text, QColor &color)
{
    // Table names are tried first and in any case. "auto" returns true with an invalid colour,
    // which callers take as removing the colour, while a text such as "#ff8000" falls through to
    // QColor and fails if it cannot be parsed.
    for (const NamedColor &c : kColors) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = *c.svg ? QColor(QString::fromLatin1(c.svg)) : QColor();
            return true;
        }
    }
    color = QColor::fromString(text);
    return color.isValid();
}

// Gives the characters from `start` to `end` their own format changed by `change`.
void changeFragments(QTextDocument *doc, int start, int end, const std::function<void(QTextCharFormat &)> &change)
{
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the range. With start 12 and end 20, a fragment at 10 of length
            // 5 gives 12 to 15. Fragments that lie outside come out empty and are skipped.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QTextCursor part(doc);
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            // The full format is set and not merged, since merging can add or overwrite a property
            // but cannot remove one.
            QTextCharFormat format = fragment.charFormat();
            change(format);
            part.setCharFormat(format);
        }
    }
}

// Merges `format` into the selection, or into the word at the caret and what is typed next.
// `clear`, when given, then removes properties from the same characters.
void mergeChars(
    TWPCustomRtfEdit *e, const QTextCharFormat &format, const std::function<void(QTextCharFormat &)> &clear = {})
{
    QTextCursor c = e->textCursor();
    c.beginEditBlock();
    // The word is selected on a copy, so the user's caret does not turn into a selection.
    QTextCursor range = c;
    if (!range.hasSelection())
        range.select(QTextCursor::WordUnderCursor);
    // Still empty when the caret touches no word; then just the format for typing changes.
    if (range.hasSelection()) {
        range.mergeCharFormat(format);
        if (clear)
            changeFragments(e->document(), range.selectionStart(), range.selectionEnd(), clear);
    }
    if (!c.hasSelection()) {
        // With no selection, setCharFormat() sets the format for the next typed characters. It
        // starts from the caret's present format, so the other properties carry on.
        QTextCharFormat typed = c.charFormat();
        typed.merge(format);
        if (clear)
            clear(typed);
        c.setCharFormat(typed);
    }
    c.endEditBlock();
    // textCursor() gave a copy, so the typing format reaches the editor only when the cursor is
    // handed back.
    e->setTextCursor(c);
    e->SetModified(true);
}

// A format without a point size gives 0, and 11 stands in for it. Sizes are rounded to whole
// points, so 10.5 shows as 11.
int pointSize(const QTextCharFormat &format)
{
    const qreal size = format.fontPointSize();
    return size > 0 ? qRound(size) : 11;
}

} // namespace

// Ties the action to a control, usually a combo box, by its properties and signals and not by its
// type. Passing nullptr releases the present control.
void TWPToolsCustomEditContolAction::SetAttachedControl(QObject *control)
{
    if (m_attachedControl == control)
        return;
    // Without this a choice in the former control would still run the action.
    if (m_attachedControl)
        disconnect(m_attachedControl, nullptr, this, nullptr);
    m_attachedControl = control;
    if (!control)
        return;
    // A control with a "Text" property is read and written through it; others are treated like a
    // QComboBox with "currentText".
    m_textProperty = control->property("Text").isValid() ? QByteArrayLiteral("Text") : QByteArrayLiteral("currentText");
    m_updating = true;
    control->setProperty("Items", ItemsFor(m_style, Target()));
    m_updating = false;
    const QMetaObject *meta = control->metaObject();
    // The signals are tried in this order and the search stops at the first one connected, so one
    // choice runs the action once.
    for (const char *signal : {"OnChange", "currentTextChanged"}) {
        for (int i = meta->methodOffset() - 1; i < meta->methodCount(); ++i) {
            if (i < 0)
                continue;
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signal) {
                // The slot is found by its text signature at run time. Renaming controlChanged()
                // or giving it parameters would compile and leave the connection unmade.
                connect(control, method, this, metaObject()->method(metaObject()->indexOfSlot("controlChanged()")));
                return;
            }
        }
    }
}

QString TWPToolsCustomEditContolAction::controlText() const
{
    return m_attachedControl ? m_attachedControl->property(m_textProperty.constData()).toString() : QString();
}

// Runs the action when the user changes the control. Changes that UpdateFor() makes itself carry
// m_updating and are ignored; otherwise moving the caret would format the text.
void TWPToolsCustomEditContolAction::controlChanged()
{
    // A slot connected by its meta method: it keeps its errors itself.
    if (m_updating)
        return;
    try {
        Execute();
    } catch (...) {
        HandleException();
    }
}

// The refresh follows even when Apply() refuses the text, so an unreadable entry is replaced by
// the value at the caret: "abc" as a font size goes back to the present size.
void TWPToolsCustomEditContolAction::ExecuteOn(TWPCustomRtfEdit *editor)
{
    Apply(m_style, editor, controlText());
    UpdateFor(editor);
}

void TWPToolsCustomEditContolAction::UpdateFor(TWPCustomRtfEdit *editor)
{
    SetEnabled(true);
    if (!m_attachedControl)
        return;
    // Set around the writes below, because they fire the same signal as a choice by the user.
    m_updating = true;
    // The paragraph styles belong to the document and can differ between editors, so this list is
    // compared at each update. The other lists were filled when the control was attached.
    if (m_style == cbsStyleNames) {
        const QStringList items = ItemsFor(m_style, editor);
        if (m_attachedControl->property("Items").toStringList() != items)
            m_attachedControl->setProperty("Items", items);
    }
    const QString value = ValueAt(m_style, editor);
    // Writes only a different text, which leaves the control undisturbed while the caret moves
    // through text of one format.
    if (controlText() != value)
        m_attachedControl->setProperty(m_textProperty.constData(), value);
    m_updating = false;
}

// The choices offered for one kind of combo box. The editor may be nullptr: it matters for style
// names alone, which then come back empty.
QStringList TWPToolsCustomEditContolAction::ItemsFor(TWPComboBoxStyle style, TWPCustomRtfEdit *editor)
{
    QStringList items;
    switch (style) {
    // The four font kinds offer the same list of installed families.
    case cbsScreenFonts:
    case cbsPrinterFonts:
    case cbsTrueTypeFonts:
    case cbsAnyFonts: return QFontDatabase::families();
    case cbsFontSize:
    case cbsFontSizeManual:
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            items << QString::number(size);
        return items;
    case cbsHtmlFontSize:
        // The entries 1 to 7 are positions in kHtmlSizes, counted from 1.
        for (int i = 1; i <= 7; ++i)
            items << QString::number(i);
        return items;
    case cbsBKColor:
    case cbsParColor:
    case cbsColor:
        for (const NamedColor &c : kColors)
            items << QString::fromLatin1(c.name);
        return items;
    case cbsParAlignment: return kAlignments;
    case cbsStyleNames:
        if (editor && editor->RTFData())
            for (const wp::WPStyle &s : editor->RTFData()->styles())
                if (s.kind == wp::WPStyle::Paragraph && !s.name.isEmpty())
                    items << s.name;
        return items;
    }
    return items;
}

// The text that shows the format at the caret, in a form Apply() understands. The editor must not
// be nullptr.
QString TWPToolsCustomEditContolAction::ValueAt(TWPComboBoxStyle style, TWPCustomRtfEdit *editor)
{
    const QTextCursor c = editor->textCursor();
    const QTextCharFormat chars = c.charFormat();
    switch (style) {
    case cbsScreenFonts:
    case cbsPrinterFonts:
    case cbsTrueTypeFonts:
    case cbsAnyFonts: {
        // A format may list several families, of which the first is shown. With none set the
        // document's default font applies.
        const QStringList families = chars.fontFamilies().toStringList();
        return families.isEmpty() ? editor->document()->defaultFont().family() : families.first();
    }
    case cbsFontSize:
    case cbsFontSizeManual: return QString::number(pointSize(chars));
    case cbsHtmlFontSize: {
        // The nearest of the seven sizes.
        const int size = pointSize(chars);
        int best = 0;
        // The strict comparison lets the smaller size win a tie: 11 points is 1 away from both 10
        // and 12, so 10 stays the best and "2" is returned.
        for (int i = 1; i < 7; ++i)
            if (std::abs(kHtmlSizes[i] - size) < std::abs(kHtmlSizes[best] - size))
                best = i;
        return QString::number(best + 1);
    }
    case cbsBKColor: return colorName(chars.background());
    case cbsColor:
        return chars.hasProperty(QTextFormat::ForegroundBrush) ? colorName(chars.foreground())
                                                               : QString::fromLatin1(kColors[0].name);
    case cbsParColor: return colorName(c.blockFormat().background());
    case cbsParAlignment: {
        // Leaves the plain horizontal flag, without AlignAbsolute, for the comparisons. Whatever
        // matches none of them is shown as left.
        const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        if (a == Qt::AlignHCenter)
            return kAlignments[1];
        if (a == Qt::AlignRight)
            return kAlignments[2];
        if (a == Qt::AlignJustify)
            return kAlignments[3];
        return kAlignments[0];
    }
    case cbsStyleNames: {
        const QTextBlockFormat block = c.blockFormat();
        // An empty text stands for a paragraph without a style. A style number the document does
        // not know gives the same.
        if (!block.hasProperty(wp::ParaStyle) || !editor->RTFData())
            return QString();
        const wp::WPStyle *s = editor->RTFData()->style(block.intProperty(wp::ParaStyle), wp::WPStyle::Paragraph);
        return s ? s->name : QString();
    }
    }
    return QString();
}

// Applies a combo text to the selection or the caret. False means nothing was changed: no editor,
// a read-only one, or a text that does not fit the kind of combo box.
bool TWPToolsCustomEditContolAction::Apply(TWPComboBoxStyle style, TWPCustomRtfEdit *editor, const QString &text)
{
    if (!editor || editor->ReadOnly())
        return false;
    const QString value = text.trimmed();
    switch (style) {
    case cbsScreenFonts:
    case cbsPrinterFonts:
    case cbsTrueTypeFonts:
    case cbsAnyFonts: {
        if (value.isEmpty())
            return false;
        QTextCharFormat f;
        f.setFontFamilies(QStringList{value});
        mergeChars(editor, f);
        return true;
    }
    case cbsFontSize:
    case cbsFontSizeManual: {
        bool ok = false;
        // Accepts a comma as the decimal sign under any system language, so "10,5" and "10.5" both
        // give 10.5. Sizes from 1 to 1638 pass, limits included.
        const double size = QLocale::c().toDouble(QString(value).replace(u',', u'.'), &ok);
        if (!ok || size < 1 || size > 1638)
            return false;
        QTextCharFormat f;
        f.setFontPointSize(size);
        mergeChars(editor, f);
        return true;
    }
    case cbsHtmlFontSize: {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 1 || index > 7)
            return false;
        QTextCharFormat f;
        // The index was checked to lie in 1 to 7, so 3 reads kHtmlSizes[2], which is 12 points.
        f.setFontPointSize(kHtmlSizes[index - 1]);
        mergeChars(editor, f);
        return true;
    }
    case cbsBKColor:
    case cbsColor: {
        QColor color;
        if (!colorOf(value, color))
            return false;
        const QTextFormat::Property property =
            style == cbsColor ? QTextFormat::ForegroundBrush : QTextFormat::BackgroundBrush;
        QTextCharFormat f;
        if (color.isValid()) {
            f.setProperty(property, QBrush(color));
            mergeChars(editor, f);
        } else {
            // "Auto" has no colour to merge, so the format stays empty and the property is removed
            // from the characters instead.
            mergeChars(editor, f, [property](QTextCharFormat &format) { format.clearProperty(property); });
        }
        return true;
    }
    case cbsParColor: {
        QColor color;
        if (!colorOf(value, color))
            return false;
        changeBlocks(editor, [color](QTextBlockFormat &f) {
            if (color.isValid())
                f.setBackground(color);
            else
                f.clearBackground();
        });
        return true;
    }
    case cbsParAlignment: {
        // The text has to match exactly, including upper and lower case.
        const int index = int(kAlignments.indexOf(value));
        if (index < 0)
            return false;
        // Kept in the order of kAlignments, whose index selects the entry.
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        const Qt::Alignment align = aligns[index];
        changeBlocks(editor, [align](QTextBlockFormat &f) { f.setAlignment(align | Qt::AlignAbsolute); });
        return true;
    }
    case cbsStyleNames: {
        if (!editor->RTFData())
            return false;
        // Takes the first paragraph style with this name; style kinds other than paragraph are
        // passed over.
        for (const wp::WPStyle &s : editor->RTFData()->styles()) {
            if (s.kind != wp::WPStyle::Paragraph || s.name != value)
                continue;
            const QTextBlockFormat styleBlock = s.blockFormat;
            const int number = s.number;
            // Merging lets the style overwrite what it defines and leaves the paragraph's other
            // settings in place. The stored number is what ValueAt() later turns back into the
            // name.
            changeBlocks(editor, [&styleBlock, number](QTextBlockFormat &f) {
                f.merge(styleBlock);
                f.setProperty(wp::ParaStyle, number);
            });
            QTextCursor c = editor->textCursor();
            QTextCursor paragraphs(editor->document());
            paragraphs.setPosition(editor->document()->findBlock(c.selectionStart()).position());
            const QTextBlock last = editor->document()->findBlock(c.selectionEnd());
            // The block length includes the paragraph's end mark, which is left out here: a last
            // paragraph at 40 with length 11 gives 50. The range covers whole paragraphs even when
            // only part of them is selected.
            paragraphs.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            paragraphs.mergeCharFormat(s.charFormat);
            return true;
        }
        return false;
    }
    }
    return false;
}
