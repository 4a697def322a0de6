// RTF writer: the body is written first (collecting fonts, colours and lists as they
// are met), then the header tables, then the body behind them.
#include "WPCodePage.h"
#include "WPParagraphView.h"
#include "WPRtf.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPixmap>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace wp {

namespace {

struct Event {
    int pos;
    int order;   // 0 field end, 1 bookmark end, 2 bookmark start, 3 field start, 4 empty item
    int index;   // into fields or bookmarks
    bool field;
};

struct ListOut {
    int id = 0;
    int overrideKey = 0;  // lists of one definition with overrides of their own differ in it
    QTextListFormat levels[9];
    bool present[9] = {};
    int overrides(int level) const { return present[level] ? levels[level].intProperty(ListOverride) : 0; }
};

class Writer {
public:
    Writer(WPRtfWriter *owner, WPDocument *doc) : m_owner(owner), m_doc(doc)
    {
        m_ansi = WPCodePage::get(doc->ansiCodePage());
        // Keep the document's font table first so that numbers and sets survive.
        for (const WPFontInfo &f : doc->fonts())
            addFont(f);
        m_colors.append(QColor()); // index 0: automatic
        // Text after \plain is read in the default font's code page.
        m_deff = doc->defaultFont() >= 0 && doc->defaultFont() < m_fonts.size() ? doc->defaultFont() : 0;
        m_plain = m_deff < m_fonts.size() ? pageOf(m_fonts[m_deff]) : m_ansi;
    }

    QByteArray run();

private:
    int addFont(const WPFontInfo &f)
    {
        const QString key = f.name + QLatin1Char('\x01') + QString::number(f.charset);
        auto it = m_fontKeys.constFind(key);
        if (it != m_fontKeys.constEnd())
            return *it;
        const int index = int(m_fonts.size());
        m_fonts.append(f);
        m_fontKeys.insert(key, index);
        return index;
    }
    int fontIndex(const QString &name, int charset)
    {
        const QString key = name + QLatin1Char('\x01') + QString::number(charset);
        auto it = m_fontKeys.constFind(key);
        if (it != m_fontKeys.constEnd())
            return *it;
        if (charset < 0) {
            for (int i = 0; i < m_fonts.size(); ++i)
                if (m_fonts[i].name == name)
                    return i;
        }
        WPFontInfo f;
        f.name = name;
        f.charset = charset;
        return addFont(f);
    }
    // Code page of text in a font, as a reader takes it.
    const WPCodePage *pageOf(const WPFontInfo &f) const
    {
        const int page = f.charset >= 0 ? WPCodePage::forCharset(f.charset) : 0;
        return page ? WPCodePage::get(page) : m_ansi;
    }
    int colorIndex(const QColor &c)
    {
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        auto it = m_colorKeys.constFind(rgb);
        if (it != m_colorKeys.constEnd())
            return *it;
        const int index = int(m_colors.size());
        m_colors.append(QColor::fromRgb(rgb));
        m_colorKeys.insert(rgb, index);
        return index;
    }

    void word(QByteArray &out, const char *w) { out.append('\\').append(w); }
    void word(QByteArray &out, const char *w, qint64 v)
    {
        out.append('\\').append(w).append(QByteArray::number(v));
    }
    void text(QByteArray &out, QStringView s, const WPCodePage *cp);
    // *cp: the code page in force before the words, and after them on return.
    void charFormat(QByteArray &out, const QTextCharFormat &cf, const WPCodePage **cp);
    void blockFormat(QByteArray &out, const QTextBlockFormat &bf);
    // target: 0 paragraph, 1 cell, 2 table row (six sides)
    void borders(QByteArray &out, const QTextFormat &fmt, int target);
    void padding(QByteArray &out, const QTextFormat &fmt, int base, const char *const words[8]);
    void listWords(QByteArray &out, QTextList *list);
    void listLevel(QByteArray &out, const QTextListFormat &lf, bool present, int level, int startAt);
    QByteArray listTables();
    void picture(QByteArray &out, const QTextCharFormat &cf, const WPCodePage *cp);
    void shapeWords(QByteArray &out, const WPPicture &pic, const WPCodePage *cp);
    void pictData(QByteArray &out, const WPPicture &pic);
    void hex(QByteArray &out, const QByteArray &data);

    void frame(QByteArray &out, QTextFrame::iterator begin, QTextFrame::iterator end, int depth,
               const char *lastEnd);
    void block(QByteArray &out, const QTextBlock &b, int depth, const char *endWord);
    void paragraphWords(QByteArray &out, const QTextBlock &b, int depth);
    void fieldCode(QByteArray &out, const QString &code);
    void table(QByteArray &out, QTextTable *t, int depth);
    // Per-row values of a table, split once per table.
    struct RowValues {
        QStringList heights;
        QStringList flags;
    };
    void rowDefinition(QByteArray &out, QTextTable *t, int r, const QList<int> &edges, const RowValues &rows);
    void section(QByteArray &out, const WPSection &sec);
    void headersFooters(QByteArray &out, int sectionId);
    void subText(QByteArray &out, QTextDocument *doc);
    void setEvents(QTextDocument *doc);
    void events(QByteArray &out, int pos, bool blockEnd);
    void closeOpenFields(QByteArray &out);

    WPRtfWriter *m_owner;
    WPDocument *m_doc;
    const WPCodePage *m_ansi;
    const WPCodePage *m_plain; // code page in force after \pard\plain
    int m_deff = 0;
    QList<WPFontInfo> m_fonts;
    QHash<QString, int> m_fontKeys;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorKeys;
    QList<ListOut> m_lists;
    QHash<QPair<int, int>, int> m_listIndex; // list id and override key -> index in m_lists
    QHash<const QTextList *, int> m_listIds;
    int m_nextListId = 1000;

    QList<Event> m_events;
    int m_eventAt = 0;
    struct OpenField { int index; int block; };
    QList<OpenField> m_openFields;  // innermost last
    QTextBlock m_block;              // block being written
    int m_blockDepth = 0;
};

void Writer::hex(QByteArray &out, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    const qsizetype start = out.size();
    out.resize(start + data.size() * 2 + data.size() / 64 + 1);
    char *p = out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const unsigned char b = (unsigned char)data[i];
        *p++ = digits[b >> 4];
        *p++ = digits[b & 15];
        if ((i & 63) == 63)
            *p++ = '\n';
    }
    out.resize(p - out.data());
}

