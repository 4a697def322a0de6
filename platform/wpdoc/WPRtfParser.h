// The RTF reader's parser, shared by the files that build the document by topic:
// WPRtfReader.cpp (the token loop, groups, text and the dispatch of control words),
// WPRtfReaderHeader.cpp (font, colour and style tables, lists), WPRtfReaderFormats.cpp
// (character and paragraph formats, borders), WPRtfReaderTables.cpp (tables),
// WPRtfReaderObjects.cpp (fields, bookmarks, pictures, shapes, variables) and
// WPRtfReaderSections.cpp (sections, page setup, headers and footers).
#pragma once

#include "WPCodePage.h"
#include "WPDocument.h"
#include "WPRtf.h"
#include "WPRtfKeywords.h"
#include "WPRtfTokenizer.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <optional>

namespace wp::rtfreader {

enum class Dest : quint8
{
    Normal,
    Skip,
    FontTable,
    ColorTable,
    StyleSheet,
    StyleEntry,
    FieldInst,
    FormField,
    FormFieldName,
    Picture,
    BookmarkStart,
    BookmarkEnd,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    LfoLevel,
    PnDef,
    PnTextBefore,
    PnTextAfter,
    RowDef,
    ExtraData,
    ExtraName,
    ExtraText,
    ExtraBytes,
    ShapeInst,
    ShapeName,
    ShapeValue,
    Header,
    Info,
    InfoTitle,
    InfoSubject,
    InfoAuthor,
    InfoKeywords,
    InfoComments
};

enum class BorderTarget : quint8
{
    None,
    Para,
    Cell,
    Row
};

// Padding of a cell or row by BorderSide; a value counts only with its unit "twips" (3).
struct Padding
{
    int value[4] = {};
    int unit[4] = {};
    // Sets the padding that counts as properties from base on, one per side.
    void apply(QTextFormat &fmt, int base) const
    {
        for (int side = 0; side < 4; ++side)
            if (unit[side] == 3)
                fmt.setProperty(base + side, value[side]);
    }
};

struct CellDef
{
    int right = 0;
    bool hmergeFirst = false, hmerge = false, vmergeFirst = false, vmerge = false;
    int widthUnit = 0, width = 0;
    Padding padding;
    QTextTableCellFormat format;
};

struct RowDef
{
    QList<CellDef> cells;
    CellDef pending;
    int left = 0;
    int gap = -1;
    int height = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool header = false;
    int flags = 0; // RowFlag mask
    Padding padding;
    QTextFormat borders; // table-wide borders, six sides
};

struct ListLevelDef
{
    int nfc = 0;
    int start = 1;
    QString text;
    bool hasText = false;
    int fi = 0, li = 0;
    QString font;
    QString complexFont; // the number's font for complex-script text
    bool noRestart = false;
};

struct ListDef
{
    int id = 0;
    QList<ListLevelDef> levels;
};

// What an entry of the list override table changes of one level of its list.
struct LevelOverride
{
    bool start = false;    // the numbering starts elsewhere
    int startAt = INT_MIN; // INT_MIN: as the level (or its replacement) gives
    bool format = false;   // the level is replaced whole
    ListLevelDef level;
};

struct OverrideDef
{
    int listId = 0;
    LevelOverride levels[9];
    bool any() const
    {
        return std::any_of(
            std::begin(levels), std::end(levels), [](const LevelOverride &l) { return l.start || l.format; });
    }
};

struct PendingPicture
{
    WPPicture pic;
    QByteArray hex; // collected hex digits' bytes
    int nibble = -1;
};

struct ShapeDef
{
    bool active = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool byPage = false, byPara = true, bxPage = false;
    int wr = 0, wrk = 0;
    bool below = false;
    QString sn, sv;
    bool svHeldPicture = false; // the value being read was the shape's picture
    int pictureId = 0;          // the picture this shape placed
    WPShapeInfo info;           // what is kept of the shape as it came
};

struct OpenField
{
    int depth = 0;
    int sink = 0;
    QString inst;
    QString name;
    int resultStart = -1;
    bool locked = false, dirty = false, edited = false;
    struct Nested
    {
        int depth;
        bool separated;
    };
    QList<Nested> nested; // fields open inside the instruction, innermost last
};

struct State
{
    Dest dest = Dest::Normal;
    bool destOwner = false;
    int sink = 0;
    QTextCharFormat cf;
    quint32 cfGen = 0;
    const WPCodePage *cp = nullptr;
    int uc = 1;
    QTextBlockFormat pf;
    QList<QTextOption::Tab> tabs;
    QString leaders;
    int tabKind = 0, tabLeader = 0;
    int sl = 0;
    bool slmult = false;
    int style = -1;
    int ls = 0, ilvl = 0, itap = 0;
    int scriptFont = CharFontComplex; // the font \af sets: after \loch, \hich, \dbch theirs
    int borderSide = 0;
    BorderTarget borderTarget = BorderTarget::None;
    bool inFieldResult = false;
    bool headerOwner = false;         // this group holds a header or footer
    bool shapeOwner = false;          // this group holds a shape
    bool nestProps = false;           // row words define a nested row
    const char *groupStart = nullptr; // the brace that opened this group
    QByteArray frameWords;            // the paragraph's positioned frame, as the file gave it
};

struct TableLevel
{
    QTextTable *table = nullptr;
    int row = -1;
    bool rowOpen = false;
    bool needMove = false;
    int cell = 0;
    QList<int> grid;    // right edges of the grid columns, twips
    QList<int> cellCol; // grid column of each cell of the current row
    QList<int> cellSpan;
    RowDef def; // definition the row was built with
    RowDef lastDef;
    QString heights;
    int tableLeft = 0;
    int tableGap = -1;
    Qt::Alignment tableAlign = Qt::AlignLeft;
    QTextFormat tableBorders; // of the last row, as left and gap are
    Padding tablePadding;
    int headerRows = 0; // leading rows marked as header rows
    QString rowFlags;
    bool anyRowFlags = false;
    QList<int> rowEnds; // right edge of each row's last cell; INT_MAX: not known
    struct RowPadding
    {
        Padding padding;
        int gap = -1;
    };
    QList<RowPadding> rowPaddings; // each row's own cell padding and gap
    // Cells merged down over rows are merged when the table ends: merging the growing cell
    // again at every row would cost a pass over the whole run each time, and a merged cell
    // can no longer be split when a later row brings a new grid edge under it.
    struct DownRun
    {
        int topRow;
        int col;
        int span;
        int lastRow;
    };
    QList<DownRun> downRuns;        // runs the next row may continue
    QList<DownRun> endedRuns;       // runs that ended before the current row
    QList<QTextCursor> mergedCells; // the first place of each cell merged down
};

// Takes out the empty paragraphs before tables that no file gives in a cell merged down.
void joinParagraphsBetweenTables(const QTextTableCell &cell);

struct Sink
{
    QTextDocument *doc = nullptr;
    QTextCursor cur;
    QString buf;
    QTextCharFormat bufFmt;
    quint32 bufGen = 0xFFFFFFFF;
    bool parHasContent = false;
    bool parMoved = false; // the paragraph's text was moved into a table once
    QTextBlock parOpened;  // the paragraph the last \par began
    QTextBlock afterTable; // the paragraph after the last table closed
    bool pendingPageBreak = false;
    bool pendingColumnBreak = false;
    bool pendingNewSection = false;
    int pendingSectionId = 0;
    QList<TableLevel> tables;
    // Qt deletes a list when its last paragraph leaves it (a new paragraph format, a row
    // removed), so the lists are held by guarded pointers.
    QHash<qint64, QPointer<QTextList>> lists;
};

inline int clampTwips(int v)
{
    return qBound(-RtfWidestTwips, v, RtfWidestTwips);
}

// The list number \ls0 stands for where the override table has an entry 0 (0 is "no list").
constexpr int ListNumberZero = 0x40000000;

class Parser
{
public:
    Parser(const QByteArray &data, WPDocument *doc, const WPRtfReader::Limits &limits)
        : m_data(data), m_doc(doc), m_limits(limits)
    {
        m_cellBudget = 4096 + data.size() / 16;
    }
    bool run();

private:
    // The parameter of a control word as its kind reads it.
    struct Arg
    {
        bool hasParam = false;
        int param = 0; // as written (0 when there is none)
        int v = 1;     // as written, 1 when there is none
        bool on = true;
    };

