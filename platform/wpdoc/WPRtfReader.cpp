// RTF reader: one pass over the bytes, building the QTextDocument through cursors and
// the side records of the WPDocument as it goes. Text is collected per format run and
// inserted in one piece; no allocation is made per character.
#include "WPRtf.h"
#include "WPCodePage.h"

#include <QIODevice>
#include <QTextBlock>
#include <QPointer>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>

namespace wp {

bool WPRtfFormat::UseForFormatName(const QString &name)
{
    return name.compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("WPTOOLS"), Qt::CaseInsensitive) == 0;
}

namespace {

enum class Kw {
    None,
    // document
    rtf, ansicpg, deff, deflang, uc, u, fonttbl, f, fcharset, fnil, froman, fswiss, fmodern,
    fscript, fdecor, ftech, fbidi, fprq, colortbl, red, green, blue, stylesheet, s, cs, ds, ts,
    sbasedon, snext, additive, facingp,
    // destinations skipped whole
    skipdest,
    // paragraph
    par, pard, plain, ql, qc, qr, qj, li, ri, fi, sb, sa, sl, slmult, keep, keepn, pagebb, tx,
    tqr, tqc, tqdec, tldot, tlhyph, tlul, tlth, tleq, brdrt, brdrb, brdrl, brdrr, box, brdrs,
    brdrth, brdrdb, brdrdot, brdrdash, brdrhair, brdrdashd, brdrdashdd, brdrtriple, brdrwavy,
    brdrinset, brdroutset, brdremboss, brdrengrave, brdrnone, brdrw, brsp, brdrcf, cbpat,
    shading, intbl, itap, ls, ilvl,
    // character
    b, i, ul, ulnone, uld, uldash, uldashd, uldashdd, uldb, ulw, ulwave, ulth, ululdbwave,
    strike, striked, sub, super, nosupersub, up, dn, fs, cf, highlight, cb, chcbpat, chshdng,
    v, protect, caps, scaps, qnlcaps,
    // special characters and breaks
    tab, line, page, column, sect, sectd, emdash, endash, bullet, lquote, rquote, ldblquote,
    rdblquote, emspace, enspace, qmspace, zwj, zwnj,
    // page and section
    paperw, paperh, margl, margr, margt, margb, landscape, titlepg, headery, footery, pgwsxn,
    pghsxn, marglsxn, margrsxn, margtsxn, margbsxn, lndscpsxn, cols, colsx, sbknone, sbkcol,
    sbkpage, sbkeven, sbkodd, pgnstarts, pgnrestart, pgncont, pgndec, pgnucrm, pgnlcrm, pgnucltr,
    pgnlcltr, pgnx, pgny, linemod, linex, linestarts, linerestart, lineppage, linecont, vertalt,
    vertalc, vertalj, vertalb, gutter, guttersxn, margmirror, margmirsxn, gutterprl,
    header, headerl, headerr, headerf, footer, footerl, footerr, footerf,
    // fields and bookmarks
    field, fldinst, fldrslt, bkmkstart, bkmkend, formfield, ffname,
    // pictures and shapes
    pict, shppict, nonshppict, pngblip, jpegblip, wmetafile, emfblip, dibitmap, wbitmap,
    wbmwidthbytes, picw, pich, picwgoal, pichgoal, picscalex, picscaley, bin, shp, shpinst,
    shprslt, shpleft, shptop, shpright, shpbottom, shpbxpage, shpbxcolumn, shpbxmargin,
    shpbypage, shpbypara, shpbymargin, shpwr, shpwrk, shpfblwtxt, sp, sn, sv, piccropt, piccropb,
    piccropl, piccropr, shpz, shplid, shpfhdr, shplockanchor, shpbxignore, shpbyignore,
    // tables
    trowd, cellx, cell, row, nestcell, nestrow, nesttableprops, nonesttables, trleft, trgaph,
    trrh, trqc, trqr, trql, clmgf, clmrg, clvmgf, clvmrg, clbrdrt, clbrdrb, clbrdrl, clbrdrr,
    clcbpat, clshdng, clvertalt, clvertalc, clvertalb, clwWidth, clftsWidth,
    trbrdrt, trbrdrl, trbrdrb, trbrdrr, trbrdrh, trbrdrv, trhdr, trkeep, trkeepfollow,
    trpaddl, trpaddt, trpaddb, trpaddr, trpaddfl, trpaddft, trpaddfb, trpaddfr,
    clpadl, clpadt, clpadb, clpadr, clpadfl, clpadft, clpadfb, clpadfr,
    // lists
    listtable, list, listid, listlevel, levelnfc, levelstartat, leveltext, listoverridetable,
    listoverride, lfolevel, listoverridestartat, listoverrideformat, levelnorestart,
    // paragraph numbering of the older kind
    pn, pnlvlblt, pnlvlbody, pnlvlcont, pnlvl, pndec, pnucltr, pnlcltr, pnucrm, pnlcrm, pnstart,
    qnnestrowd,
    // RTF variables
    qnxdata, qnxname, qnxtext, qnxbytes, qnxmode, qnxsubtype, qnxopt,
};

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> map = [] {
        std::unordered_map<std::string_view, Kw> m;
#define K(x) m.emplace(#x, Kw::x)
        K(rtf); K(ansicpg); K(deff); K(deflang); K(uc); K(u); K(fonttbl); K(f); K(fcharset);
        K(fnil); K(froman); K(fswiss); K(fmodern); K(fscript); K(fdecor); K(ftech); K(fbidi);
        K(fprq); K(colortbl); K(red); K(green); K(blue); K(stylesheet); K(s); K(cs); K(ds);
        K(ts); K(sbasedon); K(snext); K(additive); K(facingp);
        K(par); K(pard); K(plain); K(ql); K(qc); K(qr); K(qj); K(li); K(ri); K(fi); K(sb);
        K(sa); K(sl); K(slmult); K(keep); K(keepn); K(pagebb); K(tx); K(tqr); K(tqc);
        K(tqdec); K(tldot); K(tlhyph); K(tlul); K(tlth); K(tleq); K(brdrt); K(brdrb);
        K(brdrl); K(brdrr); K(box); K(brdrs); K(brdrth); K(brdrdb); K(brdrdot); K(brdrdash);
        K(brdrhair); K(brdrdashd); K(brdrdashdd); K(brdrtriple); K(brdrwavy); K(brdrinset);
        K(brdroutset); K(brdremboss); K(brdrengrave); K(brdrnone); K(brdrw); K(brsp);
        K(brdrcf); K(cbpat); K(shading); K(intbl); K(itap); K(ls); K(ilvl);
        K(b); K(i); K(ul); K(ulnone); K(uld); K(uldash); K(uldashd); K(uldashdd); K(uldb);
        K(ulw); K(ulwave); K(ulth); K(ululdbwave); K(strike); K(striked); K(sub); K(super);
        K(nosupersub); K(up); K(dn); K(fs); K(cf); K(highlight); K(cb); K(chcbpat);
        K(chshdng); K(v); K(protect); K(caps); K(scaps); K(qnlcaps);
        K(tab); K(line); K(page); K(column); K(sect); K(sectd); K(emdash); K(endash);
        K(bullet); K(lquote); K(rquote); K(ldblquote); K(rdblquote); K(emspace); K(enspace);
        K(qmspace); K(zwj); K(zwnj);
        K(paperw); K(paperh); K(margl); K(margr); K(margt); K(margb); K(landscape);
        K(titlepg); K(headery); K(footery); K(pgwsxn); K(pghsxn); K(marglsxn); K(margrsxn);
        K(margtsxn); K(margbsxn); K(lndscpsxn); K(cols); K(colsx); K(sbknone); K(sbkcol);
        K(sbkpage); K(sbkeven); K(sbkodd); K(pgnstarts); K(pgnrestart);
        K(pgncont); K(pgndec); K(pgnucrm); K(pgnlcrm); K(pgnucltr); K(pgnlcltr); K(pgnx); K(pgny);
        K(linemod); K(linex); K(linestarts); K(linerestart); K(lineppage); K(linecont);
        K(vertalt); K(vertalc); K(vertalj); K(vertalb); K(gutter); K(guttersxn); K(margmirror); K(margmirsxn);
        K(gutterprl);
        K(header); K(headerl); K(headerr); K(headerf); K(footer); K(footerl); K(footerr);
        K(footerf);
        K(field); K(fldinst); K(fldrslt); K(bkmkstart); K(bkmkend); K(formfield); K(ffname);
        K(pict); K(shppict); K(nonshppict); K(pngblip); K(jpegblip); K(wmetafile);
        K(emfblip); K(dibitmap); K(wbitmap); K(wbmwidthbytes); K(picw); K(pich);
        K(picwgoal); K(pichgoal); K(picscalex); K(picscaley); K(bin); K(shp); K(shpinst);
        K(shprslt); K(shpleft); K(shptop); K(shpright); K(shpbottom); K(shpbxpage);
        K(shpbxcolumn); K(shpbxmargin); K(shpbypage); K(shpbypara); K(shpbymargin);
        K(shpwr); K(shpwrk); K(shpfblwtxt); K(sp); K(sn); K(sv);
        K(piccropt); K(piccropb); K(piccropl); K(piccropr); K(shpz); K(shplid); K(shpfhdr);
        K(shplockanchor); K(shpbxignore); K(shpbyignore);
        K(trowd); K(cellx); K(cell); K(row); K(nestcell); K(nestrow); K(nesttableprops);
        K(nonesttables); K(trleft); K(trgaph); K(trrh); K(trqc); K(trqr); K(trql); K(clmgf);
        K(clmrg); K(clvmgf); K(clvmrg); K(clbrdrt); K(clbrdrb); K(clbrdrl); K(clbrdrr);
        K(clcbpat); K(clshdng); K(clvertalt); K(clvertalc); K(clvertalb); K(clwWidth);
        K(clftsWidth);
        K(trbrdrt); K(trbrdrl); K(trbrdrb); K(trbrdrr); K(trbrdrh); K(trbrdrv); K(trhdr);
        K(trkeep); K(trkeepfollow); K(trpaddl); K(trpaddt); K(trpaddb); K(trpaddr);
        K(trpaddfl); K(trpaddft); K(trpaddfb); K(trpaddfr); K(clpadl); K(clpadt); K(clpadb);
        K(clpadr); K(clpadfl); K(clpadft); K(clpadfb); K(clpadfr);
        K(listtable); K(list); K(listid); K(listlevel); K(levelnfc); K(levelstartat);
        K(leveltext); K(listoverridetable); K(listoverride); K(lfolevel);
        K(listoverridestartat); K(listoverrideformat); K(levelnorestart);
        K(pn); K(pnlvlblt); K(pnlvlbody); K(pnlvlcont); K(pnlvl); K(pndec); K(pnucltr);
        K(pnlcltr); K(pnucrm); K(pnlcrm); K(pnstart);
        K(qnnestrowd);
        K(qnxdata); K(qnxname); K(qnxtext); K(qnxbytes); K(qnxmode); K(qnxsubtype);
        K(qnxopt);
#undef K
        // Destinations whose text is not part of the document.
        for (const char *name : {"info", "footnote", "annotation", "pntext", "listtext",
                                 "xe", "tc", "txe", "rxe", "pntxtb", "pntxta", "objdata", "objclass",
                                 "shptxt", "do", "comment", "template", "levelnumbers",
                                 "listname", "pnseclvl", "revtbl", "atnid", "atnauthor",
                                 "fldtype", "datafield", "ffdeftext", "ffformat",
                                 "ffhelptext", "ffstattext", "ffentrymcr", "ffexitmcr",
                                 "private", "userprops", "docvar", "xmlnstbl",
                                 "generator", "themedata", "colorschememapping",
                                 "latentstyles", "datastore", "rsidtbl", "mmathPr"})
            m.emplace(name, Kw::skipdest);
        // Dedicated forms of words known above.
        m.emplace("lin", Kw::li);
        m.emplace("rin", Kw::ri);
        m.emplace("levelnfcn", Kw::levelnfc);
        m.emplace("ul0", Kw::ulnone);
        m.emplace("highlight0", Kw::highlight);
        return m;
    }();
    return map;
}

enum class Dest : quint8 {
    Normal, Skip, FontTable, ColorTable, StyleSheet, StyleEntry, FieldInst, FormField,
    FormFieldName, Picture, BookmarkStart, BookmarkEnd, ListTable, List, ListLevel,
    LevelText, ListOverrideTable, ListOverride, LfoLevel, PnDef, RowDef, ExtraData, ExtraName, ExtraText, ExtraBytes,
    ShapeInst, ShapeName, ShapeValue, Header
};

enum class BorderTarget : quint8 { None, Para, Cell, Row };