void Writer::text(QByteArray &out, QStringView s, const WPCodePage *cp)
{
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                out.append('\\');
            out.append(char(c));
            continue;
        }
        switch (c) {
        case u'\t': out.append("\\tab "); continue;
        case 0x2028: out.append("\\line "); continue;
        case 0x00A0: out.append("\\~"); continue;
        case 0x00AD: out.append("\\-"); continue;
        case 0x2011: out.append("\\_"); continue;
        case QChar::ObjectReplacementCharacter: continue;
        case QChar::ParagraphSeparator: case u'\n': case u'\r': continue;
        default: break;
        }
        if (c < 0x20)
            continue;
        // Characters the code page holds are written as its bytes, which every reader
        // understands; the rest as Unicode.
        unsigned char bytes[2];
        const int n = cp->fromUnicode(c, bytes);
        if (n > 0) {
            static const char digits[] = "0123456789abcdef";
            const char h[8] = {'\\', '\'', digits[bytes[0] >> 4], digits[bytes[0] & 15],
                               '\\', '\'', digits[bytes[n - 1] >> 4], digits[bytes[n - 1] & 15]};
            out.append(h, 4 * n);
            continue;
        }
        out.append("\\u").append(QByteArray::number(int(qint16(c)))).append('?');
    }
}

void Writer::charFormat(QByteArray &out, const QTextCharFormat &cf, const WPCodePage **cp)
{
    const QStringList families = cf.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    if (!family.isEmpty()) {
        const int charset = cf.hasProperty(CharFontCharset) ? cf.intProperty(CharFontCharset) : -1;
        const int index = fontIndex(family, charset);
        word(out, "f", index);
        *cp = pageOf(m_fonts[index]);
    }
    if (cf.hasProperty(QTextFormat::FontPointSize))
        word(out, "fs", qRound(cf.fontPointSize() * 2));
    if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold)
        word(out, "b");
    if (cf.fontItalic())
        word(out, "i");
    if (cf.hasProperty(CharUnderlineKind) || cf.fontUnderline()
        || (cf.hasProperty(QTextFormat::TextUnderlineStyle) && cf.underlineStyle() != QTextCharFormat::NoUnderline)) {
        UnderlineKind kind = UnderlineKind(cf.intProperty(CharUnderlineKind));
        if (!cf.hasProperty(CharUnderlineKind)) {
            switch (cf.underlineStyle()) {
            case QTextCharFormat::DotLine: kind = UnderlineKind::Dotted; break;
            case QTextCharFormat::DashUnderline: kind = UnderlineKind::Dash; break;
            case QTextCharFormat::DashDotLine: kind = UnderlineKind::DashDot; break;
            case QTextCharFormat::DashDotDotLine: kind = UnderlineKind::DashDotDot; break;
            case QTextCharFormat::WaveUnderline: kind = UnderlineKind::Wave; break;
            default: kind = UnderlineKind::Single; break;
            }
        }
        static const char *const words[] = {"ulnone", "ul", "ulw", "uldb", "uld", "uldash",
                                             "uldashd", "uldashdd", "ulwave", "ulth", "ululdbwave"};
        const int k = int(kind);
        if (k > 0 && k < int(std::size(words)))
            word(out, words[k]);
    }
    if (cf.boolProperty(CharDoubleStrike))
        word(out, "striked", 1);
    else if (cf.fontStrikeOut())
        word(out, "strike");
    if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        word(out, "super");
    else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
        word(out, "sub");
    if (cf.hasProperty(CharBaselineOffset)) {
        const int off = cf.intProperty(CharBaselineOffset);
        if (off > 0)
            word(out, "up", off);
        else if (off < 0)
            word(out, "dn", -off);
    }
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
        word(out, "cf", colorIndex(cf.foreground().color()));
    if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush
        && (cf.boolProperty(CharHighlight) || !cf.hasProperty(CharShadingColor)))
        word(out, "highlight", colorIndex(cf.background().color()));
    if (cf.hasProperty(CharShadingColor))
        word(out, "chcbpat", colorIndex(cf.colorProperty(CharShadingColor)));
    if (cf.hasProperty(CharShadingPercent))
        word(out, "chshdng", cf.intProperty(CharShadingPercent));
    if (cf.boolProperty(CharHidden))
        word(out, "v");
    if (cf.boolProperty(CharProtected))
        word(out, "protect");
    if (cf.hasProperty(QTextFormat::FontCapitalization)) {
        switch (cf.fontCapitalization()) {
        case QFont::AllUppercase: word(out, "caps"); break;
        case QFont::SmallCaps: word(out, "scaps"); break;
        case QFont::AllLowercase: word(out, "qnlcaps"); break;
        default: break;
        }
    }
    if (cf.hasProperty(CharStyle))
        word(out, "cs", cf.intProperty(CharStyle));
}

void Writer::padding(QByteArray &out, const QTextFormat &fmt, int base, const char *const words[8])
{
    for (int side = 0; side < 4; ++side) {
        if (!fmt.hasProperty(base + side))
            continue;
        word(out, words[side], fmt.intProperty(base + side));
        word(out, words[side + 4], 3); // twips
    }
}

