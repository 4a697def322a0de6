// RTF writer: character and paragraph formats, borders and padding.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

// Turns Qt text formats into RTF control words, appended to a buffer by way of word(). The methods
// test one property after another, and a property that is not set mostly writes nothing, so
// whatever the reader already has in force stays. Fonts and colours go out as numbers from
// fontIndex and colorIndex, not as names. The character method also hands back, through cp, the
// code page of the font it wrote, and leaves cp alone when it writes no font word. The paragraph
// method passes its format on to the border method, which picks its words by target.
void Writer::charFormat(QByteArray &out, const QTextCharFormat &cf, const WPCodePage **cp)
{
    const QStringList families = cf.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    // A font of the file's table without a name is still a font of its own.
    const auto nameless = [this] {
        return std::any_of(m_fonts.cbegin(), m_fonts.cend(), [](const WPFontInfo &f) { return f.name.isEmpty(); });
    };
    // Complex-script text's font and size, then the fonts by kind of character, in the
    // order other writers give them.
    const auto scriptFont = [&](int property) {
        // -1 stands for a font that is not given; the tests below take 0 as a real font number.
        return cf.hasProperty(property) ? docFont(cf.intProperty(property)) : -1;
    };
    const int complex = scriptFont(CharFontComplex);
    if (complex >= 0 || cf.hasProperty(CharSizeComplex)) {
        // The words between rtlch and ltrch apply to complex-script text only. Without the closing
        // ltrch, the font and size that follow would be taken for that text too.
        word(out, "rtlch");
        if (complex >= 0)
            word(out, "af", complex);
        if (cf.hasProperty(CharSizeComplex))
            word(out, "afs", qBound(1, cf.intProperty(CharSizeComplex), 3276));
        word(out, "ltrch");
    }
    const int low = scriptFont(CharFontLowAnsi), high = scriptFont(CharFontHighAnsi);
    const int eastAsian = scriptFont(CharFontEastAsian);
    if (low >= 0 || high >= 0 || eastAsian >= 0)
        word(out, "loch");
    // An empty family name counts only if the format does carry a family list and the font table
    // has a nameless font to point to. Otherwise no font word is written.
    if (!family.isEmpty() || (!families.isEmpty() && nameless())) {
        const int charset = cf.hasProperty(CharFontCharset) ? cf.intProperty(CharFontCharset) : -1;
        const int index = fontIndex(family, charset);
        word(out, "f", index);
        *cp = pageOf(m_fonts[index]);
    }
    if (low >= 0)
        word(out, "af", low);
    if (high >= 0) {
        word(out, "hich");
        word(out, "af", high);
    }
    if (eastAsian >= 0) {
        word(out, "dbch");
        word(out, "af", eastAsian);
    }
    // RTF counts font sizes in half points, so 10.5 pt goes out as fs21. A run without a size gets
    // the document default, unless that is zero.
    if (cf.hasProperty(QTextFormat::FontPointSize))
        word(out, "fs", qRound(cf.fontPointSize() * 2));
    else if (m_defaultHalfPoints)
        word(out, "fs", m_defaultHalfPoints);
    if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold)
        word(out, "b");
    if (cf.fontItalic())
        word(out, "i");
    if (cf.hasProperty(CharUnderlineKind) || cf.fontUnderline() ||
        (cf.hasProperty(QTextFormat::TextUnderlineStyle) && cf.underlineStyle() != QTextCharFormat::NoUnderline)) {
        // A kind given by the property wins over Qt's underline style. The property reads as 0
        // when missing, so the switch below must then set the kind.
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
        // Indexed by the value of UnderlineKind, so the order must match the enum. Value 8 gives
        // ulwave; 0 and values past the end write nothing, so ulnone is never written.
        static const char *const words[] = {"ulnone", "ul", "ulw", "uldb", "uld", "uldash", "uldashd", "uldashdd",
            "ulwave", "ulth", "ululdbwave", "ulhwave", "ulldash", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
            "ulthldash"};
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
        // Both words take a positive amount, so an offset of -6 becomes dn6.
        const int off = cf.intProperty(CharBaselineOffset);
        if (off > 0)
            word(out, "up", off);
        else if (off < 0)
            word(out, "dn", -off);
    }
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
        word(out, "cf", colorIndex(cf.foreground().color()));
    // When a shading colour is set too, the background goes out as a highlight only if
    // CharHighlight says so; otherwise chcbpat alone carries the colour.
    if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush &&
        (cf.boolProperty(CharHighlight) || !cf.hasProperty(CharShadingColor)))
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

// The first four entries of words name the sides and the last four their units: side 1 uses
// words[1] and words[5]. The four properties from base on must be consecutive and in the same
// order. A padding of zero is still written if it is set.
void Writer::padding(QByteArray &out, const QTextFormat &fmt, int base, const char *const words[8])
{
    for (int side = 0; side < 4; ++side) {
        if (!fmt.hasProperty(base + side))
            continue;
        word(out, words[side], fmt.intProperty(base + side));
        word(out, words[side + 4], 3); // twips
    }
}