// Padding of a cell or row by BorderSide; a value counts only with its unit "twips" (3).
struct Padding {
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

struct CellDef {
    int right = 0;
    bool hmergeFirst = false, hmerge = false, vmergeFirst = false, vmerge = false;
    int widthUnit = 0, width = 0;
    Padding padding;
    QTextTableCellFormat format;
};

struct RowDef {
    QList<CellDef> cells;
    CellDef pending;
    int left = 0;
    int gap = -1;
    int height = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool header = false;
    int flags = 0;           // RowFlag mask
    Padding padding;
    QTextFormat borders;     // table-wide borders, six sides
};

struct ListLevelDef {
    int nfc = 0;
    int start = 1;
    QString text;
    bool hasText = false;
    int fi = 0, li = 0;
    QString font;
    bool noRestart = false;
};

struct ListDef {
    int id = 0;
    QList<ListLevelDef> levels;
};

// What an entry of the list override table changes of one level of its list.
struct LevelOverride {
    bool start = false;        // the numbering starts elsewhere
    int startAt = INT_MIN;     // INT_MIN: as the level (or its replacement) gives
    bool format = false;       // the level is replaced whole
    ListLevelDef level;
};

struct OverrideDef {
    int listId = 0;
    LevelOverride levels[9];
    bool any() const
    {
        return std::any_of(std::begin(levels), std::end(levels),
                           [](const LevelOverride &l) { return l.start || l.format; });
    }
};

struct PendingPicture {
    WPPicture pic;
    QByteArray hex; // collected hex digits' bytes
    int nibble = -1;
};

struct ShapeDef {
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

struct OpenField {
    int depth = 0;
    int sink = 0;
    QString inst;
    QString name;
    int resultStart = -1;
    struct Nested { int depth; bool separated; };
    QList<Nested> nested;  // fields open inside the instruction, innermost last
};

struct State {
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
    int borderSide = 0;
    BorderTarget borderTarget = BorderTarget::None;
    bool inFieldResult = false;
    bool headerOwner = false;  // this group holds a header or footer
    bool shapeOwner = false;   // this group holds a shape
    bool nestProps = false;    // row words define a nested row
};

struct TableLevel {
    QTextTable *table = nullptr;
    int row = -1;
    bool rowOpen = false;
    bool needMove = false;
    int cell = 0;
    QList<int> grid;      // right edges of the grid columns, twips
    QList<int> cellCol;   // grid column of each cell of the current row
    QList<int> cellSpan;
    RowDef def;           // definition the row was built with
    RowDef lastDef;
    QString heights;
    int tableLeft = 0;
    int tableGap = -1;
    Qt::Alignment tableAlign = Qt::AlignLeft;
    QTextFormat tableBorders;  // of the last row, as left and gap are
    Padding tablePadding;
    int headerRows = 0;        // leading rows marked as header rows
    QString rowFlags;
    bool anyRowFlags = false;
    QList<int> rowEnds;        // right edge of each row's last cell; INT_MAX: not known
    // Cells merged down over rows are merged once their run ends: merging the growing cell
    // again at every row would cost a pass over the whole run each time.
    struct DownRun { int topRow; int col; int span; int lastRow; };
    QList<DownRun> downRuns;
};

// Cells past the end of a row shorter than the table only fill the grid: they are marked
// so that writers leave them out. Their left edge is at or past the row's last edge.
void markFillers(const TableLevel &level)
{
    QTextTable *t = level.table;
    const int cols = t->columns();
    if (level.grid.size() != cols)
        return;
    const int rows = qMin(t->rows(), int(level.rowEnds.size()));
    for (int r = 0; r < rows; ++r) {
        const int end = level.rowEnds[r];
        if (end >= level.grid.last())
            continue;
        for (int c = 1; c < cols; ++c) {
            if (level.grid[c - 1] < end)
                continue;
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c
                || cell.format().boolProperty(CellFiller))
                continue;
            QTextTableCellFormat filler;
            filler.setProperty(CellFiller, true);
            QTextTableCell(cell).setFormat(filler);
        }
    }
}

// Table-wide properties are set once, when the table is complete: each change of a
// table's format costs a pass over all of its cells.
void applyTableFormat(const TableLevel &level)
{
    QTextTable *t = level.table;
    if (!t)
        return;
    if (level.row + 1 < t->rows())
        t->removeRows(level.row + 1, t->rows() - level.row - 1);
    QTextTableFormat tf = t->format();
    QStringList grid;
    for (int e : level.grid)
        grid.append(QString::number(e));
    tf.setProperty(TableGridTwips, grid.join(QLatin1Char(',')));
    // The columns are as wide as the grid makes them, the first from the row's left edge.
    if (!level.grid.isEmpty() && level.grid.size() == t->columns()) {
        QList<QTextLength> widths;
        int left = qMin(level.tableLeft, level.grid.first() - 1);
        for (int e : level.grid) {
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(qMax(1, e - left))));
            left = e;
        }
        tf.setColumnWidthConstraints(widths);
    }
    tf.setProperty(TableLeftTwips, level.tableLeft);
    if (level.tableGap >= 0)
        tf.setProperty(TableGapTwips, level.tableGap);
    tf.setProperty(TableRowHeightsTwips, level.heights);
    tf.setAlignment(level.tableAlign);
    if (level.anyRowFlags)
        tf.setProperty(TableRowFlags, level.rowFlags);
    if (level.headerRows > 0)
        tf.setHeaderRowCount(qMin(level.headerRows, t->rows()));
    level.tablePadding.apply(tf, TablePaddingTwips);
    const QMap<int, QVariant> borders = level.tableBorders.properties();
    for (auto it = borders.begin(); it != borders.end(); ++it)
        tf.setProperty(it.key(), it.value());
    // Qt draws the outer border of the table as one frame.
    const int kind = tf.intProperty(borderProperty(BorderTop, BorderKind));
    if (kind != int(BorderStyle::None)) {
        const int width = tf.intProperty(borderProperty(BorderTop, BorderWidthTwips));
        const QVariant color = tf.property(borderProperty(BorderTop, BorderColor));
        tf.setBorder(qMax(1.0, twipsToPixels(width ? width : 15)));
        tf.setBorderCollapse(true);
        tf.setBorderBrush(color.isValid() && color.toInt() >= 0 ? QColor::fromRgb(QRgb(color.toInt()))
                                                                : QColor(Qt::black));
    }
    t->setFormat(tf);
    markFillers(level);
}

struct Sink {
    QTextDocument *doc = nullptr;
    QTextCursor cur;
    QString buf;
    QTextCharFormat bufFmt;
    quint32 bufGen = 0xFFFFFFFF;
    bool parHasContent = false;
    bool pendingPageBreak = false;
    bool pendingColumnBreak = false;
    bool pendingNewSection = false;
    int pendingSectionId = 0;
    QList<TableLevel> tables;
    // Qt deletes a list when its last paragraph leaves it (a new paragraph format, a row
    // removed), so the lists are held by guarded pointers.
    QHash<qint64, QPointer<QTextList>> lists;
};

int clampTwips(int v) { return qBound(-169920, v, 169920); }

// Merging cells is safe only when no cell reaches out of the rectangle: Qt's table
// does not check this itself.
bool canMerge(QTextTable *t, int row, int col, int numRows, int numCols)
{
    if (!t || row < 0 || col < 0 || numRows < 1 || numCols < 1 || row + numRows > t->rows()
        || col + numCols > t->columns())
        return false;
    for (int r = row; r < row + numRows; ++r) {
        for (int c = col; c < col + numCols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() < row || cell.column() < col
                || cell.row() + cell.rowSpan() > row + numRows
                || cell.column() + cell.columnSpan() > col + numCols)
                return false;
        }
    }
    return true;
}

// Qt's table puts the new cell of each row in front of the cell it finds at the place of
// insertion. Where that is the continuation of a cell merged down from an earlier row, the
// new cell lands in that earlier row, and the table's grid no longer matches its cells
// (look-ups then give cells of other rows, and later merges write out of bounds). Such a
// column is not inserted; the grid edge it was for maps to the nearest column instead.
bool canInsertColumn(const QTextTable *t, int pos)
{
    const int cols = t->columns();
    for (int r = 0; r < t->rows(); ++r) {
        const QTextTableCell cell = t->cellAt(r, qMin(pos, cols - 1));
        if (cell.row() != r && (pos >= cols || cell.column() == pos))
            return false;
    }
    return true;
}

// Merges the runs of cells merged down that ended before the given row.
void mergeDownRuns(TableLevel &level, int endedBefore)
{
    QTextTable *t = level.table;
    for (qsizetype i = 0; i < level.downRuns.size();) {
        const TableLevel::DownRun run = level.downRuns[i];
        if (run.lastRow >= endedBefore) {
            ++i;
            continue;
        }
        level.downRuns.removeAt(i);
        if (!t)
            continue;
        if (canMerge(t, run.topRow, run.col, run.lastRow - run.topRow + 1, run.span))
            t->mergeCells(run.topRow, run.col, run.lastRow - run.topRow + 1, run.span);
    }
}