void Writer::borders(QByteArray &out, const QTextFormat &fmt, int target)
{
    static const char *const sideWords[3][6] = {{"brdrt", "brdrl", "brdrb", "brdrr"},
                                                {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"},
                                                {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"}};
    static const char *const kinds[] = {"brdrnone", "brdrs", "brdrth", "brdrdb", "brdrdot",
                                        "brdrdash", "brdrhair", "brdrdashd", "brdrdashdd",
                                        "brdrtriple", "brdrwavy", "brdrinset", "brdroutset",
                                        "brdremboss", "brdrengrave"};
    for (int side = 0; side < (target == 2 ? 6 : 4); ++side) {
        const int kindProp = borderProperty(side, BorderKind);
        if (!fmt.hasProperty(kindProp))
            continue;
        word(out, sideWords[target][side]);
        const int k = qBound(0, fmt.intProperty(kindProp), int(std::size(kinds)) - 1);
        word(out, kinds[k]);
        if (fmt.hasProperty(borderProperty(side, BorderWidthTwips)))
            word(out, "brdrw", fmt.intProperty(borderProperty(side, BorderWidthTwips)));
        if (fmt.hasProperty(borderProperty(side, BorderSpaceTwips)))
            word(out, "brsp", fmt.intProperty(borderProperty(side, BorderSpaceTwips)));
        if (fmt.hasProperty(borderProperty(side, BorderColor))) {
            const int rgb = fmt.intProperty(borderProperty(side, BorderColor));
            if (rgb >= 0)
                word(out, "brdrcf", colorIndex(QColor::fromRgb(QRgb(rgb))));
        }
    }
}

void Writer::blockFormat(QByteArray &out, const QTextBlockFormat &bf)
{
    if (bf.hasProperty(ParaStyle))
        word(out, "s", bf.intProperty(ParaStyle));
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) word(out, "qc");
    else if (a & Qt::AlignRight) word(out, "qr");
    else if (a & Qt::AlignJustify) word(out, "qj");
    if (bf.leftMargin() != 0) word(out, "li", pixelsToTwips(bf.leftMargin()));
    if (bf.rightMargin() != 0) word(out, "ri", pixelsToTwips(bf.rightMargin()));
    if (bf.textIndent() != 0) word(out, "fi", pixelsToTwips(bf.textIndent()));
    if (bf.topMargin() != 0) word(out, "sb", pixelsToTwips(bf.topMargin()));
    if (bf.bottomMargin() != 0) word(out, "sa", pixelsToTwips(bf.bottomMargin()));
    if (bf.hasProperty(QTextFormat::LineHeightType)) {
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            word(out, "sl", qRound(bf.lineHeight() * 240.0 / 100.0));
            word(out, "slmult", 1);
            break;
        case QTextBlockFormat::FixedHeight:
            word(out, "sl", -pixelsToTwips(bf.lineHeight()));
            word(out, "slmult", 0);
            break;
        case QTextBlockFormat::MinimumHeight:
            word(out, "sl", pixelsToTwips(bf.lineHeight()));
            word(out, "slmult", 0);
            break;
        default: break;
        }
    }
    if (bf.nonBreakableLines()) word(out, "keep");
    if (bf.boolProperty(ParaKeepNext)) word(out, "keepn");
    if ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !bf.boolProperty(ParaPageBreak))
        word(out, "pagebb");
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    const QString leaders = bf.stringProperty(ParaTabLeaders);
    static const char *const leaderWords[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
    for (int i = 0; i < tabs.size(); ++i) {
        const int leader = i < leaders.size() ? leaders.at(i).unicode() - u'0' : 0;
        if (leader > 0 && leader < 6)
            word(out, leaderWords[leader]);
        switch (tabs[i].type) {
        case QTextOption::RightTab: word(out, "tqr"); break;
        case QTextOption::CenterTab: word(out, "tqc"); break;
        case QTextOption::DelimiterTab: word(out, "tqdec"); break;
        default: break;
        }
        word(out, "tx", pixelsToTwips(tabs[i].position));
    }
    borders(out, bf, false);
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        word(out, "cbpat", colorIndex(bf.background().color()));
    if (bf.hasProperty(ParaShadingPercent))
        word(out, "shading", bf.intProperty(ParaShadingPercent));
}

void Writer::listWords(QByteArray &out, QTextList *list)
{
    const QTextListFormat lf = list->format();
    int id = m_listIds.value(list, 0);
    if (!id) {
        id = lf.hasProperty(ListId) ? lf.intProperty(ListId) : m_nextListId++;
        m_listIds.insert(list, id);
    }
    const int level = lf.hasProperty(ListLevel) ? qBound(0, lf.intProperty(ListLevel), 8)
                                                : qBound(0, lf.indent() - 1, 8);
    const QPair<int, int> key(id, lf.intProperty(ListOverrideKey));
    auto it = m_listIndex.constFind(key);
    int index;
    if (it == m_listIndex.constEnd()) {
        index = int(m_lists.size());
        ListOut lo;
        lo.id = id;
        lo.overrideKey = key.second;
        m_lists.append(lo);
        m_listIndex.insert(key, index);
    } else {
        index = *it;
    }
    ListOut &lo = m_lists[index];
    if (!lo.present[level]) {
        lo.present[level] = true;
        lo.levels[level] = lf;
    }
    word(out, "ls", index + 1);
    word(out, "ilvl", level);
}

void Writer::listLevel(QByteArray &lists, const QTextListFormat &lf, bool present, int level, int startAt)
{
    int nfc = 0;
    if (present && lf.hasProperty(ListNumberFormat)) {
        nfc = lf.intProperty(ListNumberFormat);
    } else if (present) {
        switch (lf.style()) {
        case QTextListFormat::ListDisc: case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare: nfc = 23; break;
        case QTextListFormat::ListLowerAlpha: nfc = 4; break;
        case QTextListFormat::ListUpperAlpha: nfc = 3; break;
        case QTextListFormat::ListLowerRoman: nfc = 2; break;
        case QTextListFormat::ListUpperRoman: nfc = 1; break;
        default: nfc = 0; break;
        }
    }
    lists.append("{\\listlevel");
    word(lists, "levelnfc", nfc);
    word(lists, "levelnfcn", nfc);
    word(lists, "leveljc", 0);
    word(lists, "levelfollow", 0);
    word(lists, "levelstartat", startAt);
    if (lf.boolProperty(ListNoRestart))
        word(lists, "levelnorestart", 1);
    QString ltext;
    if (lf.hasProperty(ListLevelText)) {
        ltext = lf.stringProperty(ListLevelText);
    } else if (nfc == 23) {
        ltext = lf.style() == QTextListFormat::ListCircle ? QStringLiteral("o")
              : lf.style() == QTextListFormat::ListSquare ? QString(QChar(0x25AA))
                                                          : QString(QChar(0x2022));
    } else {
        ltext = QString(QChar(char16_t(level))) + QLatin1Char('.');
    }
    lists.append("{\\leveltext\\'");
    static const char digits[] = "0123456789abcdef";
    const int len = qMin<int>(255, ltext.size());
    lists.append(digits[len >> 4]).append(digits[len & 15]);
    for (QChar ch : std::as_const(ltext)) {
        if (ch.unicode() < 0x20) {
            lists.append("\\'").append(digits[ch.unicode() >> 4]).append(digits[ch.unicode() & 15]);
        } else {
            text(lists, QStringView(&ch, 1), m_ansi);
        }
    }
    lists.append(";}{\\levelnumbers;}");
    if (lf.hasProperty(ListBulletFont))
        word(lists, "f", fontIndex(lf.stringProperty(ListBulletFont), -1));
    word(lists, "fi", lf.hasProperty(ListFirstIndentTwips) ? lf.intProperty(ListFirstIndentTwips) : -360);
    word(lists, "li", lf.hasProperty(ListIndentTwips) ? lf.intProperty(ListIndentTwips) : 720 * (level + 1));
    lists.append("}\n");
}

// The list table holds each definition once; a list with overrides of its own refers to
// it from its entry of the override table.
QByteArray Writer::listTables()
{
    QByteArray lists;
    if (m_lists.isEmpty())
        return lists;
    auto startOf = [](const QTextListFormat &lf) { return lf.hasProperty(ListStartAt) ? lf.intProperty(ListStartAt) : 1; };
    // The level as the definition gives it: from the first list that does not override
    // it if there is one, else from the first that has it.
    struct Sources { const ListOut *level[9] = {}; };
    QHash<int, Sources> sources;
    QList<int> ids;
    for (const ListOut &lo : std::as_const(m_lists)) {
        auto it = sources.find(lo.id);
        if (it == sources.end()) {
            it = sources.insert(lo.id, Sources());
            ids.append(lo.id);
        }
        for (int level = 0; level < 9; ++level) {
            const ListOut *&from = it->level[level];
            if (!from || (!from->present[level] && lo.present[level])
                || (from->overrides(level) && lo.present[level] && !lo.overrides(level)))
                from = &lo;
        }
    }
    lists.append("{\\*\\listtable\n");
    for (const int id : std::as_const(ids)) {
        lists.append("{\\list\\listtemplateid").append(QByteArray::number(id));
        for (int level = 0; level < 9; ++level) {
            const ListOut *from = sources[id].level[level];
            QTextListFormat lf = from->levels[level];
            if ((from->overrides(level) & ListOverridesFormat) && lf.hasProperty(ListBaseLevel))
                lf = lf.property(ListBaseLevel).value<QTextFormat>().toListFormat();
            const bool startOnly = from->overrides(level) == ListOverridesStart;
            listLevel(lists, lf, from->present[level], level,
                      startOnly && lf.hasProperty(ListBaseStartAt) ? lf.intProperty(ListBaseStartAt) : startOf(lf));
        }
        lists.append("{\\listname ;}");
        word(lists, "listid", id);
        lists.append("}\n");
    }
    lists.append("}\n{\\*\\listoverridetable");
    for (int i = 0; i < m_lists.size(); ++i) {
        const ListOut &lo = m_lists[i];
        int last = -1;
        for (int level = 0; level < 9; ++level)
            if (lo.overrides(level))
                last = level;
        lists.append("{\\listoverride");
        word(lists, "listid", lo.id);
        // One level override stands for the first level, else there are nine.
        word(lists, "listoverridecount", last < 0 ? 0 : last == 0 ? 1 : 9);
        for (int level = 0; level <= last; ++level) {
            const int kind = lo.overrides(level);
            lists.append("{\\lfolevel");
            if (kind & ListOverridesStart) {
                word(lists, "listoverridestartat");
                word(lists, "levelstartat", startOf(lo.levels[level]));
            }
            if (kind & ListOverridesFormat) {
                word(lists, "listoverrideformat");
                listLevel(lists, lo.levels[level], true, level, startOf(lo.levels[level]));
            }
            lists.append('}');
            if (level == last && last > 0)
                for (int rest = last + 1; rest < 9; ++rest)
                    lists.append("{\\lfolevel}");
        }
        word(lists, "ls", i + 1);
        lists.append('}');
    }
    lists.append("}\n");
    return lists;
}

void Writer::pictData(QByteArray &out, const WPPicture &pic)
{
    out.append("{\\pict");
    switch (pic.kind) {
    case PictureKind::Png: word(out, "pngblip"); break;
    case PictureKind::Jpeg: word(out, "jpegblip"); break;
    case PictureKind::Wmf: word(out, "wmetafile", pic.metafileMapMode); break;
    case PictureKind::Emf: word(out, "emfblip"); break;
    case PictureKind::Dib: word(out, "dibitmap", 0); break;
    case PictureKind::Bitmap:
        word(out, "wbitmap", 0);
        if (pic.bitmapWidthBytes) word(out, "wbmwidthbytes", pic.bitmapWidthBytes);
        break;
    case PictureKind::Unknown: word(out, "pngblip"); break;
    }
    if (pic.sourceWidth) word(out, "picw", pic.sourceWidth);
    if (pic.sourceHeight) word(out, "pich", pic.sourceHeight);
    if (pic.goalWidthTwips) word(out, "picwgoal", pic.goalWidthTwips);
    if (pic.goalHeightTwips) word(out, "pichgoal", pic.goalHeightTwips);
    if (pic.scaleX != 100) word(out, "picscalex", pic.scaleX);
    if (pic.scaleY != 100) word(out, "picscaley", pic.scaleY);
    if (pic.cropLeftTwips) word(out, "piccropl", pic.cropLeftTwips);
    if (pic.cropTopTwips) word(out, "piccropt", pic.cropTopTwips);
    if (pic.cropRightTwips) word(out, "piccropr", pic.cropRightTwips);
    if (pic.cropBottomTwips) word(out, "piccropb", pic.cropBottomTwips);
    out.append('\n');
    hex(out, pic.data);
    out.append('}');
}

void Writer::picture(QByteArray &out, const QTextCharFormat &cf, const WPCodePage *cp)
{
    WPPicture *pic = m_doc->picture(WPDocument::pictureIdAt(cf));
    WPPicture made;
    if (!pic) {
        // An image put in by other means (pasted, inserted by name): written as PNG.
        const QTextImageFormat image = cf.toImageFormat();
        const QVariant res = m_doc->textDocument()->resource(QTextDocument::ImageResource, QUrl(image.name()));
        QImage img = res.typeId() == QMetaType::QImage ? res.value<QImage>()
                   : res.typeId() == QMetaType::QPixmap ? res.value<QPixmap>().toImage()
                   : QImage::fromData(res.toByteArray());
        if (img.isNull())
            return; // only what the document holds; named files are not read

        QBuffer buffer(&made.data);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        made.kind = PictureKind::Png;
        made.sourceWidth = img.width();
        made.sourceHeight = img.height();
        made.goalWidthTwips = pixelsToTwips(image.width() > 0 ? image.width() : img.width());
        made.goalHeightTwips = pixelsToTwips(image.height() > 0 ? image.height() : img.height());
        pic = &made;
    }
    if (!m_owner->preparePicture(pic))
        return;
    if (pic->position == wpotChar) {
        pictData(out, *pic);
        return;
    }
    out.append("{\\shp{\\*\\shpinst");
    shapeWords(out, *pic, cp);
    out.append("{\\sp{\\sn pib}{\\sv ");
    pictData(out, *pic);
    out.append("}}}}");
}

// The frame of a placed picture. What the file gave is written back as it came as far
// as it agrees with the placement and wrap the picture has now.
void Writer::shapeWords(QByteArray &out, const WPPicture &pic, const WPCodePage *cp)
{
    const WPShapeInfo &shape = pic.shape;
    const int w = pic.widthTwips(), h = pic.heightTwips();
    word(out, "shpleft", pic.offsetXTwips);
    word(out, "shptop", pic.offsetYTwips);
    word(out, "shpright", pic.offsetXTwips + w);
    word(out, "shpbottom", pic.offsetYTwips + h);
    if (shape.z >= 0) word(out, "shpz", shape.z);
    if (shape.id >= 0) word(out, "shplid", shape.id);
    if (shape.inHeader >= 0) word(out, "shpfhdr", shape.inHeader);
    static const char *const horizontal[] = {"shpbxpage", "shpbxmargin", "shpbxcolumn"};
    static const char *const vertical[] = {"shpbypage", "shpbymargin", "shpbypara"};
    const bool onPage = pic.position == wpotPage;
    const WPShapeInfo::Relation bx = shape.horizontal != WPShapeInfo::NotGiven ? shape.horizontal
        : onPage ? WPShapeInfo::Page : WPShapeInfo::ColumnOrParagraph;
    const bool byFits = shape.vertical != WPShapeInfo::NotGiven
        && (shape.vertical == WPShapeInfo::ColumnOrParagraph) == !onPage;
    const WPShapeInfo::Relation by = byFits ? shape.vertical
        : onPage ? WPShapeInfo::Page : WPShapeInfo::ColumnOrParagraph;
    word(out, horizontal[qBound(0, int(bx), 2)]);
    if (shape.ignoreHorizontal) word(out, "shpbxignore");
    word(out, vertical[qBound(0, int(by), 2)]);
    if (shape.ignoreVertical) word(out, "shpbyignore");
    if (shape.wrapKind > 0 && WPShapeInfo::wrapOf(shape.wrapKind, qMax(0, shape.wrapSide)) == pic.wrap) {
        word(out, "shpwr", shape.wrapKind);
        if (shape.wrapSide >= 0) word(out, "shpwrk", shape.wrapSide);
    } else {
        switch (pic.wrap) {
        case wpwrNone: word(out, "shpwr", 1); break;
        case wpwrBoth: word(out, "shpwr", 2); word(out, "shpwrk", 0); break;
        case wpwrLeft: word(out, "shpwr", 2); word(out, "shpwrk", 1); break;
        case wpwrRight: word(out, "shpwr", 2); word(out, "shpwrk", 2); break;
        case wpwrAutomatic: word(out, "shpwr", 2); word(out, "shpwrk", 3); break;
        }
    }
    word(out, "shpfblwtxt", pic.underText ? 1 : 0);
    if (shape.lockAnchor) word(out, "shplockanchor");
    auto property = [&](QStringView name, QStringView value) {
        out.append("{\\sp{\\sn ");
        text(out, name, cp);
        out.append("}{\\sv ");
        text(out, value, cp);
        out.append("}}");
    };
    const auto given = std::find_if(shape.properties.begin(), shape.properties.end(),
                                    [](const auto &p) { return p.first == QLatin1String("shapeType"); });
    property(u"shapeType", given != shape.properties.end() ? QStringView(given->second) : QStringView(u"75"));
    property(u"fBehindDocument", pic.underText ? u"1" : u"0");
    for (const auto &p : shape.properties)
        if (p.first != QLatin1String("shapeType"))
            property(p.first, p.second);
}

void Writer::setEvents(QTextDocument *doc)
{
    m_events.clear();
    m_eventAt = 0;
    m_openFields.clear();
    // Field groups nest: a field runs over paragraphs only where nothing but plain paragraph
    // ends lie inside it, and a field reaching out of the one around it is cut at its end.
    struct Span { int s, e, index; };
    QList<Span> spans;
    const QList<WPField> &fields = m_doc->fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QTextCursor &c = fields[i].result;
        if (c.document() != doc)
            continue;
        const int s = c.selectionStart();
        int e = c.selectionEnd();
        for (QTextBlock b = doc->findBlock(s).next(); b.isValid() && b.position() <= e; b = b.next()) {
            if (doc->frameAt(b.position()) != doc->rootFrame()
                || doc->frameAt(b.previous().position()) != doc->rootFrame()
                || b.blockFormat().boolProperty(ParaNewSection)) {
                e = b.position() - 1;
                break;
            }
        }
        spans.append({s, qMax(s, e), i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        if (a.s != b.s) return a.s < b.s;
        if (a.e != b.e) return a.e > b.e;
        return a.index > b.index; // the same result: the later record is the outer field
    });
    QList<Span> open;
    for (Span sp : std::as_const(spans)) {
        while (!open.isEmpty() && open.last().e <= sp.s)
            m_events.append({open.last().e, 0, open.takeLast().index, true});
        if (sp.s == sp.e) {
            m_events.append({sp.s, 4, sp.index, true});
            continue;
        }
        if (!open.isEmpty())
            sp.e = qMin(sp.e, open.last().e);
        m_events.append({sp.s, 3, sp.index, true});
        open.append(sp);
    }
    while (!open.isEmpty())
        m_events.append({open.last().e, 0, open.takeLast().index, true});
    const QList<WPBookmark> &marks = m_doc->bookmarks();
    for (int i = 0; i < marks.size(); ++i) {
        const QTextCursor &c = marks[i].range;
        if (c.document() != doc)
            continue;
        const int s = c.selectionStart(), e = c.selectionEnd();
        if (s == e)
            m_events.append({s, 4, i, false});
        else {
            m_events.append({s, 2, i, false});
            m_events.append({e, 1, i, false});
        }
    }
    std::stable_sort(m_events.begin(), m_events.end(), [](const Event &a, const Event &b) {
        return a.pos != b.pos ? a.pos < b.pos : a.order < b.order;
    });
}

void Writer::events(QByteArray &out, int pos, bool blockEnd)
{
    while (m_eventAt < m_events.size() && m_events[m_eventAt].pos <= pos) {
        const Event &ev = m_events[m_eventAt++];
        if (ev.field) {
            const WPField &f = m_doc->fields()[ev.index];
            if (ev.order == 0) {
                if (!m_openFields.isEmpty() && m_openFields.last().index == ev.index) {
                    out.append("}}");
                    // The group took back the paragraph format of the paragraph it began in.
                    if (m_openFields.takeLast().block != m_block.blockNumber()) {
                        paragraphWords(out, m_block, m_blockDepth);
                        out.append(' ');
                    }
                }
                continue;
            }
            out.append("{\\field{\\*\\fldinst ");
            fieldCode(out, f.code);
            if (f.type == FieldType::FormText) {
                out.append(" {\\*\\formfield{\\fftype0{\\*\\ffname ");
                text(out, f.name, m_plain);
                out.append("}}}");
            }
            out.append("}{\\fldrslt ");
            if (ev.order == 4) {
                out.append("}}");
            } else {
                m_openFields.append({ev.index, m_block.blockNumber()});
            }
        } else {
            const QString &name = m_doc->bookmarks()[ev.index].name;
            if (ev.order == 2 || ev.order == 4) {
                out.append("{\\*\\bkmkstart ");
                text(out, name, m_plain);
                out.append('}');
            }
            if (ev.order == 1 || ev.order == 4) {
                out.append("{\\*\\bkmkend ");
                text(out, name, m_plain);
                out.append('}');
            }
        }
    }
    Q_UNUSED(blockEnd);
}

void Writer::closeOpenFields(QByteArray &out)
{
    for (; !m_openFields.isEmpty(); m_openFields.removeLast())
        out.append("}}");
}

// Fields inside the instruction come as begin, separator and end marks in the code.
void Writer::fieldCode(QByteArray &out, const QString &code)
{
    QList<bool> nested; // per open nested field: its result has begun
    qsizetype from = 0;
    for (qsizetype i = 0; i <= code.size(); ++i) {
        const char16_t c = i < code.size() ? code.at(i).unicode() : 0;
        if (i < code.size() && c != FieldBeginMark && c != FieldSeparatorMark && c != FieldEndMark)
            continue;
        text(out, QStringView(code).mid(from, i - from), m_plain);
        from = i + 1;
        if (c == FieldBeginMark) {
            out.append("{\\field{\\*\\fldinst ");
            nested.append(false);
        } else if (c == FieldSeparatorMark && !nested.isEmpty() && !nested.last()) {
            out.append("}{\\fldrslt ");
            nested.last() = true;
        } else if (c == FieldEndMark && !nested.isEmpty()) {
            out.append("}}");
            nested.removeLast();
        }
    }
    for (; !nested.isEmpty(); nested.removeLast())
        out.append("}}");
}

void Writer::paragraphWords(QByteArray &out, const QTextBlock &b, int depth)
{
    out.append("\\pard\\plain");
    if (depth > 0) {
        word(out, "intbl");
        if (depth > 1)
            word(out, "itap", depth);
    }
    blockFormat(out, b.blockFormat());
    if (QTextList *list = b.textList())
        listWords(out, list);
}

void Writer::block(QByteArray &out, const QTextBlock &b, int depth, const char *endWord)
{
    m_block = b;
    m_blockDepth = depth;
    paragraphWords(out, b, depth);
    const QTextBlockFormat bf = b.blockFormat();
    if (bf.boolProperty(ParaPageBreak))
        word(out, "page");
    if (bf.boolProperty(ParaColumnBreak))
        word(out, "column");
    out.append(' ');
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QTextCharFormat cf = frag.charFormat();
        const QString s = frag.text();
        const int fpos = frag.position();
        if (cf.isImageFormat()) {
            for (int i = 0; i < s.size(); ++i) {
                events(out, fpos + i, false);
                out.append('{');
                const WPCodePage *cp = m_plain;
                QByteArray props;
                charFormat(props, cf, &cp);
                out.append(props);
                if (!props.isEmpty())
                    out.append(' ');
                picture(out, cf, cp);
                out.append('}');
            }
            continue;
        }
        const WPCodePage *cp = m_plain;
        QByteArray props;
        charFormat(props, cf, &cp);
        int from = 0;
        while (from < s.size()) {
            events(out, fpos + from, false);
            int to = int(s.size());
            if (m_eventAt < m_events.size() && m_events[m_eventAt].pos < fpos + to)
                to = qMax(from + 1, m_events[m_eventAt].pos - fpos);
            out.append('{');
            out.append(props);
            if (!props.isEmpty())
                out.append(' ');
            text(out, QStringView(s).mid(from, to - from), cp);
            out.append('}');
            from = to;
        }
    }
    events(out, b.position() + b.length() - 1, true);
    if (endWord)
        out.append(endWord);
    out.append('\n');
}