// The target picks the row of side words: 0 for paragraphs, 1 for cells, 2 for table rows. It is
// used as an index unchecked, so it must be one of these.
void Writer::borders(QByteArray &out, const QTextFormat &fmt, int target)
{
    static const char *const sideWords[3][6] = {{"brdrt", "brdrl", "brdrb", "brdrr"},
        {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"},
        {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"}};
    static const char *const kinds[] = {"brdrnone", "brdrs", "brdrth", "brdrdb", "brdrdot", "brdrdash", "brdrhair",
        "brdrdashd", "brdrdashdd", "brdrtriple", "brdrwavy", "brdrinset", "brdroutset", "brdremboss", "brdrengrave"};
    // Only the table row has the two inner borders; the last two entries of the other rows are
    // null and must not be reached.
    for (int side = 0; side < (target == 2 ? 6 : 4); ++side) {
        const int kindProp = borderProperty(side, BorderKind);
        if (!fmt.hasProperty(kindProp))
            continue;
        // The side word has to come first, because the kind, width, space and colour after it
        // apply to the side named last.
        word(out, sideWords[target][side]);
        // Kinds out of range are clamped, so 99 gives brdrengrave. Kind 0 writes brdrnone, which
        // states outright that there is no border.
        const int k = qBound(0, fmt.intProperty(kindProp), int(std::size(kinds)) - 1);
        word(out, kinds[k]);
        if (fmt.hasProperty(borderProperty(side, BorderWidthTwips)))
            word(out, "brdrw", fmt.intProperty(borderProperty(side, BorderWidthTwips)));
        if (fmt.hasProperty(borderProperty(side, BorderSpaceTwips)))
            word(out, "brsp", fmt.intProperty(borderProperty(side, BorderSpaceTwips)));
        if (fmt.hasProperty(borderProperty(side, BorderColor))) {
            const int rgb = fmt.intProperty(borderProperty(side, BorderColor));
            // A negative value means no colour. An opaque QRgb with its alpha byte of 0xFF is
            // negative as an int, so the property must hold the colour without alpha.
            if (rgb >= 0)
                word(out, "brdrcf", colorIndex(QColor::fromRgb(QRgb(rgb))));
        }
    }
}

void Writer::blockFormat(QByteArray &out, const QTextBlockFormat &bf)
{
    if (bf.hasProperty(ParaStyle))
        word(out, "s", bf.intProperty(ParaStyle));
    // alignment() answers left even when nothing is set, so the last branch has to ask for the
    // property itself.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        word(out, "qc");
    else if (a & Qt::AlignRight)
        word(out, "qr");
    else if (a & Qt::AlignJustify)
        word(out, "qj");
    else if (bf.hasProperty(QTextFormat::BlockAlignment))
        word(out, "ql"); // may override a style
    if (bf.leftMargin() != 0)
        word(out, "li", pixelsToTwips(bf.leftMargin()));
    if (bf.rightMargin() != 0)
        word(out, "ri", pixelsToTwips(bf.rightMargin()));
    if (bf.textIndent() != 0)
        word(out, "fi", pixelsToTwips(bf.textIndent()));
    if (bf.topMargin() != 0)
        word(out, "sb", pixelsToTwips(bf.topMargin()));
    if (bf.bottomMargin() != 0)
        word(out, "sa", pixelsToTwips(bf.bottomMargin()));
    if (bf.hasProperty(QTextFormat::LineHeightType)) {
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With slmult1, 240 is a single line: a height of 150 percent gives sl360.
            word(out, "sl", qRound(bf.lineHeight() * 240.0 / 100.0));
            word(out, "slmult", 1);
            break;
        case QTextBlockFormat::FixedHeight:
            // The sign carries the meaning: a negative sl is an exact height, a positive one a
            // minimum.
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
    if (bf.nonBreakableLines())
        word(out, "keep");
    if (bf.boolProperty(ParaKeepNext))
        word(out, "keepn");
    if ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !bf.boolProperty(ParaPageBreak))
        word(out, "pagebb");
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    const QString leaders = bf.stringProperty(ParaTabLeaders);
    static const char *const leaderWords[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
    for (int i = 0; i < tabs.size(); ++i) {
        // One digit per tab, matched by position: "02" gives the second tab tlhyph. Tabs past the
        // end of the string, and characters outside 1 to 5, get no leader.
        const int leader = i < leaders.size() ? leaders.at(i).unicode() - u'0' : 0;
        if (leader > 0 && leader < 6)
            word(out, leaderWords[leader]);
        switch (tabs[i].type) {
        case QTextOption::RightTab: word(out, "tqr"); break;
        case QTextOption::CenterTab: word(out, "tqc"); break;
        case QTextOption::DelimiterTab: word(out, "tqdec"); break;
        default: break;
        }
        // tx completes the tab stop, so its leader and kind must already stand before it. A left
        // tab has no kind word.
        word(out, "tx", pixelsToTwips(tabs[i].position));
    }
    // Goes out as raw RTF, so the property must hold whole control words and balanced braces.
    if (bf.hasProperty(ParaFrameRtf))
        out.append(bf.property(ParaFrameRtf).toByteArray());
    // The false converts to target 0, the paragraph words.
    borders(out, bf, false);
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        word(out, "cbpat", colorIndex(bf.background().color()));
    // Written unscaled; RTF reads it in hundredths of a percent, so 2500 means 25 percent.
    if (bf.hasProperty(ParaShadingPercent))
        word(out, "shading", bf.intProperty(ParaShadingPercent));
}

} // namespace wp::rtfwriter