    // tokens and dispatch (WPRtfReader.cpp)
    void handleWord(std::string_view word, bool hasParam, int param);
    static void appendWord(QByteArray &out, std::string_view word, bool hasParam, int param);
    void handleByte(unsigned char b);
    bool rawTrailByte(unsigned char lead);
    void addChar(char16_t c);
    void addSpecial(char16_t c);
    void addAscii(const char *p, qsizetype n);
    void pushGroup();
    void popGroup();
    void setDest(Dest d)
    {
        st().dest = d;
        st().destOwner = true;
    }
    State &st() { return m_states.last(); }
    void cfChanged() { st().cfGen = ++m_cfGen; }
    void setFont(int index);
    QColor color(int index) const { return index > 0 && index < m_colors.size() ? m_colors[index] : QColor(); }

    // document building
    Sink &sink() { return m_sinks[st().sink]; }
    void flush(Sink &s);
    void prepareContent();
    void endParagraph(bool insertBlock);
    void endText(Sink &s, bool closeOpenRows);
    void noteBodyText()
    {
        m_textDepth = int(m_states.size());
        m_tailState.reset();
    }
    void applyBlockFormat(Sink &s);
    void pageBreak(bool column);
    void sectionBreak();
    void commitSection();
    int position()
    {
        Sink &s = sink();
        flush(s);
        return s.cur.position();
    }