static QList<int> gridEdges(QTextTable *t, int textWidth)
{
    const QTextTableFormat tf = t->format();
    const int cols = t->columns();
    QList<int> edges;
    const QStringList stored = tf.stringProperty(TableGridTwips).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (stored.size() == cols) {
        int last = INT_MIN;
        bool ok = true;
        for (const QString &s : stored) {
            const int e = s.toInt();
            if (e <= last) { ok = false; break; }
            edges.append(e);
            last = e;
        }
        if (ok)
            return edges;
        edges.clear();
    }
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    int pos = tf.intProperty(TableLeftTwips);
    for (int c = 0; c < cols; ++c) {
        int w = 0;
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            w = pixelsToTwips(widths[c].rawValue());
        else if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
            w = int(textWidth * widths[c].rawValue() / 100);
        if (w <= 0)
            w = qMax(1, textWidth / qMax(1, cols));
        pos += w;
        edges.append(pos);
    }
    return edges;
}

void Writer::rowDefinition(QByteArray &out, QTextTable *t, int r, const QList<int> &edges, const RowValues &rows)
{
    const QTextTableFormat tf = t->format();
    out.append("\\trowd");
    word(out, "trgaph", tf.hasProperty(TableGapTwips) ? tf.intProperty(TableGapTwips)
                                                      : pixelsToTwips(tf.cellPadding()));
    word(out, "trleft", tf.intProperty(TableLeftTwips));
    if (tf.alignment() & Qt::AlignHCenter) word(out, "trqc");
    else if (tf.alignment() & Qt::AlignRight) word(out, "trqr");
    if (const int height = rows.heights.value(r).toInt())
        word(out, "trrh", height);
    if (r < tf.headerRowCount())
        word(out, "trhdr");
    const int flags = rows.flags.value(r).toInt();
    if (flags & RowKeepTogether)
        word(out, "trkeep");
    if (flags & RowKeepWithNext)
        word(out, "trkeepfollow");
    borders(out, tf, 2);
    static const char *const rowPadding[8] = {"trpaddt", "trpaddl", "trpaddb", "trpaddr",
                                              "trpaddft", "trpaddfl", "trpaddfb", "trpaddfr"};
    padding(out, tf, TablePaddingTwips, rowPadding);
    const int cells = rowCellsEnd(t, r); // a row may end before the table's grid does
    for (int c = 0; c < cells;) {
        const QTextTableCell cell = t->cellAt(r, c);
        const int span = qMax(1, cell.columnSpan());
        const QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        if (cell.row() != r)
            word(out, "clvmrg");
        else if (cell.rowSpan() > 1)
            word(out, "clvmgf");
        if (fmt.verticalAlignment() == QTextCharFormat::AlignMiddle) word(out, "clvertalc");
        else if (fmt.verticalAlignment() == QTextCharFormat::AlignBottom) word(out, "clvertalb");
        borders(out, fmt, true);
        if (fmt.hasProperty(QTextFormat::BackgroundBrush) && fmt.background().style() != Qt::NoBrush)
            word(out, "clcbpat", colorIndex(fmt.background().color()));
        if (fmt.hasProperty(CellShadingPercent))
            word(out, "clshdng", fmt.intProperty(CellShadingPercent));
        // A cell's top padding is \clpadl and its left \clpadt, as other writers read them.
        static const char *const cellPadding[8] = {"clpadl", "clpadt", "clpadb", "clpadr",
                                                   "clpadfl", "clpadft", "clpadfb", "clpadfr"};
        padding(out, fmt, CellPaddingTwips, cellPadding);
        if (fmt.hasProperty(CellWidthPercent)) {
            word(out, "clftsWidth", 2);
            word(out, "clwWidth", fmt.intProperty(CellWidthPercent) / 2);
        }
        const int last = qMin(int(edges.size()) - 1, cell.column() + span - 1);
        word(out, "cellx", edges.value(qMax(0, last)));
        c = qMax(c + 1, cell.column() + span);
    }
}

