// The control words the RTF reader knows, each listed once with its kind and the topic of
// the document it belongs to. The reader dispatches on the kind first (symbols are
// characters, skipped destinations are dropped, toggles and values get their parameter
// read), then hands the word to the part of the reader that builds its topic.
#pragma once

#include <QtGlobal>

#include <string_view>

namespace wp {

enum class WPRtfKind : quint8
{
    Flag,        // acts alone; a parameter means nothing
    Toggle,      // on without a parameter or with one other than 0, off with 0
    Value,       // takes its parameter (1 when it has none)
    Destination, // starts a group of its own kind of content
    Symbol,      // stands for one character
    Skip,        // a destination whose content is not part of the document
};

enum class WPRtfTopic : quint8
{
    None,
    Document,  // code pages, Unicode
    Header,    // font, colour and style tables, the document information
    List,      // list table, override table, older paragraph numbering
    Paragraph, // paragraph formats, breaks
    Border,    // border lines of paragraphs, cells and rows
    Character, // character formats
    Row,       // row and cell definitions
    Table,     // cell and row ends, nesting
    Section,   // sections, page setup, headers and footers
    Field,     // fields, form fields, bookmarks
    Picture,   // pictures
    Shape,     // shapes
    Extra,     // the document's variables
    Kept,      // groups kept as they came: footnotes, comments
    KeptWord,  // document words kept as they came: footnote and endnote numbering
    Frame,     // words of a positioned frame, kept with the paragraph as they came
};

// X(word, kind, topic, character); the character is that of a symbol, else 0.
// clang-format off
#define WP_RTF_KEYWORDS(X)                                                                        \
    /* document */                                                                                \
    X(rtf, Value, Document, 0) X(ansicpg, Value, Document, 0) X(deff, Value, Document, 0)        \
    X(deflang, Value, Document, 0) X(uc, Value, Document, 0) X(u, Value, Document, 0)            \
    X(mac, Flag, Document, 0) X(pc, Flag, Document, 0) X(pca, Flag, Document, 0)                  \
    /* default fonts by script: complex-script text, and the style sheet's by kind */            \
    X(adeff, Value, Document, 0) X(stshfdbch, Value, Document, 0)                                 \
    X(stshfloch, Value, Document, 0) X(stshfhich, Value, Document, 0)                             \
    X(stshfbi, Value, Document, 0)                                                                \
    /* text with a Unicode alternative: both parts are text, as other readers show them */       \
    X(upr, Flag, None, 0) X(ud, Flag, None, 0)                                                    \
    /* font, colour and style tables */                                                           \
    X(fonttbl, Destination, Header, 0) X(f, Value, Header, 0) X(fcharset, Value, Header, 0)      \
    X(fnil, Flag, Header, 0) X(froman, Flag, Header, 0) X(fswiss, Flag, Header, 0)               \
    X(fmodern, Flag, Header, 0) X(fscript, Flag, Header, 0) X(fdecor, Flag, Header, 0)           \
    X(ftech, Flag, Header, 0) X(fbidi, Flag, Header, 0) X(fprq, Value, Header, 0)                \
    X(colortbl, Destination, Header, 0) X(red, Value, Header, 0) X(green, Value, Header, 0)      \
    X(blue, Value, Header, 0) X(stylesheet, Destination, Header, 0) X(s, Value, Header, 0)       \
    X(cs, Value, Header, 0) X(ds, Value, Header, 0) X(ts, Value, Header, 0)                      \
    X(sbasedon, Value, Header, 0) X(snext, Value, Header, 0) X(additive, Flag, Header, 0)        \
    X(info, Destination, Header, 0) X(title, Destination, Header, 0)                              \
    X(subject, Destination, Header, 0) X(author, Destination, Header, 0)                          \
    X(keywords, Destination, Header, 0) X(doccomm, Destination, Header, 0)                        \
    /* paragraph */                                                                               \
    X(par, Flag, Paragraph, 0) X(pard, Flag, Paragraph, 0) X(ql, Flag, Paragraph, 0)             \
    X(qc, Flag, Paragraph, 0) X(qr, Flag, Paragraph, 0) X(qj, Flag, Paragraph, 0)                \
    X(li, Value, Paragraph, 0) X(ri, Value, Paragraph, 0) X(fi, Value, Paragraph, 0)             \
    X(sb, Value, Paragraph, 0) X(sa, Value, Paragraph, 0) X(sl, Value, Paragraph, 0)             \
    X(slmult, Toggle, Paragraph, 0) X(keep, Toggle, Paragraph, 0) X(keepn, Toggle, Paragraph, 0) \
    X(pagebb, Toggle, Paragraph, 0) X(tx, Value, Paragraph, 0) X(tqr, Flag, Paragraph, 0)        \
    X(tqc, Flag, Paragraph, 0) X(tqdec, Flag, Paragraph, 0) X(tldot, Flag, Paragraph, 0)         \
    X(tlhyph, Flag, Paragraph, 0) X(tlul, Flag, Paragraph, 0) X(tlth, Flag, Paragraph, 0)        \
    X(tleq, Flag, Paragraph, 0) X(brdrt, Flag, Paragraph, 0) X(brdrb, Flag, Paragraph, 0)        \
    X(brdrl, Flag, Paragraph, 0) X(brdrr, Flag, Paragraph, 0) X(box, Flag, Paragraph, 0)         \
    X(cbpat, Value, Paragraph, 0) X(shading, Value, Paragraph, 0) X(intbl, Flag, Paragraph, 0)   \
    X(itap, Value, Paragraph, 0) X(ls, Value, Paragraph, 0) X(ilvl, Value, Paragraph, 0)         \
    X(page, Flag, Paragraph, 0) X(column, Flag, Paragraph, 0)                                     \
    /* border lines */                                                                            \
    X(brdrs, Flag, Border, 0) X(brdrth, Flag, Border, 0) X(brdrdb, Flag, Border, 0)              \
    X(brdrdot, Flag, Border, 0) X(brdrdash, Flag, Border, 0) X(brdrhair, Flag, Border, 0)        \
    X(brdrdashd, Flag, Border, 0) X(brdrdashdd, Flag, Border, 0) X(brdrtriple, Flag, Border, 0)  \
    X(brdrwavy, Flag, Border, 0) X(brdrinset, Flag, Border, 0) X(brdroutset, Flag, Border, 0)    \
    X(brdremboss, Flag, Border, 0) X(brdrengrave, Flag, Border, 0) X(brdrnone, Flag, Border, 0)  \
    X(brdrw, Value, Border, 0) X(brsp, Value, Border, 0) X(brdrcf, Value, Border, 0)             \
    /* character */                                                                               \
    X(plain, Flag, Character, 0) X(b, Toggle, Character, 0) X(i, Toggle, Character, 0)           \
    /* fonts by script: \af after \loch, \hich or \dbch is that kind's, else the complex */    \
    X(rtlch, Flag, Character, 0) X(ltrch, Flag, Character, 0) X(loch, Flag, Character, 0)       \
    X(hich, Flag, Character, 0) X(dbch, Flag, Character, 0) X(af, Value, Character, 0)          \
    X(afs, Value, Character, 0)                                                                   \
    X(ul, Toggle, Character, 0) X(ulnone, Flag, Character, 0) X(uld, Toggle, Character, 0)       \
    X(uldash, Toggle, Character, 0) X(uldashd, Toggle, Character, 0)                              \
    X(uldashdd, Toggle, Character, 0) X(uldb, Toggle, Character, 0) X(ulw, Toggle, Character, 0) \
    X(ulwave, Toggle, Character, 0) X(ulth, Toggle, Character, 0)                                 \
    X(ululdbwave, Toggle, Character, 0) X(strike, Toggle, Character, 0)                           \
    X(ulhwave, Toggle, Character, 0) X(ulldash, Toggle, Character, 0) X(ulthd, Toggle, Character, 0) \
    X(ulthdash, Toggle, Character, 0) X(ulthdashd, Toggle, Character, 0)                          \
    X(ulthdashdd, Toggle, Character, 0) X(ulthldash, Toggle, Character, 0)                        \
    X(striked, Toggle, Character, 0) X(sub, Flag, Character, 0) X(super, Flag, Character, 0)     \
    X(nosupersub, Flag, Character, 0) X(up, Value, Character, 0) X(dn, Value, Character, 0)      \
    X(fs, Value, Character, 0) X(cf, Value, Character, 0) X(highlight, Value, Character, 0)      \
    X(cb, Value, Character, 0) X(chcbpat, Value, Character, 0) X(chshdng, Value, Character, 0)   \
    X(v, Toggle, Character, 0) X(protect, Toggle, Character, 0) X(caps, Toggle, Character, 0)    \
    X(scaps, Toggle, Character, 0) X(qnlcaps, Toggle, Character, 0)                               \
    /* characters */                                                                              \
    X(tab, Symbol, None, u'\t') X(line, Symbol, None, 0x2028) X(emdash, Symbol, None, 0x2014)    \
    X(endash, Symbol, None, 0x2013) X(bullet, Symbol, None, 0x2022)                               \
    X(lquote, Symbol, None, 0x2018) X(rquote, Symbol, None, 0x2019)                               \
    X(ldblquote, Symbol, None, 0x201C) X(rdblquote, Symbol, None, 0x201D)                         \
    X(emspace, Symbol, None, 0x2003) X(enspace, Symbol, None, 0x2002)                             \
    X(qmspace, Symbol, None, 0x2005) X(zwj, Symbol, None, 0x200D) X(zwnj, Symbol, None, 0x200C)  \
    /* sections, page setup, headers and footers */                                               \
    X(sect, Flag, Section, 0) X(sectd, Flag, Section, 0) X(facingp, Flag, Section, 0)            \
    X(paperw, Value, Section, 0) X(paperh, Value, Section, 0) X(margl, Value, Section, 0)        \
    X(margr, Value, Section, 0) X(margt, Value, Section, 0) X(margb, Value, Section, 0)          \
    X(landscape, Flag, Section, 0) X(titlepg, Flag, Section, 0) X(headery, Value, Section, 0)    \
    X(footery, Value, Section, 0) X(pgwsxn, Value, Section, 0) X(pghsxn, Value, Section, 0)      \
    X(marglsxn, Value, Section, 0) X(margrsxn, Value, Section, 0)                                 \
    X(margtsxn, Value, Section, 0) X(margbsxn, Value, Section, 0)                                 \
    X(lndscpsxn, Toggle, Section, 0) X(cols, Value, Section, 0) X(colsx, Value, Section, 0)      \
    X(sbknone, Flag, Section, 0) X(sbkcol, Flag, Section, 0) X(sbkpage, Flag, Section, 0)        \
    X(sbkeven, Flag, Section, 0) X(sbkodd, Flag, Section, 0) X(pgnstarts, Value, Section, 0)     \
    X(pgnrestart, Flag, Section, 0) X(pgncont, Flag, Section, 0) X(pgndec, Flag, Section, 0)     \
    X(pgnucrm, Flag, Section, 0) X(pgnlcrm, Flag, Section, 0) X(pgnucltr, Flag, Section, 0)      \
    X(pgnlcltr, Flag, Section, 0) X(pgnx, Value, Section, 0) X(pgny, Value, Section, 0)          \
    X(linemod, Value, Section, 0) X(linex, Value, Section, 0) X(linestarts, Value, Section, 0)   \
    X(linerestart, Flag, Section, 0) X(lineppage, Flag, Section, 0)                               \
    X(linecont, Flag, Section, 0) X(vertalt, Flag, Section, 0) X(vertalc, Flag, Section, 0)      \
    X(vertalj, Flag, Section, 0) X(vertalb, Flag, Section, 0) X(gutter, Value, Section, 0)       \
    X(guttersxn, Value, Section, 0) X(margmirror, Toggle, Section, 0)                             \
    X(margmirsxn, Toggle, Section, 0) X(gutterprl, Toggle, Section, 0)                            \
    X(header, Destination, Section, 0) X(headerl, Destination, Section, 0)                        \
    X(headerr, Destination, Section, 0) X(headerf, Destination, Section, 0)                       \
    X(footer, Destination, Section, 0) X(footerl, Destination, Section, 0)                        \
    X(footerr, Destination, Section, 0) X(footerf, Destination, Section, 0)                       \
    /* fields and bookmarks */                                                                    \
    X(field, Destination, Field, 0) X(chpgn, Flag, Field, 0) X(fldinst, Destination, Field, 0)                             \
    X(fldrslt, Destination, Field, 0) X(bkmkstart, Destination, Field, 0)                         \
    X(bkmkend, Destination, Field, 0) X(formfield, Destination, Field, 0)                         \
    X(ffname, Destination, Field, 0) X(fldlock, Toggle, Field, 0) X(flddirty, Toggle, Field, 0)   \
    X(fldedit, Toggle, Field, 0)                                                                  \
    /* pictures */                                                                                \
    X(pict, Destination, Picture, 0) X(shppict, Destination, Picture, 0)                          \
    X(nonshppict, Destination, Picture, 0) X(pngblip, Flag, Picture, 0)                           \
    X(jpegblip, Flag, Picture, 0) X(wmetafile, Value, Picture, 0) X(emfblip, Flag, Picture, 0)   \
    X(dibitmap, Flag, Picture, 0) X(wbitmap, Flag, Picture, 0)                                    \
    X(wbmwidthbytes, Value, Picture, 0) X(picw, Value, Picture, 0) X(pich, Value, Picture, 0)    \
    X(picwgoal, Value, Picture, 0) X(pichgoal, Value, Picture, 0)                                 \
    X(picscalex, Value, Picture, 0) X(picscaley, Value, Picture, 0)                               \
    X(piccropt, Value, Picture, 0) X(piccropb, Value, Picture, 0)                                 \
    X(piccropl, Value, Picture, 0) X(piccropr, Value, Picture, 0) X(bin, Value, Picture, 0)      \
    /* shapes */                                                                                  \
    X(shp, Destination, Shape, 0) X(shpinst, Destination, Shape, 0)                               \
    X(shprslt, Destination, Shape, 0) X(shpleft, Value, Shape, 0) X(shptop, Value, Shape, 0)     \
    X(shpright, Value, Shape, 0) X(shpbottom, Value, Shape, 0) X(shpbxpage, Flag, Shape, 0)      \
    X(shpbxcolumn, Flag, Shape, 0) X(shpbxmargin, Flag, Shape, 0) X(shpbypage, Flag, Shape, 0)   \
    X(shpbypara, Flag, Shape, 0) X(shpbymargin, Flag, Shape, 0) X(shpwr, Value, Shape, 0)        \
    X(shpwrk, Value, Shape, 0) X(shpfblwtxt, Toggle, Shape, 0) X(sp, Destination, Shape, 0)      \
    X(sn, Destination, Shape, 0) X(sv, Destination, Shape, 0) X(shpz, Value, Shape, 0)           \
    X(shplid, Value, Shape, 0) X(shpfhdr, Toggle, Shape, 0) X(shplockanchor, Toggle, Shape, 0)   \
    X(shpbxignore, Toggle, Shape, 0) X(shpbyignore, Toggle, Shape, 0)                             \
    /* row and cell definitions */                                                                \
    X(trowd, Flag, Row, 0) X(cellx, Value, Row, 0) X(trleft, Value, Row, 0)                      \
    X(trgaph, Value, Row, 0) X(trrh, Value, Row, 0) X(trqc, Flag, Row, 0) X(trqr, Flag, Row, 0)  \
    X(trql, Flag, Row, 0) X(clmgf, Flag, Row, 0) X(clmrg, Flag, Row, 0) X(clvmgf, Flag, Row, 0)  \
    X(clvmrg, Flag, Row, 0) X(clbrdrt, Flag, Row, 0) X(clbrdrb, Flag, Row, 0)                    \
    X(clbrdrl, Flag, Row, 0) X(clbrdrr, Flag, Row, 0) X(clcbpat, Value, Row, 0)                  \
    X(clshdng, Value, Row, 0) X(clvertalt, Flag, Row, 0) X(clvertalc, Flag, Row, 0)              \
    X(clvertalb, Flag, Row, 0) X(clwWidth, Value, Row, 0) X(clftsWidth, Value, Row, 0)           \
    X(trbrdrt, Flag, Row, 0) X(trbrdrl, Flag, Row, 0) X(trbrdrb, Flag, Row, 0)                   \
    X(trbrdrr, Flag, Row, 0) X(trbrdrh, Flag, Row, 0) X(trbrdrv, Flag, Row, 0)                   \
    X(trhdr, Toggle, Row, 0) X(trkeep, Toggle, Row, 0) X(trkeepfollow, Toggle, Row, 0)           \
    X(trpaddl, Value, Row, 0) X(trpaddt, Value, Row, 0) X(trpaddb, Value, Row, 0)                \
    X(trpaddr, Value, Row, 0) X(trpaddfl, Value, Row, 0) X(trpaddft, Value, Row, 0)              \
    X(trpaddfb, Value, Row, 0) X(trpaddfr, Value, Row, 0) X(clpadl, Value, Row, 0)               \
    X(clpadt, Value, Row, 0) X(clpadb, Value, Row, 0) X(clpadr, Value, Row, 0)                   \
    X(clpadfl, Value, Row, 0) X(clpadft, Value, Row, 0) X(clpadfb, Value, Row, 0)                \
    X(clpadfr, Value, Row, 0)                                                                     \
    /* cell and row ends, nesting */                                                              \
    X(cell, Flag, Table, 0) X(row, Flag, Table, 0) X(nestcell, Flag, Table, 0)                   \
    X(nestrow, Flag, Table, 0) X(nesttableprops, Destination, Table, 0)                           \
    X(nonesttables, Destination, Table, 0) X(qnnestrowd, Destination, Table, 0)                   \
    /* lists */                                                                                   \
    X(listtable, Destination, List, 0) X(list, Destination, List, 0) X(listid, Value, List, 0)   \
    X(listlevel, Destination, List, 0) X(levelnfc, Value, List, 0)                                \
    X(levelstartat, Value, List, 0) X(leveltext, Destination, List, 0)                            \
    X(listoverridetable, Destination, List, 0) X(listoverride, Destination, List, 0)              \
    X(lfolevel, Destination, List, 0) X(listoverridestartat, Flag, List, 0)                       \
    X(listoverrideformat, Flag, List, 0) X(levelnorestart, Toggle, List, 0)                       \
    X(pn, Destination, List, 0) X(pnlvlblt, Flag, List, 0) X(pnlvlbody, Flag, List, 0)           \
    X(pnlvlcont, Flag, List, 0) X(pnlvl, Value, List, 0) X(pndec, Flag, List, 0)                 \
    X(pnucltr, Flag, List, 0) X(pnlcltr, Flag, List, 0) X(pnucrm, Flag, List, 0)                 \
    X(pnlcrm, Flag, List, 0) X(pnstart, Value, List, 0) X(pntxtb, Destination, List, 0)            \
    X(pntxta, Destination, List, 0)                                                               \
    /* groups kept as they came */                                                                \
    X(footnote, Destination, Kept, 0) X(annotation, Destination, Kept, 0)                         \
    X(atnid, Destination, Kept, 0) X(atnauthor, Destination, Kept, 0)                             \
    X(atndate, Destination, Kept, 0) X(atnref, Destination, Kept, 0)                              \
    X(chftn, Flag, Kept, 0) X(chatn, Flag, Kept, 0)                                               \
    X(ftnstart, Value, KeptWord, 0) X(aftnstart, Value, KeptWord, 0) X(ftnnar, Flag, KeptWord, 0) \
    X(ftnnalc, Flag, KeptWord, 0) X(ftnnauc, Flag, KeptWord, 0) X(ftnnrlc, Flag, KeptWord, 0)     \
    X(ftnnruc, Flag, KeptWord, 0) X(ftnnchi, Flag, KeptWord, 0) X(aftnnar, Flag, KeptWord, 0)     \
    X(aftnnalc, Flag, KeptWord, 0) X(aftnnauc, Flag, KeptWord, 0) X(aftnnrlc, Flag, KeptWord, 0)  \
    X(aftnnruc, Flag, KeptWord, 0) X(aftnnchi, Flag, KeptWord, 0) X(ftnrstpg, Flag, KeptWord, 0)  \
    X(ftnrestart, Flag, KeptWord, 0) X(ftnrstcont, Flag, KeptWord, 0)                             \
    X(aftnrestart, Flag, KeptWord, 0) X(aftnrstcont, Flag, KeptWord, 0) X(ftnbj, Flag, KeptWord, 0) \
    X(ftntj, Flag, KeptWord, 0) X(aftnbj, Flag, KeptWord, 0) X(aftntj, Flag, KeptWord, 0)         \
    X(endnotes, Flag, KeptWord, 0) X(enddoc, Flag, KeptWord, 0) X(fet, Value, KeptWord, 0)        \
    /* positioned frames */                                                                       \
    X(pvpara, Flag, Frame, 0) X(pvmrg, Flag, Frame, 0) X(pvpg, Flag, Frame, 0)                    \
    X(phmrg, Flag, Frame, 0) X(phpg, Flag, Frame, 0) X(phcol, Flag, Frame, 0)                     \
    X(posx, Value, Frame, 0) X(posy, Value, Frame, 0) X(posnegx, Value, Frame, 0)                 \
    X(posnegy, Value, Frame, 0) X(posxc, Flag, Frame, 0) X(posxi, Flag, Frame, 0)                 \
    X(posxo, Flag, Frame, 0) X(posxl, Flag, Frame, 0) X(posxr, Flag, Frame, 0)                    \
    X(posyc, Flag, Frame, 0) X(posyt, Flag, Frame, 0) X(posyb, Flag, Frame, 0)                    \
    X(posyil, Flag, Frame, 0) X(posyin, Flag, Frame, 0) X(posyout, Flag, Frame, 0)                \
    X(absw, Value, Frame, 0) X(absh, Value, Frame, 0) X(dxfrtext, Value, Frame, 0)                \
    X(dfrmtxtx, Value, Frame, 0) X(dfrmtxty, Value, Frame, 0) X(nowrap, Flag, Frame, 0)           \
    X(overlay, Flag, Frame, 0) X(abslock, Toggle, Frame, 0) X(wraparound, Flag, Frame, 0)         \
    X(wraptight, Flag, Frame, 0) X(wrapthrough, Flag, Frame, 0) X(absnoovrlp, Toggle, Frame, 0)   \
    /* the document's variables */                                                                \
    X(qnxdata, Destination, Extra, 0) X(qnxname, Destination, Extra, 0)                           \
    X(qnxtext, Destination, Extra, 0) X(qnxbytes, Destination, Extra, 0)                          \
    X(qnxmode, Value, Extra, 0) X(qnxsubtype, Value, Extra, 0) X(qnxopt, Value, Extra, 0)        \
    /* destinations whose text is not part of the document */                                     \
    X(pntext, Skip, None, 0) X(listtext, Skip, None, 0) X(xe, Skip, None, 0) X(tc, Skip, None, 0) \
    X(txe, Skip, None, 0) X(rxe, Skip, None, 0)                                                   \
    X(objdata, Skip, None, 0) X(objclass, Skip, None, 0)                \
    X(shptxt, Skip, None, 0) X(do, Skip, None, 0) X(comment, Skip, None, 0)                      \
    X(template, Skip, None, 0) X(levelnumbers, Skip, None, 0) X(listname, Skip, None, 0)         \
    X(pnseclvl, Skip, None, 0) X(revtbl, Skip, None, 0) X(panose, Skip, None, 0)                 \
    X(fldtype, Skip, None, 0) X(datafield, Skip, None, 0)            \
    X(ffdeftext, Skip, None, 0) X(ffformat, Skip, None, 0) X(ffhelptext, Skip, None, 0)          \
    X(ffstattext, Skip, None, 0) X(ffentrymcr, Skip, None, 0) X(ffexitmcr, Skip, None, 0)        \
    X(private, Skip, None, 0) X(userprops, Skip, None, 0) X(docvar, Skip, None, 0)               \
    X(xmlnstbl, Skip, None, 0) X(generator, Skip, None, 0) X(themedata, Skip, None, 0)           \
    X(colorschememapping, Skip, None, 0) X(latentstyles, Skip, None, 0)                           \
    X(datastore, Skip, None, 0) X(rsidtbl, Skip, None, 0) X(mmathPr, Skip, None, 0)
// clang-format on

// Other spellings of words above: A(word, word it stands for).
#define WP_RTF_KEYWORD_ALIASES(A) A(lin, li) A(rin, ri) A(levelnfcn, levelnfc)

// Words as enumerators; some are C++ keywords, so each carries a prefix.
enum class Kw : quint16
{
    None,
#define WP_RTF_ENUM(word, kind, topic, ch) k_##word,
    WP_RTF_KEYWORDS(WP_RTF_ENUM)
#undef WP_RTF_ENUM
};

struct WPRtfKeyword
{
    Kw id = Kw::None;
    WPRtfKind kind = WPRtfKind::Flag;
    WPRtfTopic topic = WPRtfTopic::None;
    char16_t symbol = 0;
};

// The entry of a control word; nullptr for words the reader does not know.
const WPRtfKeyword *rtfKeyword(std::string_view word);

} // namespace wp