    // tables
    void ensureDepth(int want);
    void openTable(Sink &s);
    void closeTable(Sink &s);
    void finishTables(Sink &s);
    void moveParagraphIntoTable(Sink &s);
    void startRow(Sink &s, TableLevel &level, int depth);
    void moveToCell(Sink &s, TableLevel &level);
    void cellEnd(bool nested);
    void rowEnd(bool nested);
    void finishRow(Sink &s, TableLevel &level, const RowDef &def);
    int insertGridEdge(TableLevel &level, int edge);
    bool spendCellsForColumn(TableLevel &level);
    bool spendCells(qint64 n)
    {
        if (n > m_cellBudget)
            return false;
        m_cellBudget -= n;
        return true;
    }

    // borders
    void setBorder(int field, int value);

    // group ends
    void endDestination(const State &closing);
    void closeField();
    void finishPicture();
    void commitFont();
    void commitStyle(const State &entry);
    QString *infoText(Dest d);
    QTextList *listFor(Sink &s, int ls, int ilvl);

    // control words by topic, each in the file of its topic
    void documentWord(Kw kw, const Arg &a);
    void headerWord(Kw kw, const Arg &a);
    void listWord(Kw kw, const Arg &a);
    bool listLevelWord(Kw kw, const Arg &a);
    void paragraphWord(Kw kw, const Arg &a);
    void borderWord(Kw kw, const Arg &a);
    void characterWord(Kw kw, const Arg &a);
    void rowWord(Kw kw, const Arg &a);
    void tableWord(Kw kw, const Arg &a);
    void sectionWord(Kw kw, const Arg &a);
    void fieldWord(Kw kw, const Arg &a);
    void pictureWord(Kw kw, const Arg &a);
    void shapeWord(Kw kw, const Arg &a);
    void extraWord(Kw kw, const Arg &a);
    void keptWord(Kw kw, const Arg &a);

    // groups kept as they came
    const char *groupEnd(const char *start, int *missing, bool *textBox);
    void keepGroup(bool leadIn);
    bool startsItsGroup(const char *start) const;

    // group ends by topic
    void endHeaderDestination(const State &closing);
    void endObjectDestination(const State &closing);