void Writer::table(QByteArray &out, QTextTable *t, int depth)
{
    const WPPageSetup &page = m_doc->pageSetup();
    const QList<int> edges = gridEdges(t, qMax(1440, page.pageWidth - page.marginLeft - page.marginRight));
    const char *cellEnd = depth > 1 ? "\\nestcell" : "\\cell";
    const QTextTableFormat tf = t->format();
    const RowValues rows{tf.stringProperty(TableRowHeightsTwips).split(QLatin1Char(',')),
                         tf.stringProperty(TableRowFlags).split(QLatin1Char(','))};
    for (int r = 0; r < t->rows(); ++r) {
        QByteArray def;
        rowDefinition(def, t, r, edges, rows);
        if (depth == 1)
            out.append(def).append('\n');
        else // ahead of the cells too, for readers that build the row as it comes
            out.append("{\\*\\qnnestrowd").append(def).append("}\n");
        const int cells = rowCellsEnd(t, r);
        for (int c = 0; c < cells;) {
            const QTextTableCell cell = t->cellAt(r, c);
            const int span = qMax(1, cell.columnSpan());
            if (cell.row() != r) {
                // continuation of a cell merged from above: an empty cell
                out.append("\\pard\\plain");
                word(out, "intbl");
                if (depth > 1)
                    word(out, "itap", depth);
                out.append(' ').append(cellEnd).append('\n');
            } else {
                frame(out, cell.begin(), cell.end(), depth, cellEnd);
            }
            c = qMax(c + 1, cell.column() + span);
        }
        if (depth == 1) {
            out.append("\\row\n");
        } else {
            out.append("{\\*\\nesttableprops").append(def).append("\\nestrow}{\\nonesttables\\par}\n");
        }
    }
}