// A control word at p (just past the backslash): its name, cut to 32 letters, and its
// parameter; p moves past it and the space that ends it.
std::string_view lexWord(const char *&p, const char *end, bool &hasParam, int &param, qint64 *valueOut = nullptr)
{
    const char *w = p;
    while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        ++p;
    const std::string_view word(w, size_t(qMin<qsizetype>(p - w, 32)));
    const bool neg = p + 1 < end && *p == '-' && p[1] >= '0' && p[1] <= '9';
    if (neg)
        ++p;
    qint64 value = 0;
    hasParam = false;
    while (p < end && *p >= '0' && *p <= '9') {
        hasParam = true;
        if (value < 100000000000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (p < end && *p == ' ')
        ++p;
    if (neg)
        value = -value;
    param = int(qBound(qint64(INT_MIN + 1), value, qint64(INT_MAX)));
    if (valueOut)
        *valueOut = value;
    return word;
}

class Parser {
public:
    Parser(const QByteArray &data, WPDocument *doc, const WPRtfReader::Limits &limits)
        : m_data(data), m_doc(doc), m_limits(limits)
    {
        m_cellBudget = 4096 + data.size() / 16;
    }
    bool run();

private:
    // lexer helpers
    void handleWord(std::string_view word, bool hasParam, int param);
    void handleByte(unsigned char b);
    void addChar(char16_t c);
    void addSpecial(char16_t c);
    void addAscii(const char *p, qsizetype n);
    void pushGroup();
    void popGroup();
    void setDest(Dest d) { st().dest = d; st().destOwner = true; }
    State &st() { return m_states.last(); }
    void cfChanged() { st().cfGen = ++m_cfGen; }
    void setFont(int index);
    QColor color(int index) const
    {
        return index > 0 && index < m_colors.size() ? m_colors[index] : QColor();
    }

    // document building
    Sink &sink() { return m_sinks[st().sink]; }
    void flush(Sink &s);
    void prepareContent();
    void endParagraph(bool insertBlock);
    void applyBlockFormat(Sink &s);
    void pageBreak(bool column);
    void sectionBreak();
    void commitSection();
    int position() { Sink &s = sink(); flush(s); return s.cur.position(); }

    // tables
    void ensureDepth(int want);
    void openTable(Sink &s);
    void closeTable(Sink &s);
    void startRow(Sink &s, TableLevel &level, int depth);
    void moveToCell(Sink &s, TableLevel &level);
    void cellEnd(bool nested);
    void rowEnd(bool nested);
    void finishRow(Sink &s, TableLevel &level, const RowDef &def);
    int insertGridEdge(TableLevel &level, int edge);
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
    QTextList *listFor(Sink &s, int ls, int ilvl);

    const QByteArray &m_data;
    WPDocument *m_doc;
    WPRtfReader::Limits m_limits;
    QList<State> m_states;
    int m_overflowDepth = 0;
    QList<Sink> m_sinks;
    quint32 m_cfGen = 1;
    int m_skip = 0;          // characters still to skip after \u
    int m_lead = -1;         // pending lead byte of a double-byte character
    bool m_star = false;
    qint64 m_cellBudget;
    const WPCodePage *m_ansi = nullptr;

    // tables read from the header
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    QHash<int, int> m_fontIndex; // RTF font number -> index in m_doc->fonts()
    int m_deff = 0;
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
    int m_overrideId = 0, m_overrideLs = 0;
    int m_lfoCount = 0;        // level overrides read in the current entry
    bool m_levelInLfo = false; // the level read replaces one of an override
    int m_listsMade = 0;
    QString m_levelText;
    bool m_pnActive = false;   // the paragraph is numbered by the older kind
    int m_pnNfc = 0, m_pnStart = 1, m_pnLevel = 0;

    // body
    RowDef m_rowDef;
    RowDef m_nestDef;
    bool m_nestDefAhead = false;
    const char *m_at = nullptr;  // where the lexer stands
    qint64 m_lookBudget = 0;     // bytes the look-ahead for nested row definitions may read
    bool readNestDefAhead(int depth);
    RowDef &curDef() { return st().nestProps ? m_nestDef : m_rowDef; }
    WPSection m_section;
    int m_sectionId = 0;
    bool m_pgnContinue = false; // the section's page numbers continue those before
    QList<OpenField> m_fields;
    QHash<QString, QPair<int, int>> m_bookmarkStarts; // name -> sink, position
    QString m_name;
    PendingPicture m_pict;
    ShapeDef m_shape;
    WPExtraDataItem m_extra;
    QByteArray m_extraBytes;
    int m_extraNibble = -1;
};

bool Parser::run()
{
    const char *p = m_data.constData();
    const char *end = p + m_data.size();
    // Header: optional white space, then "{\rtf".
    while (p < end && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t'))
        ++p;
    if (end - p < 5 || std::string_view(p, 5) != "{\\rtf")
        return false;

    m_doc->clear();
    m_ansi = WPCodePage::get(m_doc->ansiCodePage());
    m_section.page = m_doc->pageSetup();
    m_doc->sections().clear();
    QTextDocument *text = m_doc->textDocument();
    text->setUndoRedoEnabled(false);
    Sink main;
    main.doc = text;
    main.cur = QTextCursor(text);
    m_sinks.append(main);
    m_sinks[0].cur.beginEditBlock();
    m_states.reserve(64);
    m_states.append(State());
    st().cp = m_ansi;
    int depth = 0;

    m_lookBudget = 65536 + qint64(m_data.size()) * 4;
    while (p < end) {
        m_at = p;
        const unsigned char c = (unsigned char)*p;
        if (c == '{') {
            ++p;
            ++depth;
            pushGroup();
            continue;
        }
        if (c == '}') {
            ++p;
            --depth;
            popGroup();
            if (depth <= 0)
                break;
            continue;
        }
        if (c == '\\') {
            ++p;
            if (p >= end)
                break;
            const unsigned char c2 = (unsigned char)*p;
            if ((c2 >= 'a' && c2 <= 'z') || (c2 >= 'A' && c2 <= 'Z')) {
                bool hasParam;
                int param;
                qint64 value;
                const std::string_view word = lexWord(p, end, hasParam, param, &value);
                if (word == "bin" && hasParam) {
                    // Binary data: taken for a picture, skipped elsewhere.
                    const qint64 n = qBound(qint64(0), value, qint64(end - p));
                    if (st().dest == Dest::Picture && m_overflowDepth == 0)
                        m_pict.hex.append(p, qsizetype(n));
                    p += n;
                    m_star = false;
                    continue;
                }
                handleWord(word, hasParam, param);
                continue;
            }
            ++p;
            switch (c2) {
            case '\'': {
                int v = -1;
                if (end - p >= 2) {
                    auto hex = [](char h) {
                        if (h >= '0' && h <= '9') return h - '0';
                        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                        return -1;
                    };
                    const int hi = hex(p[0]), lo = hex(p[1]);
                    if (hi >= 0 && lo >= 0) {
                        v = hi * 16 + lo;
                        p += 2;
                    }
                }
                if (v >= 0)
                    handleByte((unsigned char)v);
                break;
            }
            case '*': m_star = true; break;
            case '\\': case '{': case '}':
                handleByte(c2);
                break;
            case '~': addSpecial(0x00A0); break;
            case '-': addSpecial(0x00AD); break;
            case '_': addSpecial(0x2011); break;
            case '\r': case '\n': handleWord("par", false, 0); break;
            case '\t': handleWord("tab", false, 0); break;
            default: if (m_skip > 0) --m_skip; break;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        // Plain text: take a run of printable ASCII in one piece when possible.
        if (c >= 0x20 && c < 0x80 && m_skip == 0 && st().dest == Dest::Normal
            && m_overflowDepth == 0 && m_lead < 0) {
            const char *q = p;
            while (q < end && (unsigned char)*q >= 0x20 && (unsigned char)*q < 0x80 && *q != '\\'
                   && *q != '{' && *q != '}')
                ++q;
            addAscii(p, q - p);
            p = q;
            continue;
        }
        ++p;
        if (c == '\t')
            handleWord("tab", false, 0);
        else if (c >= 0x20 || c == 0)
            handleByte(c);
    }

    // End of input (also for truncated files): close what is open.
    while (m_states.size() > 1) {
        if (m_overflowDepth > 0)
            --m_overflowDepth;
        else
            popGroup();
    }
    for (int i = m_sinks.size() - 1; i >= 0; --i) {
        Sink &s = m_sinks[i];
        flush(s);
        for (TableLevel &level : s.tables) {
            mergeDownRuns(level, INT_MAX);
            applyTableFormat(level);
        }
    }
    // Fields still open end where the text ends.
    while (!m_fields.isEmpty())
        closeField();
    m_states.last().sink = 0;
    applyBlockFormat(m_sinks[0]);
    commitSection();
    m_sinks[0].cur.endEditBlock();
    text->setUndoRedoEnabled(true);
    text->setModified(false);
    return true;
}

void Parser::pushGroup()
{
    m_skip = 0;
    m_lead = -1; // a lead byte without its trail byte is dropped
    if (m_states.size() >= m_limits.maxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    const Dest parentDest = st().dest;
    m_states.append(m_states.last());
    const bool parentOwns = st().destOwner;
    State &s = st();
    s.destOwner = false;
    s.headerOwner = false;
    s.shapeOwner = false;
    if (parentDest == Dest::FontTable && parentOwns) {
        commitFont();
        m_fontOpen = true;
    } else if (parentDest == Dest::StyleSheet && parentOwns) {
        commitStyle(m_states[m_states.size() - 2]);
        s.dest = Dest::StyleEntry;
        s.destOwner = true;
        s.cf = QTextCharFormat();
        s.pf = QTextBlockFormat();
        s.tabs.clear();
        s.leaders.clear();
        cfChanged();
        m_style = WPStyle();
        m_styleOpen = true;
    }
    m_star = false;
}

void Parser::popGroup()
{
    m_skip = 0;
    m_lead = -1;
    m_star = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_states.size() <= 1)
        return;
    // A field ends with the group that opened it, and so does a field inside an instruction.
    if (!m_fields.isEmpty()) {
        OpenField &f = m_fields.last();
        while (!f.nested.isEmpty() && f.nested.last().depth >= m_states.size()) {
            f.inst.append(QChar(FieldEndMark));
            f.nested.removeLast();
        }
    }
    while (!m_fields.isEmpty() && m_fields.last().depth >= m_states.size())
        closeField();
    const State closing = m_states.takeLast();
    if (closing.destOwner)
        endDestination(closing);
    if (closing.shapeOwner) {
        // Words and properties may follow the picture: the shape is complete only now.
        if (WPPicture *pic = m_shape.pictureId ? m_doc->picture(m_shape.pictureId) : nullptr)
            pic->shape = m_shape.info;
        m_shape.active = false;
    }
    if (closing.headerOwner && closing.sink < m_sinks.size()) {
        Sink &s = m_sinks[closing.sink];
        flush(s);
        const State keep = st();
        m_states.append(closing); // the header's last paragraph takes the header's formats
        applyBlockFormat(s);
        while (!s.tables.isEmpty())
            closeTable(s);
        m_states.removeLast();
        s.lists.clear();
        Q_UNUSED(keep);
        s.cur.endEditBlock();
    }
}

void Parser::closeField()
{
    OpenField f = m_fields.takeLast();
    for (; !f.nested.isEmpty(); f.nested.removeLast())
        f.inst.append(QChar(FieldEndMark));
    Sink &s = m_sinks[qMin(f.sink, int(m_sinks.size()) - 1)];
    if (!s.doc)
        return; // its text was replaced
    flush(s);
    const int endPos = s.cur.position();
    WPField field;
    field.code = f.inst.trimmed();
    field.type = WPField::typeOfCode(field.code, &field.name);
    if (!f.name.isEmpty())
        field.name = f.name;
    field.result = QTextCursor(s.doc);
    field.result.setKeepPositionOnInsert(true);
    field.result.setPosition(qBound(0, f.resultStart < 0 ? endPos : f.resultStart, endPos));
    field.result.setPosition(endPos, QTextCursor::KeepAnchor);
    m_doc->fields().append(field);
}

void Parser::endDestination(const State &closing)
{
    switch (closing.dest) {
    case Dest::FontTable: {
        commitFont();
        // The default font is known once the table is read.
        const int index = m_fontIndex.value(m_deff, -1);
        if (index >= 0) {
            m_doc->setDefaultFont(index);
            QFont font = m_doc->textDocument()->defaultFont();
            font.setFamilies({m_doc->fonts().at(index).name});
            font.setPointSizeF(12);
            m_doc->textDocument()->setDefaultFont(font);
        }
        break;
    }
    case Dest::StyleEntry:
        commitStyle(closing);
        break;
    case Dest::Picture:
        finishPicture();
        break;
    case Dest::BookmarkStart:
        m_bookmarkStarts.insert(m_name.trimmed(), {closing.sink, position()});
        break;
    case Dest::BookmarkEnd: {
        const QString name = m_name.trimmed();
        auto it = m_bookmarkStarts.find(name);
        if (it != m_bookmarkStarts.end() && it->first < m_sinks.size()) {
            const int endPos = position();
            WPBookmark bm;
            bm.name = name;
            bm.range = QTextCursor(m_sinks[it->first].doc);
            bm.range.setKeepPositionOnInsert(true);
            bm.range.setPosition(it->second);
            bm.range.setPosition(qMax(it->second, endPos), QTextCursor::KeepAnchor);
            m_doc->bookmarks().append(bm);
            m_bookmarkStarts.erase(it);
        }
        break;
    }
    case Dest::FormFieldName:
        if (!m_fields.isEmpty())
            m_fields.last().name = m_name.trimmed();
        break;
    case Dest::ListLevel:
        if (m_levelInLfo) {
            m_levelInLfo = false;
            if (m_lfoCount > 0 && m_lfoCount <= 9) {
                m_override.levels[m_lfoCount - 1].format = true;
                m_override.levels[m_lfoCount - 1].level = m_level;
            }
        } else if (m_list.levels.size() < 9) {
            m_list.levels.append(m_level);
        }
        break;
    case Dest::LevelText:
        if (!m_levelText.isEmpty()) {
            // First character: the length; then the text with level placeholders.
            const int len = qMin<int>(m_levelText.at(0).unicode(), m_levelText.size() - 1);
            m_level.text = m_levelText.mid(1, len);
            m_level.hasText = true;
        }
        break;
    case Dest::List:
        if (m_listDefs.size() < 4096)
            m_listDefs.insert(m_list.id, m_list);
        break;
    case Dest::ListOverride:
        m_override.listId = m_overrideId;
        if (m_overrides.size() < 4096)
            m_overrides.insert(m_overrideLs, m_override);
        break;
    case Dest::ShapeValue:
        if (m_shape.sn == QLatin1String("fBehindDocument"))
            m_shape.below = m_shape.sv.trimmed() == QLatin1String("1");
        else if (m_shape.active && !m_shape.svHeldPicture && m_shape.sn != QLatin1String("pib")
                 && m_shape.info.properties.size() < 1024)
            m_shape.info.properties.append({m_shape.sn, m_shape.sv});
        break;
    case Dest::ExtraData:
        m_extra.Data = m_extraBytes;
        if (m_doc->extraData().size() < 4096)
            m_doc->extraData().append(m_extra);
        break;
    default:
        break;
    }
}

void Parser::commitFont()
{
    if (!m_fontOpen)
        return;
    m_fontOpen = false;
    QString name = m_font.name.trimmed();
    if (name.endsWith(QLatin1Char(';')))
        name.chop(1);
    m_font.name = name;
    if (m_fontNumber >= 0 && !m_fontIndex.contains(m_fontNumber) && m_doc->fonts().size() < 65536) {
        m_fontIndex.insert(m_fontNumber, m_doc->fonts().size());
        m_doc->fonts().append(m_font);
    }
    m_font = WPFontInfo();
    m_fontNumber = -1;
}

void Parser::commitStyle(const State &s)
{
    if (!m_styleOpen)
        return;
    m_styleOpen = false;
    QString name = m_style.name.trimmed();
    if (name.endsWith(QLatin1Char(';')))
        name.chop(1);
    m_style.name = name;
    m_style.charFormat = s.cf;
    QTextBlockFormat bf = s.pf;
    if (!s.tabs.isEmpty()) {
        bf.setTabPositions(s.tabs);
        if (!s.leaders.isEmpty())
            bf.setProperty(ParaTabLeaders, s.leaders);
    }
    m_style.blockFormat = bf;
    if (m_doc->styles().size() < 65536)
        m_doc->styles().append(m_style);
    m_style = WPStyle();
}

void Parser::setFont(int number)
{
    State &s = st();
    auto it = m_fontIndex.constFind(number);
    if (it == m_fontIndex.constEnd()) {
        s.cp = m_ansi;
        return;
    }
    const WPFontInfo &font = m_doc->fonts().at(*it);
    s.cf.setFontFamilies(QStringList{font.name});
    if (font.charset >= 0)
        s.cf.setProperty(CharFontCharset, font.charset);
    else
        s.cf.clearProperty(CharFontCharset);
    const int cp = font.charset >= 0 ? WPCodePage::forCharset(font.charset) : 0;
    s.cp = cp ? WPCodePage::get(cp) : m_ansi;
    cfChanged();
}

void Parser::handleByte(unsigned char b)
{
    if (m_overflowDepth > 0 && st().dest != Dest::Normal)
        return;
    const Dest d = st().dest;
    if (d == Dest::Picture || d == Dest::ExtraBytes) {
        int v = -1;
        if (b >= '0' && b <= '9') v = b - '0';
        else if (b >= 'a' && b <= 'f') v = b - 'a' + 10;
        else if (b >= 'A' && b <= 'F') v = b - 'A' + 10;
        if (v < 0)
            return; // white space and stray characters in hex data
        int &nibble = d == Dest::Picture ? m_pict.nibble : m_extraNibble;
        QByteArray &out = d == Dest::Picture ? m_pict.hex : m_extraBytes;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.append(char(nibble * 16 + v));
            nibble = -1;
        }
        return;
    }
    if (d == Dest::Skip || d == Dest::ColorTable || d == Dest::ListTable || d == Dest::List
        || d == Dest::ListOverrideTable || d == Dest::ListOverride || d == Dest::LfoLevel || d == Dest::ShapeInst
        || d == Dest::ExtraData || d == Dest::StyleSheet || d == Dest::PnDef || d == Dest::RowDef) {
        if (d == Dest::ColorTable && b == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(QColor(qBound(0, m_red, 255), qBound(0, m_green, 255),
                                       qBound(0, m_blue, 255)));
            m_red = m_green = m_blue = -1;
        }
        if (m_skip > 0)
            --m_skip;
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    const WPCodePage *cp = st().cp ? st().cp : m_ansi;
    if (m_lead >= 0) {
        const char16_t ch = cp->toUnicode((unsigned char)m_lead, b);
        m_lead = -1;
        addChar(ch);
        return;
    }
    if (b >= 0x80 && cp->isLeadByte(b)) {
        m_lead = b;
        return;
    }
    addChar(b < 0x80 ? char16_t(b) : cp->toUnicode(b));
}

void Parser::addSpecial(char16_t c)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    addChar(c);
}

void Parser::addAscii(const char *p, qsizetype n)
{
    prepareContent();
    Sink &s = sink();
    const State &state = st();
    if (s.bufGen != state.cfGen) {
        flush(s);
        s.bufFmt = state.cf;
        s.bufGen = state.cfGen;
    }
    s.buf.append(QLatin1StringView(p, n));
    s.parHasContent = true;
}

void Parser::addChar(char16_t c)
{
    m_lead = -1;
    State &state = st();
    switch (state.dest) {
    case Dest::Normal: {
        if (m_overflowDepth > 0 && c == 0)
            return;
        if (c == 0)
            return;
        prepareContent();
        Sink &s = sink();
        if (s.bufGen != state.cfGen) {
            flush(s);
            s.bufFmt = state.cf;
            s.bufGen = state.cfGen;
        }
        s.buf.append(QChar(c));
        s.parHasContent = true;
        return;
    }
    case Dest::FontTable:
        if (c == ';') {
            commitFont();
            m_fontOpen = true; // more entries may follow without braces
        } else if (m_font.name.size() < 256) {
            m_font.name.append(QChar(c));
        }
        return;
    case Dest::StyleEntry:
        if (m_style.name.size() < 256)
            m_style.name.append(QChar(c));
        return;
    case Dest::FieldInst:
        if (!m_fields.isEmpty() && m_fields.last().inst.size() < 4096)
            m_fields.last().inst.append(QChar(c));
        return;
    case Dest::BookmarkStart: case Dest::BookmarkEnd: case Dest::FormFieldName:
        if (m_name.size() < 256)
            m_name.append(QChar(c));
        return;
    case Dest::LevelText:
        if (c == ';' && !m_levelText.isEmpty() && m_levelText.size() > m_levelText.at(0).unicode())
            return;
        if (m_levelText.size() < 64)
            m_levelText.append(QChar(c));
        return;
    case Dest::ExtraName:
        if (m_extra.Name.size() < 4096)
            m_extra.Name.append(QChar(c));
        return;
    case Dest::ExtraText:
        m_extra.Text.append(QChar(c));
        return;
    case Dest::ShapeName:
        if (m_shape.sn.size() < 64)
            m_shape.sn.append(QChar(c));
        return;
    case Dest::ShapeValue:
        if (m_shape.sv.size() < 65536)
            m_shape.sv.append(QChar(c));
        return;
    default:
        return;
    }
}

void Parser::flush(Sink &s)
{
    if (s.buf.isEmpty())
        return;
    s.cur.insertText(s.buf, s.bufFmt);
    s.buf.clear();
}

// Before text or a paragraph end: the cursor must stand in the right table cell.
void Parser::prepareContent()
{
    Sink &s = sink();
    if (s.parHasContent)
        return;
    ensureDepth(qMin(st().itap, m_limits.maxTableDepth));
}

void Parser::ensureDepth(int want)
{
    Sink &s = sink();
    while (s.tables.size() > want)
        closeTable(s);
    for (int d = 1; d <= want; ++d) {
        if (s.tables.size() < d) {
            if (s.tables.size() == d - 1)
                openTable(s);
            if (s.tables.size() < d)
                return;
        }
        TableLevel &level = s.tables[d - 1];
        if (!level.rowOpen)
            startRow(s, level, d);
        else if (level.needMove && s.tables.size() == d)
            moveToCell(s, level);
    }
}

void Parser::openTable(Sink &s)
{
    flush(s);
    // An empty paragraph that only holds the cursor is not kept before the table.
    QTextBlock block = s.cur.block();
    if (block.length() == 1 && s.cur.atBlockStart() && block.previous().isValid()) {
        QTextCursor prev(block.previous());
        QTextTable *here = s.cur.currentTable();
        if (prev.currentFrame() == s.cur.currentFrame()
            && (!here || here->cellAt(prev.position()) == here->cellAt(s.cur.position()))) {
            const QTextBlockFormat keep = prev.blockFormat();
            s.cur.deletePreviousChar();
            s.cur.setBlockFormat(keep);
        }
    }
    TableLevel level;
    s.tables.append(level);
}

void Parser::closeTable(Sink &s)
{
    flush(s);
    TableLevel level = s.tables.takeLast();
    if (!level.table)
        return;
    if (level.rowOpen)
        finishRow(s, level, level.def);
    mergeDownRuns(level, INT_MAX);
    applyTableFormat(level);
    s.cur = level.table->lastCursorPosition();
    s.cur.movePosition(QTextCursor::NextBlock);
}

static QList<int> edgesOf(const RowDef &def)
{
    QList<int> edges;
    int last = def.left;
    for (const CellDef &c : def.cells) {
        int e = clampTwips(c.right);
        if (e <= last)
            e = last + 1;
        edges.append(e);
        last = e;
    }
    return edges;
}

int Parser::insertGridEdge(TableLevel &level, int edge)
{
    // Index of the first edge >= edge; split the grid column there when new.
    int k = 0;
    while (k < level.grid.size() && level.grid[k] < edge)
        ++k;
    if (k < level.grid.size() && level.grid[k] == edge)
        return k;
    QTextTable *t = level.table;
    if (t->columns() >= m_limits.maxColumns || !spendCells(t->rows()))
        return qMin(k, level.grid.size() - 1);
    if (!canInsertColumn(t, k >= level.grid.size() ? t->columns() : k))
        return qMin(k, level.grid.size() - 1);
    if (k >= level.grid.size()) {
        t->appendColumns(1);
        level.grid.append(edge);
        return level.grid.size() - 1;
    }
    // Column k is split: a new column goes before it, and cells of earlier rows that
    // started at k are widened over it again.
    t->insertColumns(k, 1);
    level.grid.insert(k, edge);
    // Runs not merged yet move and widen as their cells do below.
    for (TableLevel::DownRun &run : level.downRuns) {
        if (run.col == k || (run.col < k && run.col + run.span > k))
            ++run.span;
        else if (run.col > k)
            ++run.col;
    }
    for (int r = 0; r < level.row; ++r) { // the row being started is merged as its definition says
        QTextTableCell old = t->cellAt(r, k + 1);
        if (old.isValid() && old.row() == r && old.column() == k + 1) {
            const int span = old.columnSpan();
            const int rows = old.rowSpan();
            if (!canMerge(t, r, k, rows, span + 1))
                continue;
            const QString before = old.firstCursorPosition().block().text();
            t->mergeCells(r, k, rows, span + 1);
            // Merging into the new empty cell puts a blank before the old text.
            QTextCursor c = t->cellAt(r, k).firstCursorPosition();
            if (c.block().text().size() == before.size() + 1 && c.block().text().startsWith(QLatin1Char(' ')))
                c.deleteChar();
        }
    }
    return k;
}

void Parser::startRow(Sink &s, TableLevel &level, int depth)
{
    flush(s);
    if (depth > 1 && !m_nestDefAhead)
        m_nestDefAhead = readNestDefAhead(depth);
    RowDef def = depth == 1 ? m_rowDef : m_nestDefAhead ? m_nestDef : level.lastDef;
    if (depth > 1)
        m_nestDefAhead = false;
    if (def.cells.size() > m_limits.maxColumns)
        def.cells.resize(m_limits.maxColumns);
    const QList<int> edges = edgesOf(def);
    const int n = int(edges.size());
    if (!level.table) {
        const int cols = qMax(1, n);
        if (!spendCells(cols))
            return;
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellSpacing(0);
        tf.setCellPadding(twipsToPixels(def.gap >= 0 ? def.gap : 108));
        level.table = s.cur.insertTable(1, cols, tf);
        level.grid = n ? edges : QList<int>{};
        level.row = 0;
    } else if (level.row + 1 < level.table->rows()) {
        ++level.row; // a row made ahead of time
        if (!level.grid.isEmpty())
            for (int e : edges)
                insertGridEdge(level, e);
    } else {
        // Rows are made ahead in growing batches: every change of the table's
        // structure costs a pass over all of its cells on the next look-up. Rows
        // made ahead are plain; columns inserted later reach them too, and the ones
        // left over go when the table ends.
        const int cols = qMax(1, level.table->columns());
        const int batch = int(qBound(qint64(1), qMin(qint64(level.table->rows() / 2 + 1), m_cellBudget / cols), qint64(4096)));
        if (!spendCells(qint64(batch) * cols)) {
            // Out of room: the row's content joins the last row.
            level.rowOpen = true;
            level.cellCol.clear();
            level.cellSpan.clear();
            level.cell = 0;
            level.needMove = false;
            return;
        }
        level.table->appendRows(batch);
        ++level.row;
        if (!level.grid.isEmpty() || level.row == 0)
            for (int e : edges)
                insertGridEdge(level, e);
    }
    level.def = def;
    level.cellCol.clear();
    level.cellSpan.clear();
    QTextTable *t = level.table;
    if (n && !level.grid.isEmpty()) {
        int from = 0;
        for (int i = 0; i < n; ++i) {
            int to = int(level.grid.indexOf(edges[i]));
            if (to < 0)
                to = qMin<int>(from, t->columns() - 1);
            to = qMax(to, from);
            to = qMin(to, t->columns() - 1);
            level.cellCol.append(qMin(from, t->columns() - 1));
            level.cellSpan.append(qMax(1, to - from + 1));
            from = to + 1;
        }
        // Horizontal merges: continuation cells join the cell before them.
        for (int i = 1; i < n; ++i) {
            if (def.cells[i].hmerge && !def.cells[i].hmergeFirst) {
                int first = i - 1;
                while (first > 0 && def.cells[first].hmerge && !def.cells[first].hmergeFirst)
                    --first;
                const int endCol = level.cellCol[i] + level.cellSpan[i];
                level.cellSpan[first] = endCol - level.cellCol[first];
                level.cellCol[i] = level.cellCol[first];
                level.cellSpan[i] = 0;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (level.cellSpan[i] > 1) {
                if (canMerge(t, level.row, level.cellCol[i], 1, level.cellSpan[i]))
                    t->mergeCells(level.row, level.cellCol[i], 1, level.cellSpan[i]);
            }
        }
    }
    level.rowOpen = true;
    level.cell = 0;
    moveToCell(s, level);
}

// Other writers give a nested row's definition only after its cells, in the group that
// ends the row. Merged cells and the row's grid must be known when the row starts, so the
// group is looked for ahead: the first one met at the row's own depth (deeper rows end
// with theirs first). The search ends with the row, and all searches share a budget.
bool Parser::readNestDefAhead(int depth)
{
    const char *p = m_at;
    const char *end = m_data.constData() + m_data.size();
    if (!p || m_lookBudget <= 0)
        return false;
    end = p + qMin<qint64>(end - p, m_lookBudget);
    const char *start = p;
    int itap = depth;
    QList<int> outer; // depth of the groups around, to restore at their ends
    const char *props = nullptr;
    while (p < end && !props) {
        const char c = *p++;
        if (c == '{') {
            if (outer.size() < 256)
                outer.append(itap);
        } else if (c == '}') {
            if (!outer.isEmpty())
                itap = outer.takeLast();
        } else if (c == '\\' && p < end) {
            if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) {
                ++p; // a control symbol
                continue;
            }
            bool hasParam;
            int param;
            const std::string_view word = lexWord(p, end, hasParam, param);
            if (word == "bin" && hasParam)
                p += qBound(qint64(0), qint64(param), qint64(end - p));
            else if (word == "pard")
                itap = 0;
            else if (word == "intbl")
                itap = qMax(itap, 1);
            else if (word == "itap")
                itap = param;
            else if (word == "nesttableprops" && itap == depth)
                props = p;
            else if (word == "row" || word == "cell" || word == "qnnestrowd"
                     || (word == "nestrow" && itap <= depth))
                break; // the row ends without a definition
        }
    }
    m_lookBudget -= p - start;
    if (!props)
        return false;

    // Only the words of a row definition are taken, in a state of their own. The state
    // stack is not grown: callers up the stack hold references into it.
    const State here = st();
    st().dest = Dest::RowDef;
    st().destOwner = false;
    st().nestProps = true;
    st().borderTarget = BorderTarget::None;
    const bool star = m_star;
    const int skip = m_skip;
    int groups = 0;
    for (p = props; p < end && groups >= 0;) {
        const char c = *p++;
        if (c == '{') {
            ++groups;
        } else if (c == '}') {
            --groups;
        } else if (c == '\\' && p < end) {
            if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) {
                ++p;
                continue;
            }
            bool hasParam;
            int param;
            const std::string_view word = lexWord(p, end, hasParam, param);
            if (word == "bin" && hasParam) {
                p += qBound(qint64(0), qint64(param), qint64(end - p));
                continue;
            }
            const auto it = keywords().find(word);
            if (groups != 0 || it == keywords().end())
                continue;
            const Kw kw = it->second;
            // The words of a row definition, as the keyword list orders them.
            const bool rowWord = (kw >= Kw::trowd && kw <= Kw::clpadfr && kw != Kw::cell && kw != Kw::row
                                  && kw != Kw::nestcell && kw != Kw::nestrow && kw != Kw::nesttableprops
                                  && kw != Kw::nonesttables)
                || (kw >= Kw::brdrs && kw <= Kw::brdrcf);
            if (rowWord) {
                m_star = false;
                m_skip = 0;
                handleWord(word, hasParam, param);
            }
        }
    }
    m_lookBudget -= p - props;
    m_star = star;
    m_skip = skip;
    st() = here;
    return true;
}

void Parser::moveToCell(Sink &s, TableLevel &level)
{
    level.needMove = false;
    QTextTable *t = level.table;
    if (!t)
        return;
    flush(s);
    int col;
    if (level.cell < level.cellCol.size()) {
        col = level.cellCol[level.cell];
    } else {
        col = level.cell;
        if (level.cellCol.size() > 0)
            col = level.cellCol.last() + qMax(1, level.cellSpan.last()) + (level.cell - int(level.cellCol.size()));
        if (col >= t->columns()) {
            if (t->columns() < m_limits.maxColumns && spendCells(t->rows())) {
                if (canInsertColumn(t, t->columns())) {
                    t->appendColumns(1);
                    if (!level.grid.isEmpty())
                        level.grid.append(level.grid.last() + 1440);
                }
            }
            col = t->columns() - 1;
        }
    }
    const int row = qMin(level.row, t->rows() - 1);
    s.cur = t->cellAt(row, qBound(0, col, t->columns() - 1)).lastCursorPosition();
}

void Parser::cellEnd(bool nested)
{
    if (m_overflowDepth > 0 || st().dest != Dest::Normal)
        return;
    State &state = st();
    if (state.itap < 1)
        state.itap = 1;
    if (nested && state.itap < 2)
        state.itap = 2;
    prepareContent();
    Sink &s = sink();
    if (s.tables.isEmpty())
        return;
    flush(s);
    applyBlockFormat(s);
    s.parHasContent = false;
    TableLevel &level = s.tables.last();
    ++level.cell;
    level.needMove = true;
}

void Parser::rowEnd(bool nested)
{
    if (m_overflowDepth > 0 || st().dest != Dest::Normal)
        return;
    Sink &s = sink();
    const int depth = qMin(nested ? qMax(2, st().itap) : 1, m_limits.maxTableDepth);
    while (s.tables.size() > depth)
        closeTable(s);
    if (s.tables.size() < depth)
        return; // a row end without a table is ignored
    TableLevel &level = s.tables.last();
    if (!level.rowOpen)
        return;
    if (s.parHasContent) { // text after the last cell end belongs to the last cell
        flush(s);
        applyBlockFormat(s);
        s.parHasContent = false;
    }
    finishRow(s, level, nested ? m_nestDef : m_rowDef);
    level.rowOpen = false;
    level.needMove = false;
}

void Parser::finishRow(Sink &s, TableLevel &level, const RowDef &defIn)
{
    QTextTable *t = level.table;
    if (!t)
        return;
    RowDef def = defIn;
    if (def.cells.size() > m_limits.maxColumns)
        def.cells.resize(m_limits.maxColumns);
    const QList<int> edges = edgesOf(def);
    // A row built without a definition takes the grid of the one given at its end.
    if (level.cellCol.isEmpty()) {
        for (int i = 0; i < def.cells.size() && i < t->columns(); ++i) {
            level.cellCol.append(i);
            level.cellSpan.append(1);
        }
        if (level.grid.isEmpty() && level.row == 0 && edges.size() == t->columns())
            level.grid = edges;
    }
    // Cells are looked up before any is changed: each change makes the table rebuild
    // its grid on the next look-up.
    struct Pending { QTextTableCell cell; QTextTableCellFormat format; int aboveRow; int col; int span; };
    QList<Pending> pending;
    int prev = def.left;
    for (int i = 0; i < def.cells.size() && i < level.cellCol.size(); ++i) {
        const CellDef &cd = def.cells[i];
        const int right = i < edges.size() ? edges[i] : prev;
        if (level.cellSpan.value(i) == 0) { // merged into the cell before
            prev = right;
            continue;
        }
        QTextTableCellFormat fmt = cd.format;
        int endRight = right;
        for (int j = i + 1; j < def.cells.size() && level.cellSpan.value(j, 1) == 0; ++j)
            endRight = j < edges.size() ? edges[j] : endRight;
        fmt.setProperty(CellWidthTwips, endRight - prev);
        if (cd.widthUnit == 2)
            fmt.setProperty(CellWidthPercent, cd.width * 2);
        // Qt shows the cell's own padding, or else the row's.
        for (int side = 0; side < 4; ++side) {
            int twips = -1;
            if (fmt.hasProperty(CellPaddingTwips + side))
                twips = fmt.intProperty(CellPaddingTwips + side);
            else if (def.padding.unit[side] == 3)
                twips = def.padding.value[side];
            if (twips < 0)
                continue;
            const qreal px = twipsToPixels(twips);
            switch (side) {
            case BorderTop: fmt.setTopPadding(px); break;
            case BorderLeft: fmt.setLeftPadding(px); break;
            case BorderBottom: fmt.setBottomPadding(px); break;
            default: fmt.setRightPadding(px); break;
            }
        }
        prev = right;
        QTextTableCell cell = t->cellAt(level.row, level.cellCol[i]);
        if (!cell.isValid() || cell.row() != level.row)
            continue;
        Pending p{cell, fmt, -1, level.cellCol[i], cell.columnSpan()};
        // Vertical merge: join the cell above when it covers the same columns.
        if (cd.vmerge && !cd.vmergeFirst && level.row > 0) {
            const QTextTableCell above = t->cellAt(level.row - 1, level.cellCol[i]);
            if (above.isValid() && above.column() == level.cellCol[i] && above.columnSpan() == cell.columnSpan())
                p.aboveRow = above.row();
        }
        pending.append(p);
    }
    for (Pending &p : pending) {
        // Rows made ahead copy the formats of the row above; most need no change.
        QTextCharFormat have = p.cell.format();
        have.clearProperty(QTextFormat::ObjectIndex);
        QTextCharFormat want = p.format;
        want.setObjectType(QTextFormat::TableCellObject);
        want.setTableCellRowSpan(have.tableCellRowSpan());
        want.setTableCellColumnSpan(have.tableCellColumnSpan());
        if (have != want)
            p.cell.setFormat(p.format);
    }
    for (const Pending &p : std::as_const(pending)) {
        if (p.aboveRow < 0)
            continue;
        bool continued = false;
        for (TableLevel::DownRun &run : level.downRuns) {
            if (run.col == p.col && run.span == p.span
                && (run.lastRow == level.row - 1 || run.lastRow == level.row)) {
                run.lastRow = level.row;
                continued = true;
                break;
            }
        }
        if (!continued)
            level.downRuns.append({p.aboveRow, p.col, p.span, level.row});
    }
    mergeDownRuns(level, level.row);
    if (!level.heights.isEmpty())
        level.heights.append(QLatin1Char(','));
    level.heights.append(QString::number(def.height));
    if (!level.rowFlags.isEmpty())
        level.rowFlags.append(QLatin1Char(','));
    level.rowFlags.append(QString::number(def.flags));
    level.anyRowFlags = level.anyRowFlags || def.flags != 0;
    if (def.header && level.headerRows == level.row)
        ++level.headerRows;
    if (level.rowEnds.size() <= level.row) {
        level.rowEnds.resize(level.row + 1, INT_MAX);
        if (level.cell <= def.cells.size() && !edges.isEmpty())
            level.rowEnds[level.row] = edges.last();
    } else {
        level.rowEnds[level.row] = INT_MAX; // a row finished twice: its end is not known
    }
    level.tableBorders = def.borders;
    level.tablePadding = def.padding;
    level.tableLeft = def.left;
    if (def.gap >= 0)
        level.tableGap = def.gap;
    level.tableAlign = def.align;
    level.lastDef = def;
    Q_UNUSED(s);
}

// The style and properties of a list format for a level of a list definition.
void describeLevel(QTextListFormat &lf, const ListLevelDef &lv)
{
    switch (NumberFormat(lv.nfc)) {
    case NumberFormat::UpperRoman: lf.setStyle(QTextListFormat::ListUpperRoman); break;
    case NumberFormat::LowerRoman: lf.setStyle(QTextListFormat::ListLowerRoman); break;
    case NumberFormat::UpperLetter: lf.setStyle(QTextListFormat::ListUpperAlpha); break;
    case NumberFormat::LowerLetter: lf.setStyle(QTextListFormat::ListLowerAlpha); break;
    case NumberFormat::Bullet: {
        const QChar ch = lv.text.isEmpty() ? QChar(0x2022) : lv.text.at(0);
        if (ch == QLatin1Char('o'))
            lf.setStyle(QTextListFormat::ListCircle);
        else if (ch.unicode() == 0xF0A7 || ch.unicode() == 0x25AA || ch.unicode() == 0xF06E)
            lf.setStyle(QTextListFormat::ListSquare);
        else
            lf.setStyle(QTextListFormat::ListDisc);
        break;
    }
    default: lf.setStyle(QTextListFormat::ListDecimal); break;
    }
    lf.setIndent(0);
    lf.setProperty(ListNumberFormat, lv.nfc);
    lf.setProperty(ListStartAt, lv.start);
    if (lv.hasText)
        lf.setProperty(ListLevelText, lv.text);
    if (!lv.font.isEmpty())
        lf.setProperty(ListBulletFont, lv.font);
    if (lv.noRestart)
        lf.setProperty(ListNoRestart, true);
    lf.setProperty(ListIndentTwips, lv.li);
    lf.setProperty(ListFirstIndentTwips, lv.fi);
}

QTextList *Parser::listFor(Sink &s, int ls, int ilvl)
{
    ilvl = qBound(0, ilvl, 8);
    const qint64 key = (qint64(ls) << 8) | ilvl;
    auto it = s.lists.constFind(key);
    if (it != s.lists.constEnd() && *it)
        return *it;
    if (s.lists.size() > 4096)
        return nullptr;
    const auto ov = m_overrides.constFind(ls);
    const int listId = ov != m_overrides.constEnd() ? ov->listId : ls;
    const ListDef def = m_listDefs.value(listId);
    ListLevelDef lv = ilvl < def.levels.size() ? def.levels[ilvl] : ListLevelDef();
    QTextListFormat lf;
    if (ov != m_overrides.constEnd() && ov->any()) {
        // Lists of one definition with overrides of their own stay apart when written.
        lf.setProperty(ListOverrideKey, ls);
        const LevelOverride &lo = ov->levels[ilvl];
        const int baseStart = lv.start;
        int kind = 0;
        if (lo.format) {
            // The definition's own level is kept for the list table.
            QTextListFormat base;
            describeLevel(base, lv);
            lf.setProperty(ListBaseLevel, QVariant::fromValue(QTextFormat(base)));
            lv = lo.level;
            kind |= ListOverridesFormat;
        }
        if (lo.start) {
            if (lo.startAt != INT_MIN)
                lv.start = lo.startAt;
            kind |= ListOverridesStart;
            if (!lo.format)
                lf.setProperty(ListBaseStartAt, baseStart);
        }
        if (kind)
            lf.setProperty(ListOverride, kind);
    }
    describeLevel(lf, lv);
    lf.setProperty(ListId, listId);
    lf.setProperty(ListLevel, ilvl);
    QTextList *list = s.cur.createList(lf); // the cursor's block becomes its first item
    s.lists.insert(key, list);
    ++m_listsMade;
    return list;
}

void Parser::applyBlockFormat(Sink &s)
{
    const State &state = st();
    QTextBlockFormat bf = state.pf;
    if (!state.tabs.isEmpty()) {
        bf.setTabPositions(state.tabs);
        if (!state.leaders.isEmpty() && state.leaders.count(QLatin1Char('0')) != state.leaders.size())
            bf.setProperty(ParaTabLeaders, state.leaders);
    }
    if (state.style >= 0)
        bf.setProperty(ParaStyle, state.style);
    if (s.pendingPageBreak) {
        bf.setProperty(ParaPageBreak, true);
        bf.setPageBreakPolicy(bf.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    }
    if (s.pendingColumnBreak)
        bf.setProperty(ParaColumnBreak, true);
    if (s.pendingNewSection) {
        bf.setProperty(ParaNewSection, true);
        bf.setProperty(ParaSectionId, s.pendingSectionId);
    }
    s.pendingPageBreak = s.pendingColumnBreak = s.pendingNewSection = false;
    s.cur.setBlockFormat(bf);
    int ls = state.ls, ilvl = state.ilvl;
    if (ls <= 0 && m_pnActive) {
        // A list definition of its own for each kind of older numbering.
        ls = 900000 + m_pnNfc * 16;
        ilvl = m_pnLevel;
        if (!m_listDefs.contains(ls)) {
            ListDef def;
            def.id = ls;
            for (int level = 0; level < 9; ++level) {
                ListLevelDef lv;
                lv.nfc = m_pnNfc;
                lv.start = m_pnStart;
                lv.li = 360 * (level + 1);
                lv.fi = -360;
                def.levels.append(lv);
            }
            m_listDefs.insert(ls, def);
        }
    }
    if (ls > 0) {
        // An item ends the runs of the deeper levels of its list: they count anew after
        // it, unless their level says otherwise.
        if (m_listsMade < 4096 + m_data.size() / 64) {
            for (int deeper = qBound(0, ilvl, 8) + 1; deeper <= 8; ++deeper) {
                const auto run = s.lists.constFind((qint64(ls) << 8) | deeper);
                if (run != s.lists.constEnd() && (!*run || !(*run)->format().boolProperty(ListNoRestart)))
                    s.lists.erase(run);
            }
        }
        if (QTextList *list = listFor(s, ls, ilvl); list && s.cur.block().textList() != list)
            list->add(s.cur.block());
    } else if (QTextList *old = s.cur.block().textList()) {
        old->remove(s.cur.block());
    }
}

void Parser::endParagraph(bool insertBlock)
{
    prepareContent();
    Sink &s = sink();
    flush(s);
    applyBlockFormat(s);
    if (insertBlock)
        s.cur.insertBlock(QTextBlockFormat(), QTextCharFormat());
    s.parHasContent = false;
}

void Parser::pageBreak(bool column)
{
    Sink &s = sink();
    if (s.parHasContent)
        endParagraph(true);
    if (column)
        sink().pendingColumnBreak = true;
    else
        sink().pendingPageBreak = true;
}

void Parser::commitSection()
{
    WPSection sec = m_section;
    sec.id = m_sectionId;
    if (m_pgnContinue) // numbering goes on, whatever start number was given
        sec.pageNumberStart = -1;
    m_doc->sections().append(sec);
    m_doc->setLastSectionID(qMax(m_doc->LastSectionID(), m_sectionId));
}

void Parser::sectionBreak()
{
    // Past the budget a section break is a paragraph break: a section costs more
    // memory than its few bytes of input.
    if (st().sink != 0 || m_doc->sections().size() > 1024 + m_data.size() / 256) {
        if (st().sink == 0)
            endParagraph(true);
        return;
    }
    endParagraph(true);
    commitSection();
    m_sectionId = m_doc->LastSectionID() + 1;
    m_section.id = m_sectionId;
    Sink &s = sink();
    s.pendingNewSection = true;
    s.pendingSectionId = m_sectionId;
}

void Parser::setBorder(int field, int value)
{
    State &s = st();
    if (s.borderTarget == BorderTarget::None)
        return;
    auto apply = [&](QTextFormat &fmt, int side) {
        fmt.setProperty(borderProperty(side, field), value);
    };
    if (s.borderTarget == BorderTarget::Para) {
        if (s.borderSide == 4) {
            for (int side = 0; side < 4; ++side)
                apply(s.pf, side);
        } else {
            apply(s.pf, s.borderSide);
        }
    } else if (s.borderTarget == BorderTarget::Row) {
        apply(curDef().borders, s.borderSide);
    } else {
        QTextTableCellFormat &fmt = curDef().pending.format;
        apply(fmt, s.borderSide);
        // Qt's own cell borders show what the file asks for.
        const int kind = fmt.intProperty(borderProperty(s.borderSide, BorderKind));
        const int width = fmt.intProperty(borderProperty(s.borderSide, BorderWidthTwips));
        const qreal px = kind ? qMax(1.0, twipsToPixels(width ? width : 15)) : 0.0;
        const QVariant colorVar = fmt.property(borderProperty(s.borderSide, BorderColor));
        const QBrush brush(colorVar.isValid() && colorVar.toInt() >= 0 ? QColor::fromRgb(QRgb(colorVar.toInt()))
                                                                       : QColor(Qt::black));
        const QTextFrameFormat::BorderStyle style = kind == int(BorderStyle::Double)
            ? QTextFrameFormat::BorderStyle_Double
            : kind == int(BorderStyle::Dotted) ? QTextFrameFormat::BorderStyle_Dotted
            : kind == int(BorderStyle::Dashed) ? QTextFrameFormat::BorderStyle_Dashed
            : QTextFrameFormat::BorderStyle_Solid;
        switch (s.borderSide) {
        case BorderTop: fmt.setTopBorder(px); fmt.setTopBorderStyle(style); fmt.setTopBorderBrush(brush); break;
        case BorderLeft: fmt.setLeftBorder(px); fmt.setLeftBorderStyle(style); fmt.setLeftBorderBrush(brush); break;
        case BorderBottom: fmt.setBottomBorder(px); fmt.setBottomBorderStyle(style); fmt.setBottomBorderBrush(brush); break;
        case BorderRight: fmt.setRightBorder(px); fmt.setRightBorderStyle(style); fmt.setRightBorderBrush(brush); break;
        }
    }
}

void Parser::finishPicture()
{
    WPPicture pic = m_pict.pic;
    pic.data = m_pict.hex;
    m_pict = PendingPicture();
    const Dest outer = st().dest;
    if (pic.data.isEmpty() || m_overflowDepth > 0
        || !(outer == Dest::Normal || (outer == Dest::ShapeValue && m_shape.active)))
        return;
    if (m_shape.active) {
        pic.position = m_shape.byPage ? wpotPage : wpotPar;
        pic.offsetXTwips = m_shape.left;
        pic.offsetYTwips = m_shape.top;
        if (m_shape.right > m_shape.left && m_shape.bottom > m_shape.top) {
            const int w = m_shape.right - m_shape.left, h = m_shape.bottom - m_shape.top;
            if (!pic.goalWidthTwips || !pic.goalHeightTwips) {
                pic.goalWidthTwips = w;
                pic.goalHeightTwips = h;
                pic.scaleX = pic.scaleY = 100;
            }
        }
        pic.wrap = WPShapeInfo::wrapOf(m_shape.wr, m_shape.wrk);
        pic.underText = m_shape.below;
    }
    prepareContent();
    Sink &s = sink();
    if (s.bufGen != st().cfGen) {
        flush(s);
        s.bufFmt = st().cf;
        s.bufGen = st().cfGen;
    }
    flush(s);
    m_doc->insertPicture(s.cur, pic, st().cf);
    s.parHasContent = true;
    if (m_shape.active && !m_shape.pictureId)
        m_shape.pictureId = WPDocument::pictureIdAt(s.cur.charFormat());
}

void Parser::handleWord(std::string_view word, bool hasParam, int param)
{
    const bool star = m_star;
    m_star = false;
    const auto &map = keywords();
    const auto it = map.find(word);
    const Kw kw = it == map.end() ? Kw::None : it->second;
    State &s = st();

    if (m_overflowDepth > 0) {
        // Groups beyond the depth limit change nothing but their text.
        return;
    }
    if (kw == Kw::None) {
        if (star)
            setDest(Dest::Skip);
        else if (m_skip > 0)
            --m_skip;
        return;
    }
    if (s.dest == Dest::Skip)
        return;
    if (kw == Kw::skipdest) {
        setDest(Dest::Skip);
        return;
    }
    if (m_skip > 0 && kw != Kw::u) {
        --m_skip; // a control word stands for one skipped character
        return;
    }
    const int v = hasParam ? param : 1;
    const bool on = !hasParam || param != 0;

    // Words with a meaning of their own inside the list table.
    if (s.dest == Dest::ListLevel || s.dest == Dest::LevelText) {
        switch (kw) {
        case Kw::levelnfc: m_level.nfc = qBound(0, v, 255); return;
        case Kw::levelstartat: m_level.start = qBound(-32768, v, 32767); return;
        case Kw::levelnorestart: m_level.noRestart = on; return;
        case Kw::fi: m_level.fi = clampTwips(v); return;
        case Kw::li: m_level.li = clampTwips(v); return;
        case Kw::f: {
            auto fi = m_fontIndex.constFind(v);
            if (fi != m_fontIndex.constEnd())
                m_level.font = m_doc->fonts().at(*fi).name;
            setFont(v);
            return;
        }
        case Kw::leveltext: m_levelText.clear(); setDest(Dest::LevelText); return;
        case Kw::u: break;
        default: return;
        }
    }

    switch (kw) {
    case Kw::rtf: break;
    case Kw::ansicpg:
        if (hasParam) {
            m_doc->setAnsiCodePage(param);
            m_ansi = WPCodePage::get(param);
            s.cp = m_ansi;
        }
        break;
    case Kw::deff: m_deff = v; break;
    case Kw::deflang: m_doc->setDefaultLanguage(v); break;
    case Kw::uc: s.uc = qBound(0, v, 16); break;
    case Kw::u: {
        const char16_t ch = char16_t(param < 0 ? param + 65536 : param);
        const int skip = s.uc;
        m_skip = 0;
        if (s.dest == Dest::Picture || s.dest == Dest::ExtraBytes) {
            m_skip = skip;
            break;
        }
        addChar(ch);
        m_skip = skip;
        break;
    }
    case Kw::fonttbl: setDest(Dest::FontTable); m_fontOpen = true; break;
    case Kw::f:
        if (s.dest == Dest::FontTable) {
            m_fontOpen = true;
            m_fontNumber = v;
            s.cp = m_ansi;
        } else if (hasParam) {
            setFont(param);
        }
        break;
    case Kw::fcharset:
        if (s.dest == Dest::FontTable) {
            // The font's name is in the font's own code page.
            m_font.charset = qBound(0, v, 255);
            const int cp = WPCodePage::forCharset(m_font.charset);
            s.cp = cp ? WPCodePage::get(cp) : m_ansi;
        }
        break;
    case Kw::fnil: if (s.dest == Dest::FontTable) m_font.family.clear(); break;
    case Kw::froman: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("roman"); break;
    case Kw::fswiss: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("swiss"); break;
    case Kw::fmodern: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("modern"); break;
    case Kw::fscript: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("script"); break;
    case Kw::fdecor: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("decor"); break;
    case Kw::ftech: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("tech"); break;
    case Kw::fbidi: if (s.dest == Dest::FontTable) m_font.family = QStringLiteral("bidi"); break;
    case Kw::fprq: if (s.dest == Dest::FontTable) m_font.pitch = qBound(0, v, 2); break;
    case Kw::colortbl: setDest(Dest::ColorTable); m_colors.clear(); break;
    case Kw::red: m_red = v; break;
    case Kw::green: m_green = v; break;
    case Kw::blue: m_blue = v; break;
    case Kw::stylesheet: setDest(Dest::StyleSheet); break;
    case Kw::s:
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Paragraph;
        } else {
            s.style = qMax(0, v);
        }
        break;
    case Kw::cs:
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Character;
        } else {
            s.cf.setProperty(CharStyle, v);
            cfChanged();
        }
        break;
    case Kw::ds: case Kw::ts:
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Table;
        }
        break;
    case Kw::sbasedon: if (s.dest == Dest::StyleEntry) m_style.basedOn = v; break;
    case Kw::snext: if (s.dest == Dest::StyleEntry) m_style.next = v; break;
    case Kw::additive: if (s.dest == Dest::StyleEntry) m_style.additive = true; break;
    case Kw::facingp: m_doc->setFacingPages(true); break;

    case Kw::par:
        if (s.dest == Dest::Normal)
            endParagraph(true);
        break;
    case Kw::pard:
        s.pf = QTextBlockFormat();
        s.tabs.clear();
        s.leaders.clear();
        s.sl = 0;
        s.slmult = false;
        s.style = -1;
        s.ls = s.ilvl = s.itap = 0;
        s.borderTarget = BorderTarget::None;
        m_pnActive = false;
        break;
    case Kw::plain:
        s.cf = QTextCharFormat();
        s.cp = m_ansi;
        {
            auto fi = m_fontIndex.constFind(m_deff);
            if (fi != m_fontIndex.constEnd()) {
                const WPFontInfo &font = m_doc->fonts().at(*fi);
                const int cp = font.charset >= 0 ? WPCodePage::forCharset(font.charset) : 0;
                if (cp)
                    s.cp = WPCodePage::get(cp);
            }
        }
        cfChanged();
        break;
    case Kw::ql: s.pf.setAlignment(Qt::AlignLeft); break;
    case Kw::qc: s.pf.setAlignment(Qt::AlignHCenter); break;
    case Kw::qr: s.pf.setAlignment(Qt::AlignRight); break;
    case Kw::qj: s.pf.setAlignment(Qt::AlignJustify); break;
    case Kw::li: s.pf.setLeftMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::ri: s.pf.setRightMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::fi: s.pf.setTextIndent(twipsToPixels(clampTwips(param))); break;
    case Kw::sb: s.pf.setTopMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::sa: s.pf.setBottomMargin(twipsToPixels(clampTwips(param))); break;
    case Kw::sl: case Kw::slmult:
        if (kw == Kw::sl)
            s.sl = clampTwips(param);
        else
            s.slmult = on;
        if (s.sl == 0)
            s.pf.clearProperty(QTextFormat::LineHeight), s.pf.clearProperty(QTextFormat::LineHeightType);
        else if (s.slmult)
            s.pf.setLineHeight(s.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (s.sl < 0)
            s.pf.setLineHeight(twipsToPixels(-s.sl), QTextBlockFormat::FixedHeight);
        else
            s.pf.setLineHeight(twipsToPixels(s.sl), QTextBlockFormat::MinimumHeight);
        break;
    case Kw::keep: s.pf.setNonBreakableLines(on); break;
    case Kw::keepn:
        if (on) s.pf.setProperty(ParaKeepNext, true); else s.pf.clearProperty(ParaKeepNext);
        break;
    case Kw::pagebb:
        s.pf.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        break;
    case Kw::tqr: s.tabKind = 1; break;
    case Kw::tqc: s.tabKind = 2; break;
    case Kw::tqdec: s.tabKind = 3; break;
    case Kw::tldot: s.tabLeader = int(TabLeader::Dots); break;
    case Kw::tlhyph: s.tabLeader = int(TabLeader::Hyphens); break;
    case Kw::tlul: s.tabLeader = int(TabLeader::Underline); break;
    case Kw::tlth: s.tabLeader = int(TabLeader::ThickLine); break;
    case Kw::tleq: s.tabLeader = int(TabLeader::Equals); break;
    case Kw::tx:
        if (s.tabs.size() < 64) {
            QTextOption::Tab tab;
            tab.position = twipsToPixels(clampTwips(param));
            tab.type = s.tabKind == 1 ? QTextOption::RightTab
                     : s.tabKind == 2 ? QTextOption::CenterTab
                     : s.tabKind == 3 ? QTextOption::DelimiterTab : QTextOption::LeftTab;
            if (s.tabKind == 3)
                tab.delimiter = QLatin1Char('.');
            s.tabs.append(tab);
            s.leaders.append(QChar(u'0' + s.tabLeader));
        }
        s.tabKind = 0;
        s.tabLeader = 0;
        break;
    case Kw::brdrt: case Kw::brdrl: case Kw::brdrb: case Kw::brdrr: case Kw::box:
        s.borderTarget = BorderTarget::Para;
        s.borderSide = kw == Kw::brdrt ? BorderTop : kw == Kw::brdrl ? BorderLeft
                     : kw == Kw::brdrb ? BorderBottom : kw == Kw::brdrr ? BorderRight : 4;
        break;
    case Kw::clbrdrt: case Kw::clbrdrl: case Kw::clbrdrb: case Kw::clbrdrr:
        s.borderTarget = BorderTarget::Cell;
        s.borderSide = kw == Kw::clbrdrt ? BorderTop : kw == Kw::clbrdrl ? BorderLeft
                     : kw == Kw::clbrdrb ? BorderBottom : BorderRight;
        break;
    case Kw::brdrs: setBorder(BorderKind, int(BorderStyle::Single)); break;
    case Kw::brdrth: setBorder(BorderKind, int(BorderStyle::Thick)); break;
    case Kw::brdrdb: setBorder(BorderKind, int(BorderStyle::Double)); break;
    case Kw::brdrdot: setBorder(BorderKind, int(BorderStyle::Dotted)); break;
    case Kw::brdrdash: setBorder(BorderKind, int(BorderStyle::Dashed)); break;
    case Kw::brdrhair: setBorder(BorderKind, int(BorderStyle::Hairline)); break;
    case Kw::brdrdashd: setBorder(BorderKind, int(BorderStyle::DotDash)); break;
    case Kw::brdrdashdd: setBorder(BorderKind, int(BorderStyle::DotDotDash)); break;
    case Kw::brdrtriple: setBorder(BorderKind, int(BorderStyle::Triple)); break;
    case Kw::brdrwavy: setBorder(BorderKind, int(BorderStyle::Wavy)); break;
    case Kw::brdrinset: setBorder(BorderKind, int(BorderStyle::Inset)); break;
    case Kw::brdroutset: setBorder(BorderKind, int(BorderStyle::Outset)); break;
    case Kw::brdremboss: setBorder(BorderKind, int(BorderStyle::Emboss)); break;
    case Kw::brdrengrave: setBorder(BorderKind, int(BorderStyle::Engrave)); break;
    case Kw::brdrnone: setBorder(BorderKind, int(BorderStyle::None)); break;
    case Kw::brdrw: setBorder(BorderWidthTwips, qBound(0, v, 255)); break;
    case Kw::brsp: setBorder(BorderSpaceTwips, qBound(0, v, 31680)); break;
    case Kw::brdrcf: setBorder(BorderColor, color(v).isValid() ? int(color(v).rgb() & 0xFFFFFF) : -1); break;
    case Kw::cbpat:
        if (color(v).isValid()) s.pf.setBackground(color(v)); else s.pf.clearBackground();
        break;
    case Kw::shading: s.pf.setProperty(ParaShadingPercent, qBound(0, v, 10000)); break;
    case Kw::intbl: if (s.itap < 1) s.itap = 1; break;
    case Kw::itap: s.itap = qBound(0, v, 1 << 16); break;
    case Kw::ls: s.ls = qMax(0, v); break;
    case Kw::ilvl: s.ilvl = qBound(0, v, 8); break;

    // character formats
    case Kw::b:
        if (on) s.cf.setFontWeight(QFont::Bold); else s.cf.clearProperty(QTextFormat::FontWeight);
        cfChanged();
        break;
    case Kw::i:
        if (on) s.cf.setFontItalic(true); else s.cf.clearProperty(QTextFormat::FontItalic);
        cfChanged();
        break;
    case Kw::ul: case Kw::uld: case Kw::uldash: case Kw::uldashd: case Kw::uldashdd:
    case Kw::uldb: case Kw::ulw: case Kw::ulwave: case Kw::ulth: case Kw::ululdbwave: {
        if (!on) {
            s.cf.clearProperty(QTextFormat::TextUnderlineStyle);
            s.cf.clearProperty(QTextFormat::FontUnderline);
            s.cf.clearProperty(CharUnderlineKind);
            cfChanged();
            break;
        }
        UnderlineKind k = UnderlineKind::Single;
        QTextCharFormat::UnderlineStyle qs = QTextCharFormat::SingleUnderline;
        switch (kw) {
        case Kw::uld: k = UnderlineKind::Dotted; qs = QTextCharFormat::DotLine; break;
        case Kw::uldash: k = UnderlineKind::Dash; qs = QTextCharFormat::DashUnderline; break;
        case Kw::uldashd: k = UnderlineKind::DashDot; qs = QTextCharFormat::DashDotLine; break;
        case Kw::uldashdd: k = UnderlineKind::DashDotDot; qs = QTextCharFormat::DashDotDotLine; break;
        case Kw::uldb: k = UnderlineKind::Double; break;
        case Kw::ulw: k = UnderlineKind::Words; break;
        case Kw::ulwave: k = UnderlineKind::Wave; qs = QTextCharFormat::WaveUnderline; break;
        case Kw::ulth: k = UnderlineKind::Thick; break;
        case Kw::ululdbwave: k = UnderlineKind::DoubleWave; qs = QTextCharFormat::WaveUnderline; break;
        default: break;
        }
        s.cf.setUnderlineStyle(qs);
        if (k == UnderlineKind::Single)
            s.cf.clearProperty(CharUnderlineKind);
        else
            s.cf.setProperty(CharUnderlineKind, int(k));
        cfChanged();
        break;
    }
    case Kw::ulnone:
        s.cf.clearProperty(QTextFormat::TextUnderlineStyle);
        s.cf.clearProperty(QTextFormat::FontUnderline);
        s.cf.clearProperty(CharUnderlineKind);
        cfChanged();
        break;
    case Kw::strike:
        if (on) s.cf.setFontStrikeOut(true); else s.cf.clearProperty(QTextFormat::FontStrikeOut);
        cfChanged();
        break;
    case Kw::striked:
        if (on) {
            s.cf.setFontStrikeOut(true);
            s.cf.setProperty(CharDoubleStrike, true);
        } else {
            s.cf.clearProperty(QTextFormat::FontStrikeOut);
            s.cf.clearProperty(CharDoubleStrike);
        }
        cfChanged();
        break;
    case Kw::sub: s.cf.setVerticalAlignment(QTextCharFormat::AlignSubScript); cfChanged(); break;
    case Kw::super: s.cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript); cfChanged(); break;
    case Kw::nosupersub: s.cf.clearProperty(QTextFormat::TextVerticalAlignment); cfChanged(); break;
    case Kw::up: case Kw::dn: {
        const int off = qBound(-3276, hasParam ? param : 6, 3276) * (kw == Kw::dn ? -1 : 1);
        if (off) s.cf.setProperty(CharBaselineOffset, off); else s.cf.clearProperty(CharBaselineOffset);
        cfChanged();
        break;
    }
    case Kw::fs:
        if (hasParam && param > 0)
            s.cf.setFontPointSize(qBound(1, param, 3276) / 2.0);
        else
            s.cf.clearProperty(QTextFormat::FontPointSize);
        cfChanged();
        break;
    case Kw::cf:
        if (color(v).isValid() && hasParam) s.cf.setForeground(color(v)); else s.cf.clearForeground();
        cfChanged();
        break;
    case Kw::highlight: case Kw::cb:
        if (hasParam && color(param).isValid()) {
            s.cf.setBackground(color(param));
            s.cf.setProperty(CharHighlight, true);
        } else {
            s.cf.clearBackground();
            s.cf.clearProperty(CharHighlight);
        }
        cfChanged();
        break;
    case Kw::chcbpat:
        if (color(v).isValid() && hasParam) {
            s.cf.setProperty(CharShadingColor, color(v));
            if (!s.cf.hasProperty(CharHighlight))
                s.cf.setBackground(color(v));
        } else {
            s.cf.clearProperty(CharShadingColor);
        }
        cfChanged();
        break;
    case Kw::chshdng: s.cf.setProperty(CharShadingPercent, qBound(0, v, 10000)); cfChanged(); break;
    case Kw::v:
        if (on) s.cf.setProperty(CharHidden, true); else s.cf.clearProperty(CharHidden);
        cfChanged();
        break;
    case Kw::protect:
        if (on) s.cf.setProperty(CharProtected, true); else s.cf.clearProperty(CharProtected);
        cfChanged();
        break;
    case Kw::caps: case Kw::scaps: case Kw::qnlcaps:
        if (on)
            s.cf.setFontCapitalization(kw == Kw::caps ? QFont::AllUppercase
                                       : kw == Kw::scaps ? QFont::SmallCaps : QFont::AllLowercase);
        else
            s.cf.clearProperty(QTextFormat::FontCapitalization);
        cfChanged();
        break;

    // special characters
    case Kw::tab: addSpecial(u'\t'); break;
    case Kw::line: addSpecial(0x2028); break;
    case Kw::emdash: addSpecial(0x2014); break;
    case Kw::endash: addSpecial(0x2013); break;
    case Kw::bullet: addSpecial(0x2022); break;
    case Kw::lquote: addSpecial(0x2018); break;
    case Kw::rquote: addSpecial(0x2019); break;
    case Kw::ldblquote: addSpecial(0x201C); break;
    case Kw::rdblquote: addSpecial(0x201D); break;
    case Kw::emspace: addSpecial(0x2003); break;
    case Kw::enspace: addSpecial(0x2002); break;
    case Kw::qmspace: addSpecial(0x2005); break;
    case Kw::zwj: addSpecial(0x200D); break;
    case Kw::zwnj: addSpecial(0x200C); break;
    case Kw::page: if (s.dest == Dest::Normal) pageBreak(false); break;
    case Kw::column: if (s.dest == Dest::Normal) pageBreak(true); break;
    case Kw::sect: if (s.dest == Dest::Normal) sectionBreak(); break;
    case Kw::sectd: {
        const int id = m_section.id;
        m_pgnContinue = false;
        m_section = WPSection();
        m_section.id = id;
        m_section.page = m_doc->pageSetup();
        break;
    }

    // page and section
    case Kw::paperw: m_doc->pageSetup().pageWidth = qBound(1, v, 169920); m_section.page.pageWidth = m_doc->pageSetup().pageWidth; break;
    case Kw::paperh: m_doc->pageSetup().pageHeight = qBound(1, v, 169920); m_section.page.pageHeight = m_doc->pageSetup().pageHeight; break;
    case Kw::margl: m_doc->pageSetup().marginLeft = clampTwips(v); m_section.page.marginLeft = clampTwips(v); break;
    case Kw::margr: m_doc->pageSetup().marginRight = clampTwips(v); m_section.page.marginRight = clampTwips(v); break;
    case Kw::margt: m_doc->pageSetup().marginTop = clampTwips(v); m_section.page.marginTop = clampTwips(v); break;
    case Kw::margb: m_doc->pageSetup().marginBottom = clampTwips(v); m_section.page.marginBottom = clampTwips(v); break;
    case Kw::landscape: m_doc->pageSetup().landscape = true; m_section.page.landscape = true; break;
    case Kw::titlepg: m_section.titlePage = true; break;
    case Kw::headery: m_section.page.headerY = clampTwips(v); break;
    case Kw::footery: m_section.page.footerY = clampTwips(v); break;
    case Kw::pgwsxn: m_section.page.pageWidth = qBound(1, v, 169920); break;
    case Kw::pghsxn: m_section.page.pageHeight = qBound(1, v, 169920); break;
    case Kw::marglsxn: m_section.page.marginLeft = clampTwips(v); break;
    case Kw::margrsxn: m_section.page.marginRight = clampTwips(v); break;
    case Kw::margtsxn: m_section.page.marginTop = clampTwips(v); break;
    case Kw::margbsxn: m_section.page.marginBottom = clampTwips(v); break;
    case Kw::lndscpsxn: m_section.page.landscape = on; break;
    case Kw::cols: m_section.page.columns = qBound(1, v, 99); break;
    case Kw::colsx: m_section.page.columnSpace = clampTwips(v); break;
    case Kw::sbknone: m_section.breakKind = SectionBreak::Continuous; break;
    case Kw::sbkcol: m_section.breakKind = SectionBreak::NewColumn; break;
    case Kw::sbkpage: m_section.breakKind = SectionBreak::NewPage; break;
    case Kw::sbkeven: m_section.breakKind = SectionBreak::EvenPage; break;
    case Kw::sbkodd: m_section.breakKind = SectionBreak::OddPage; break;
    case Kw::pgnstarts: m_section.pageNumberStart = qBound(0, v, 1 << 20); break;
    case Kw::pgnrestart:
        m_pgnContinue = false;
        if (m_section.pageNumberStart < 0)
            m_section.pageNumberStart = 1;
        break;
    case Kw::pgncont: m_pgnContinue = true; break;
    case Kw::pgndec: m_section.pageNumberFormat = NumberFormat::Decimal; break;
    case Kw::pgnucrm: m_section.pageNumberFormat = NumberFormat::UpperRoman; break;
    case Kw::pgnlcrm: m_section.pageNumberFormat = NumberFormat::LowerRoman; break;
    case Kw::pgnucltr: m_section.pageNumberFormat = NumberFormat::UpperLetter; break;
    case Kw::pgnlcltr: m_section.pageNumberFormat = NumberFormat::LowerLetter; break;
    case Kw::pgnx: m_section.pageNumberX = clampTwips(v); break;
    case Kw::pgny: m_section.pageNumberY = clampTwips(v); break;
    case Kw::linemod: m_section.lineNumberStep = qBound(0, v, 32767); break;
    case Kw::linex: m_section.lineNumberDistance = qBound(0, v, 31680); break;
    case Kw::linestarts: m_section.lineNumberStart = qBound(0, v, 1 << 20); break;
    case Kw::linerestart: m_section.lineNumberRestart = LineNumberRestart::EachSection; break;
    case Kw::lineppage: m_section.lineNumberRestart = LineNumberRestart::EachPage; break;
    case Kw::linecont: m_section.lineNumberRestart = LineNumberRestart::Continuous; break;
    case Kw::vertalt: m_section.verticalAlign = SectionVerticalAlign::Top; break;
    case Kw::vertalc: m_section.verticalAlign = SectionVerticalAlign::Center; break;
    case Kw::vertalj: m_section.verticalAlign = SectionVerticalAlign::Justify; break;
    case Kw::vertalb: m_section.verticalAlign = SectionVerticalAlign::Bottom; break;
    case Kw::gutter: m_doc->pageSetup().gutter = m_section.page.gutter = qBound(0, v, 169920); break;
    case Kw::guttersxn: m_section.page.gutter = qBound(0, v, 169920); break;
    case Kw::margmirror: m_doc->pageSetup().mirrorMargins = m_section.page.mirrorMargins = on; break;
    case Kw::margmirsxn: m_section.page.mirrorMargins = on; break;
    case Kw::gutterprl: m_doc->pageSetup().gutterAtTop = m_section.page.gutterAtTop = on; break;
    case Kw::header: case Kw::headerl: case Kw::headerr: case Kw::headerf:
    case Kw::footer: case Kw::footerl: case Kw::footerr: case Kw::footerf: {
        if (s.sink != 0 || m_sinks.size() > 1024) {
            setDest(Dest::Skip);
            break;
        }
        const bool isHeader = kw == Kw::header || kw == Kw::headerl || kw == Kw::headerr || kw == Kw::headerf;
        const WPHeaderFooter::Range range =
            (kw == Kw::headerl || kw == Kw::footerl) ? WPHeaderFooter::Left
            : (kw == Kw::headerr || kw == Kw::footerr) ? WPHeaderFooter::Right
            : (kw == Kw::headerf || kw == Kw::footerf) ? WPHeaderFooter::First : WPHeaderFooter::All;
        QTextDocument *text = m_doc->headerFooter(isHeader ? WPHeaderFooter::Header : WPHeaderFooter::Footer,
                                                  range, m_sectionId, true);
        // A second header of the same kind replaces the first, with its fields and marks.
        text->clear();
        m_doc->fields().removeIf([text](const WPField &f) { return f.result.document() == text; });
        m_doc->bookmarks().removeIf([text](const WPBookmark &b) { return b.range.document() == text; });
        for (auto it = m_bookmarkStarts.begin(); it != m_bookmarkStarts.end();)
            it = m_sinks.value(it->first).doc == text ? m_bookmarkStarts.erase(it) : std::next(it);
        for (Sink &old : m_sinks)
            if (old.doc == text) {
                old.tables.clear();
                old.lists.clear();
                old.doc = nullptr;
            }
        Sink hs;
        hs.doc = text;
        hs.cur = QTextCursor(text);
        hs.cur.beginEditBlock();
        m_sinks.append(hs);
        s.sink = int(m_sinks.size()) - 1;
        s.headerOwner = true;
        s.style = -1;
        s.itap = 0;
        s.ls = 0;
        break;
    }

    // fields and bookmarks
    case Kw::field: {
        if (s.dest == Dest::FieldInst && !m_fields.isEmpty()) {
            // A field inside the instruction becomes part of the instruction's code.
            OpenField &outer = m_fields.last();
            if (outer.nested.size() < 16 && outer.inst.size() < 4096) {
                outer.inst.append(QChar(FieldBeginMark));
                outer.nested.append({int(m_states.size()), false});
            }
            break;
        }
        if (s.dest != Dest::Normal || m_fields.size() >= 64)
            break;
        OpenField f;
        f.depth = int(m_states.size());
        f.sink = s.sink;
        m_fields.append(f);
        break;
    }
    case Kw::fldinst: if (!m_fields.isEmpty()) setDest(Dest::FieldInst); else setDest(Dest::Skip); break;
    case Kw::fldrslt:
        if (!m_fields.isEmpty() && s.dest == Dest::FieldInst && !m_fields.last().nested.isEmpty()
            && !m_fields.last().nested.last().separated) {
            m_fields.last().inst.append(QChar(FieldSeparatorMark));
            m_fields.last().nested.last().separated = true;
        }
        if (!m_fields.isEmpty() && s.dest == Dest::Normal) {
            m_fields.last().resultStart = position();
            s.inFieldResult = true;
        }
        break;
    case Kw::formfield: setDest(Dest::FormField); break;
    case Kw::ffname: m_name.clear(); setDest(Dest::FormFieldName); break;
    case Kw::bkmkstart: m_name.clear(); setDest(Dest::BookmarkStart); break;
    case Kw::bkmkend: m_name.clear(); setDest(Dest::BookmarkEnd); break;

    // pictures and shapes
    case Kw::pict:
        if (s.dest != Dest::Normal && s.dest != Dest::ShapeValue) {
            setDest(Dest::Skip);
            break;
        }
        m_pict = PendingPicture();
        if (s.dest == Dest::ShapeValue) {
            m_shape.svHeldPicture = true;
            s.dest = Dest::Normal;
        }
        setDest(Dest::Picture);
        break;
    case Kw::shppict: break;
    case Kw::nonshppict: setDest(Dest::Skip); break;
    case Kw::pngblip: m_pict.pic.kind = PictureKind::Png; break;
    case Kw::jpegblip: m_pict.pic.kind = PictureKind::Jpeg; break;
    case Kw::wmetafile: m_pict.pic.kind = PictureKind::Wmf; m_pict.pic.metafileMapMode = qBound(0, v, 8); break;
    case Kw::emfblip: m_pict.pic.kind = PictureKind::Emf; break;
    case Kw::dibitmap: m_pict.pic.kind = PictureKind::Dib; break;
    case Kw::wbitmap: m_pict.pic.kind = PictureKind::Bitmap; break;
    case Kw::wbmwidthbytes: m_pict.pic.bitmapWidthBytes = qBound(0, v, 1 << 20); break;
    case Kw::picw: m_pict.pic.sourceWidth = qBound(0, v, 1 << 20); break;
    case Kw::pich: m_pict.pic.sourceHeight = qBound(0, v, 1 << 20); break;
    case Kw::picwgoal: m_pict.pic.goalWidthTwips = qBound(0, v, 169920); break;
    case Kw::pichgoal: m_pict.pic.goalHeightTwips = qBound(0, v, 169920); break;
    case Kw::picscalex: m_pict.pic.scaleX = qBound(1, v, 10000); break;
    case Kw::picscaley: m_pict.pic.scaleY = qBound(1, v, 10000); break;
    case Kw::piccropl: m_pict.pic.cropLeftTwips = clampTwips(v); break;
    case Kw::piccropt: m_pict.pic.cropTopTwips = clampTwips(v); break;
    case Kw::piccropr: m_pict.pic.cropRightTwips = clampTwips(v); break;
    case Kw::piccropb: m_pict.pic.cropBottomTwips = clampTwips(v); break;
    case Kw::bin: break; // handled by the lexer
    case Kw::shp:
        if (s.dest == Dest::Normal) {
            m_shape = ShapeDef();
            m_shape.active = true;
            s.shapeOwner = true;
        }
        break;
    case Kw::shpinst: setDest(Dest::ShapeInst); break;
    case Kw::shprslt: setDest(Dest::Skip); break;
    case Kw::shpleft: m_shape.left = clampTwips(v); break;
    case Kw::shptop: m_shape.top = clampTwips(v); break;
    case Kw::shpright: m_shape.right = clampTwips(v); break;
    case Kw::shpbottom: m_shape.bottom = clampTwips(v); break;
    case Kw::shpbxpage: m_shape.bxPage = true; m_shape.info.horizontal = WPShapeInfo::Page; break;
    case Kw::shpbxcolumn: case Kw::shpbxmargin:
        m_shape.bxPage = false;
        m_shape.info.horizontal = kw == Kw::shpbxmargin ? WPShapeInfo::Margin : WPShapeInfo::ColumnOrParagraph;
        break;
    case Kw::shpbypage: case Kw::shpbymargin:
        m_shape.byPage = true;
        m_shape.byPara = false;
        m_shape.info.vertical = kw == Kw::shpbymargin ? WPShapeInfo::Margin : WPShapeInfo::Page;
        break;
    case Kw::shpbypara:
        m_shape.byPara = true;
        m_shape.byPage = false;
        m_shape.info.vertical = WPShapeInfo::ColumnOrParagraph;
        break;
    case Kw::shpbxignore: m_shape.info.ignoreHorizontal = on; break;
    case Kw::shpbyignore: m_shape.info.ignoreVertical = on; break;
    case Kw::shpwr: m_shape.wr = m_shape.info.wrapKind = qBound(0, v, 5); break;
    case Kw::shpwrk: m_shape.wrk = m_shape.info.wrapSide = qBound(0, v, 3); break;
    case Kw::shpz: m_shape.info.z = qBound(0, v, 1 << 30); break;
    case Kw::shplid: m_shape.info.id = qBound(0, v, 1 << 30); break;
    case Kw::shpfhdr: m_shape.info.inHeader = on ? 1 : 0; break;
    case Kw::shplockanchor: m_shape.info.lockAnchor = on; break;
    case Kw::shpfblwtxt: m_shape.below = on; break;
    case Kw::sp: break;
    case Kw::sn: m_shape.sn.clear(); setDest(Dest::ShapeName); break;
    case Kw::sv: m_shape.sv.clear(); m_shape.svHeldPicture = false; setDest(Dest::ShapeValue); break;

    // tables
    case Kw::trowd: {
        curDef() = RowDef();
        break;
    }
    case Kw::cellx:
        if (curDef().cells.size() < 1024) {
            CellDef c = curDef().pending;
            c.right = clampTwips(param);
            c.padding.apply(c.format, CellPaddingTwips);
            curDef().cells.append(c);
        }
        curDef().pending = CellDef();
        s.borderTarget = BorderTarget::None;
        break;
    case Kw::trleft: curDef().left = clampTwips(v); break;
    case Kw::trgaph: curDef().gap = qBound(0, v, 31680); break;
    case Kw::trrh: curDef().height = clampTwips(v); break;
    case Kw::trqc: curDef().align = Qt::AlignHCenter; break;
    case Kw::trqr: curDef().align = Qt::AlignRight; break;
    case Kw::trql: curDef().align = Qt::AlignLeft; break;
    case Kw::clmgf: curDef().pending.hmergeFirst = true; curDef().pending.hmerge = true; break;
    case Kw::clmrg: curDef().pending.hmerge = true; break;
    case Kw::clvmgf: curDef().pending.vmergeFirst = true; curDef().pending.vmerge = true; break;
    case Kw::clvmrg: curDef().pending.vmerge = true; break;
    case Kw::clcbpat:
        if (color(v).isValid()) curDef().pending.format.setBackground(color(v));
        break;
    case Kw::clshdng: curDef().pending.format.setProperty(CellShadingPercent, qBound(0, v, 10000)); break;
    case Kw::clvertalt: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignTop); break;
    case Kw::clvertalc: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
    case Kw::clvertalb: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
    case Kw::clwWidth: curDef().pending.width = qBound(0, v, 1 << 20); break;
    case Kw::clftsWidth: curDef().pending.widthUnit = qBound(0, v, 3); break;
    case Kw::trbrdrt: case Kw::trbrdrl: case Kw::trbrdrb: case Kw::trbrdrr: case Kw::trbrdrh: case Kw::trbrdrv:
        s.borderTarget = BorderTarget::Row;
        s.borderSide = kw == Kw::trbrdrt ? BorderTop : kw == Kw::trbrdrl ? BorderLeft
                     : kw == Kw::trbrdrb ? BorderBottom : kw == Kw::trbrdrr ? BorderRight
                     : kw == Kw::trbrdrh ? BorderInsideH : BorderInsideV;
        break;
    case Kw::trhdr: curDef().header = on; break;
    case Kw::trkeep: curDef().flags = on ? curDef().flags | RowKeepTogether : curDef().flags & ~RowKeepTogether; break;
    case Kw::trkeepfollow: curDef().flags = on ? curDef().flags | RowKeepWithNext : curDef().flags & ~RowKeepWithNext; break;
    case Kw::trpaddl: curDef().padding.value[BorderLeft] = qBound(0, v, 31680); break;
    case Kw::trpaddt: curDef().padding.value[BorderTop] = qBound(0, v, 31680); break;
    case Kw::trpaddb: curDef().padding.value[BorderBottom] = qBound(0, v, 31680); break;
    case Kw::trpaddr: curDef().padding.value[BorderRight] = qBound(0, v, 31680); break;
    case Kw::trpaddfl: curDef().padding.unit[BorderLeft] = v; break;
    case Kw::trpaddft: curDef().padding.unit[BorderTop] = v; break;
    case Kw::trpaddfb: curDef().padding.unit[BorderBottom] = v; break;
    case Kw::trpaddfr: curDef().padding.unit[BorderRight] = v; break;
    // Other writers take a cell's \clpadl for its top padding and \clpadt for its left.
    case Kw::clpadl: curDef().pending.padding.value[BorderTop] = qBound(0, v, 31680); break;
    case Kw::clpadt: curDef().pending.padding.value[BorderLeft] = qBound(0, v, 31680); break;
    case Kw::clpadb: curDef().pending.padding.value[BorderBottom] = qBound(0, v, 31680); break;
    case Kw::clpadr: curDef().pending.padding.value[BorderRight] = qBound(0, v, 31680); break;
    case Kw::clpadfl: curDef().pending.padding.unit[BorderTop] = v; break;
    case Kw::clpadft: curDef().pending.padding.unit[BorderLeft] = v; break;
    case Kw::clpadfb: curDef().pending.padding.unit[BorderBottom] = v; break;
    case Kw::clpadfr: curDef().pending.padding.unit[BorderRight] = v; break;
    case Kw::cell: cellEnd(false); break;
    case Kw::nestcell: cellEnd(true); break;
    case Kw::row: rowEnd(false); break;
    case Kw::nestrow: rowEnd(true); break;
    case Kw::nesttableprops: s.nestProps = true; break;
    case Kw::qnnestrowd: // a nested row's definition given ahead of its cells
        s.nestProps = true;
        m_nestDefAhead = true;
        setDest(Dest::RowDef);
        break;
    case Kw::nonesttables: setDest(Dest::Skip); break;

    // lists
    case Kw::listtable: setDest(Dest::ListTable); break;
    case Kw::list:
        if (s.dest == Dest::ListTable) {
            m_list = ListDef();
            setDest(Dest::List);
        }
        break;
    case Kw::listid:
        if (s.dest == Dest::List) m_list.id = v;
        else if (s.dest == Dest::ListOverride) m_overrideId = v;
        break;
    case Kw::listlevel:
        if (s.dest == Dest::List || s.dest == Dest::LfoLevel) {
            m_level = ListLevelDef();
            m_levelInLfo = s.dest == Dest::LfoLevel;
            setDest(Dest::ListLevel);
        }
        break;
    case Kw::levelstartat:
        if (s.dest == Dest::LfoLevel && m_lfoCount > 0 && m_lfoCount <= 9)
            m_override.levels[m_lfoCount - 1].startAt = qBound(-32768, v, 32767);
        break;
    case Kw::levelnfc: case Kw::leveltext: break;
    case Kw::lfolevel:
        if (s.dest == Dest::ListOverride) {
            ++m_lfoCount;
            setDest(Dest::LfoLevel);
        }
        break;
    case Kw::listoverridestartat:
        if (s.dest == Dest::LfoLevel && m_lfoCount > 0 && m_lfoCount <= 9)
            m_override.levels[m_lfoCount - 1].start = true;
        break;
    case Kw::listoverrideformat: break; // the level that follows replaces the list's
    case Kw::listoverridetable: setDest(Dest::ListOverrideTable); break;
    case Kw::listoverride:
        if (s.dest == Dest::ListOverrideTable) {
            m_overrideId = 0;
            m_overrideLs = 0;
            m_override = OverrideDef();
            m_lfoCount = 0;
            setDest(Dest::ListOverride);
        }
        break;

    // paragraph numbering of the older kind: a list of its own per kind and level
    case Kw::pn:
        m_pnActive = true;
        m_pnNfc = 0;
        m_pnStart = 1;
        m_pnLevel = 0;
        setDest(Dest::PnDef);
        break;
    case Kw::pnlvlblt: m_pnNfc = int(NumberFormat::Bullet); break;
    case Kw::pnlvlbody: case Kw::pnlvlcont: break;
    case Kw::pnlvl: m_pnLevel = qBound(0, v - 1, 8); break;
    case Kw::pndec: m_pnNfc = 0; break;
    case Kw::pnucltr: m_pnNfc = int(NumberFormat::UpperLetter); break;
    case Kw::pnlcltr: m_pnNfc = int(NumberFormat::LowerLetter); break;
    case Kw::pnucrm: m_pnNfc = int(NumberFormat::UpperRoman); break;
    case Kw::pnlcrm: m_pnNfc = int(NumberFormat::LowerRoman); break;
    case Kw::pnstart: m_pnStart = qBound(0, v, 32767); break;

    // RTF variables
    case Kw::qnxdata:
        m_extra = WPExtraDataItem();
        m_extraBytes.clear();
        m_extraNibble = -1;
        setDest(Dest::ExtraData);
        break;
    case Kw::qnxname: if (s.dest == Dest::ExtraData) setDest(Dest::ExtraName); else setDest(Dest::Skip); break;
    case Kw::qnxtext: if (s.dest == Dest::ExtraData) setDest(Dest::ExtraText); else setDest(Dest::Skip); break;
    case Kw::qnxbytes: if (s.dest == Dest::ExtraData) setDest(Dest::ExtraBytes); else setDest(Dest::Skip); break;
    case Kw::qnxmode: m_extra.Mode = v == 1 ? wpxData : wpxText; break;
    case Kw::qnxsubtype: m_extra.SubType = v; break;
    case Kw::qnxopt: m_extra.Options = TWPRTFExtraDataOptions(v & 0x1F); break;
    default:
        break;
    }
    if (kw == Kw::ls && s.dest == Dest::ListOverride)
        m_overrideLs = v;
}

} // namespace

bool WPRtfReader::read(const QByteArray &data, WPDocument *document)
{
    if (!document)
        return false;
    try {
        Parser parser(data, document, limits);
        return parser.run();
    } catch (const std::bad_alloc &) {
        // Out of memory: no half-built document is handed on.
        document->clear();
        return false;
    }
}

bool WPRtfReader::read(QIODevice *device, WPDocument *document)
{
    if (!device || !document)
        return false;
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return false;
    return read(device->readAll(), document);
}

} // namespace wp