    const QByteArray &m_data;
    WPDocument *m_doc;
    WPRtfReader::Limits m_limits;
    QList<State> m_states;
    int m_overflowDepth = 0;
    int m_overflowSkip = 0; // overflow depth of a skipped destination beyond the limit
    QList<Sink> m_sinks;
    quint32 m_cfGen = 1;
    int m_skip = 0;  // characters still to skip after \u
    int m_lead = -1; // pending lead byte of a double-byte character
    bool m_star = false;
    qint64 m_cellBudget;
    const WPCodePage *m_ansi = nullptr;

    // tables read from the header
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    QHash<int, int> m_fontIndex; // RTF font number -> index in m_doc->fonts()
    // What a font word sets, worked out once per font: by index in m_doc->fonts().
    struct FontUse
    {
        QStringList families;
        const WPCodePage *page = nullptr; // nullptr: the font's text is in the file's page
    };
    QList<FontUse> m_fontUse;
    const WPCodePage *fontPage(int index) const
    {
        const WPCodePage *page = m_fontUse.at(index).page;
        return page ? page : m_ansi;
    }
    int m_deff = -1; // -1: no default font (none given, or given up by a paragraph mark in the table)
    int m_scriptFonts[WPDocument::ScriptFonts] = {-1, -1, -1, -1, -1}; // as the file numbers them
    WPFontInfo m_font;
    int m_fontNumber = -1;
    bool m_fontOpen = false;
    WPStyle m_style;
    bool m_styleOpen = false;
    QHash<int, ListDef> m_listDefs;
    ListDef m_list;
    ListLevelDef m_level;
    QHash<int, OverrideDef> m_overrides; // by list number (\ls)
    OverrideDef m_override;
    int m_overrideId = 0, m_overrideLs = -1; // -1: the entry gave no \ls
    int m_lfoCount = 0;                      // level overrides read in the current entry
    bool m_levelInLfo = false;               // the level read replaces one of an override
    int m_listsMade = 0;
    QString m_levelText;
    bool m_pnActive = false; // the paragraph is numbered by the older kind
    int m_pnNfc = 0, m_pnStart = 1, m_pnLevel = 0;
    QString m_pnBefore, m_pnAfter; // text around the number
    QHash<QString, int> m_pnLists; // list made for each kind of older numbering

    // body
    RowDef m_rowDef;
    RowDef m_nestDef;
    bool m_nestDefAhead = false;
    QHash<int, RowDef> m_nestDefsByDepth; // nested rows' definitions given ahead with their depth
    const char *m_at = nullptr;           // where the token being handled starts
    qint64 m_lookBudget = 0;              // bytes the look-ahead for nested row definitions may read
    bool readNestDefAhead(int depth);
    RowDef &curDef() { return st().nestProps ? m_nestDef : m_rowDef; }
    WPSection m_section;
    int m_sectionId = 0;
    bool m_pgnContinue = false; // the section's page numbers continue those before
    bool m_bodyEnded = false;   // the body's last paragraph has its formats
    // The body's text last went in at this group depth; a group closing there before the
    // paragraph ends leaves its state for a last paragraph without \par.
    int m_textDepth = -1;
    std::optional<State> m_tailState;
    QList<OpenField> m_fields;
    struct EmptyField
    {
        int index;
        int position;
    };
    QList<EmptyField> m_emptyFields;                  // fields without a result, placed at the end
    QHash<QString, QPair<int, int>> m_bookmarkStarts; // name -> sink, position
    QList<int> m_pointBookmarks;                      // bookmarks without text, by index
    QList<QTextCursor> m_mergedCells;                 // cells merged down, of tables complete
    QString m_name;
    PendingPicture m_pict;
    ShapeDef m_shape;
    WPExtraDataItem m_extra;
    QByteArray m_extraBytes;
    int m_extraNibble = -1;
    WPRtfTokenizer *m_tokens = nullptr;
    QByteArray m_keptPrefix; // a footnote or comment mark before its group
    const char *m_keptPrefixAt = nullptr;
};

} // namespace wp::rtfreader