void Writer::frame(QByteArray &out, QTextFrame::iterator it, QTextFrame::iterator end, int depth,
                   const char *lastEnd)
{
    bool first = true;
    while (it != end && !it.atEnd()) {
        QTextFrame::iterator next = it;
        ++next;
        const bool isLast = next == end || next.atEnd();
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(child))
                table(out, t, depth + 1);
        } else {
            const QTextBlock b = it.currentBlock();
            const bool tableNext = !isLast && qobject_cast<QTextTable *>(next.currentFrame());
            if (first && tableNext && b.length() == 1 && b.textList() == nullptr) {
                // the empty paragraph Qt keeps before a table at the start of a frame
            } else if (isLast) {
                block(out, b, depth, lastEnd);
            } else {
                const char *endWord = "\\par";
                QByteArray sect;
                if (depth == 0 && !tableNext) {
                    const QTextBlock nb = next.currentBlock();
                    if (nb.isValid() && nb.blockFormat().boolProperty(ParaNewSection)) {
                        const int id = nb.blockFormat().intProperty(ParaSectionId);
                        sect.append("\\sect\n");
                        if (const WPSection *sec = m_doc->section(id))
                            section(sect, *sec);
                        else {
                            WPSection fresh;
                            fresh.id = id;
                            fresh.page = m_doc->pageSetup();
                            section(sect, fresh);
                        }
                        endWord = nullptr;
                    }
                }
                block(out, b, depth, endWord);
                if (!sect.isEmpty())
                    out.append(sect);
            }
        }
        first = false;
        it = next;
    }
}

void Writer::section(QByteArray &out, const WPSection &sec)
{
    out.append("\\sectd");
    switch (sec.breakKind) {
    case SectionBreak::Continuous: word(out, "sbknone"); break;
    case SectionBreak::NewColumn: word(out, "sbkcol"); break;
    case SectionBreak::EvenPage: word(out, "sbkeven"); break;
    case SectionBreak::OddPage: word(out, "sbkodd"); break;
    case SectionBreak::NewPage: break;
    }
    const WPPageSetup &p = sec.page;
    word(out, "pgwsxn", p.pageWidth);
    word(out, "pghsxn", p.pageHeight);
    word(out, "marglsxn", p.marginLeft);
    word(out, "margrsxn", p.marginRight);
    word(out, "margtsxn", p.marginTop);
    word(out, "margbsxn", p.marginBottom);
    word(out, "headery", p.headerY);
    word(out, "footery", p.footerY);
    if (p.gutter) word(out, "guttersxn", p.gutter);
    if (p.mirrorMargins != m_doc->pageSetup().mirrorMargins)
        word(out, "margmirsxn", p.mirrorMargins ? 1 : 0);
    if (p.landscape) word(out, "lndscpsxn");
    if (p.columns > 1) {
        word(out, "cols", p.columns);
        word(out, "colsx", p.columnSpace);
    }
    if (sec.pageNumberStart >= 0) {
        word(out, "pgnstarts", sec.pageNumberStart);
        word(out, "pgnrestart");
    }
    static const char *const pageNumberWords[] = {"pgndec", "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr"};
    if (const int f = int(sec.pageNumberFormat); f > 0 && f < int(std::size(pageNumberWords)))
        word(out, pageNumberWords[f]);
    if (sec.pageNumberX != 720) word(out, "pgnx", sec.pageNumberX);
    if (sec.pageNumberY != 720) word(out, "pgny", sec.pageNumberY);
    static const char *const alignWords[] = {nullptr, "vertalc", "vertalj", "vertalb"};
    if (const int a = int(sec.verticalAlign); a > 0 && a < int(std::size(alignWords)))
        word(out, alignWords[a]);
    if (sec.lineNumberStep > 0) {
        static const char *const restartWords[] = {"lineppage", "linerestart", "linecont"};
        word(out, "linemod", sec.lineNumberStep);
        word(out, "linex", sec.lineNumberDistance);
        word(out, "linestarts", sec.lineNumberStart);
        word(out, restartWords[qBound(0, int(sec.lineNumberRestart), 2)]);
    }
    if (sec.titlePage) word(out, "titlepg");
    out.append('\n');
    headersFooters(out, sec.id);
}

void Writer::subText(QByteArray &out, QTextDocument *doc)
{
    const QList<Event> keepEvents = m_events;
    const int keepAt = m_eventAt;
    const QList<OpenField> keepOpen = m_openFields;
    const QTextBlock keepBlock = m_block;
    const int keepDepth = m_blockDepth;
    setEvents(doc);
    QTextFrame *root = doc->rootFrame();
    frame(out, root->begin(), root->end(), 0, nullptr);
    closeOpenFields(out);
    m_events = keepEvents;
    m_eventAt = keepAt;
    m_openFields = keepOpen;
    m_block = keepBlock;
    m_blockDepth = keepDepth;
}

void Writer::headersFooters(QByteArray &out, int sectionId)
{
    static const char *const names[2][4] = {{"header", "headerf", "headerl", "headerr"},
                                            {"footer", "footerf", "footerl", "footerr"}};
    for (const WPHeaderFooter &hf : m_doc->headersFooters()) {
        if (hf.sectionId != sectionId || !hf.text)
            continue;
        out.append("{\\");
        out.append(names[hf.kind == WPHeaderFooter::Footer][hf.range]);
        out.append(' ');
        subText(out, hf.text);
        out.append("}\n");
    }
}

QByteArray Writer::run()
{
    QTextDocument *main = m_doc->textDocument();
    QByteArray body;
    body.reserve(main->characterCount() * 2 + 4096);
    const WPSection *first = nullptr;
    for (const WPSection &s : m_doc->sections())
        if (s.id == 0)
            first = &s;
    WPSection fresh;
    fresh.page = m_doc->pageSetup();
    section(body, first ? *first : fresh);
    setEvents(main);
    QTextFrame *root = main->rootFrame();
    frame(body, root->begin(), root->end(), 0, nullptr);
    closeOpenFields(body);

    // Header: fonts, colours, styles and lists are complete only now. Styles may add
    // fonts and colours, so they are written before the font table is.
    QByteArray styles;
    if (!m_doc->styles().isEmpty()) {
        styles.append("{\\stylesheet");
        for (const WPStyle &st : m_doc->styles()) {
            styles.append('{');
            if (st.kind == WPStyle::Character) {
                styles.append("\\*\\cs").append(QByteArray::number(st.number));
                if (st.additive) word(styles, "additive");
            } else if (st.kind == WPStyle::Table) {
                styles.append("\\*\\ts").append(QByteArray::number(st.number));
            } else {
                word(styles, "s", st.number);
                blockFormat(styles, st.blockFormat);
            }
            const WPCodePage *cp = m_ansi;
            charFormat(styles, st.charFormat, &cp);
            if (st.basedOn >= 0) word(styles, "sbasedon", st.basedOn);
            if (st.next >= 0) word(styles, "snext", st.next);
            styles.append(' ');
            text(styles, st.name, cp);
            styles.append(";}\n");
        }
        styles.append("}\n");
    }
    const QByteArray lists = listTables();
    QByteArray extra;
    for (const WPExtraDataItem &item : m_doc->extraData()) {
        if (!item.Options.testFlag(wpxSaveToRTF))
            continue;
        extra.append("{\\*\\qnxdata");
        word(extra, "qnxmode", item.Mode == wpxData ? 1 : 0);
        word(extra, "qnxsubtype", item.SubType);
        word(extra, "qnxopt", int(item.Options));
        extra.append("{\\*\\qnxname ");
        text(extra, item.Name, m_ansi);
        extra.append('}');
        if (!item.Text.isEmpty()) {
            extra.append("{\\*\\qnxtext ");
            text(extra, item.Text, m_ansi);
            extra.append('}');
        }
        extra.append("{\\*\\qnxbytes ");
        hex(extra, item.Data);
        extra.append("}}\n");
    }

    QByteArray out;
    out.reserve(body.size() + styles.size() + lists.size() + extra.size() + 4096);
    out.append("{\\rtf1\\ansi");
    word(out, "ansicpg", m_doc->ansiCodePage());
    word(out, "uc", 1);
    word(out, "deff", m_deff);
    word(out, "deflang", m_doc->defaultLanguage());
    if (m_fonts.isEmpty())
        fontIndex(QStringLiteral("Arial"), -1);
    out.append("\n{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const WPFontInfo &f = m_fonts[i];
        out.append("{");
        word(out, "f", i);
        if (!f.family.isEmpty())
            out.append("\\f").append(f.family.toLatin1());
        else
            word(out, "fnil");
        if (f.charset >= 0)
            word(out, "fcharset", f.charset);
        if (f.pitch)
            word(out, "fprq", f.pitch);
        out.append(' ');
        text(out, f.name, pageOf(f));
        out.append(";}");
    }
    out.append("}\n{\\colortbl;");
    for (int i = 1; i < m_colors.size(); ++i) {
        const QColor &c = m_colors[i];
        out.append("\\red").append(QByteArray::number(c.red()));
        out.append("\\green").append(QByteArray::number(c.green()));
        out.append("\\blue").append(QByteArray::number(c.blue())).append(';');
    }
    out.append("}\n");
    out.append(styles);
    out.append(lists);
    out.append(extra);
    const WPPageSetup &p = m_doc->pageSetup();
    word(out, "paperw", p.pageWidth);
    word(out, "paperh", p.pageHeight);
    word(out, "margl", p.marginLeft);
    word(out, "margr", p.marginRight);
    word(out, "margt", p.marginTop);
    word(out, "margb", p.marginBottom);
    if (p.gutter) word(out, "gutter", p.gutter);
    if (p.mirrorMargins) word(out, "margmirror");
    if (p.gutterAtTop) word(out, "gutterprl");
    if (p.landscape) word(out, "landscape");
    if (m_doc->facingPages()) word(out, "facingp");
    out.append('\n');
    out.append(body);
    out.append("}\n");
    return out;
}

} // namespace

QByteArray WPRtfWriter::toRtf()
{
    Writer w(this, document());
    return w.run();
}

bool WPRtfWriter::write(QIODevice *device)
{
    if (!device)
        return false;
    const QByteArray data = toRtf();
    return device->write(data) == data.size();
}

} // namespace wp
