// RTF reader: the font, colour and style tables, the list table and its overrides,
// paragraph numbering of the older kind, and the document information.
#include "WPRtfParser.h"

namespace wp::rtfreader {

// Files the entry collected in m_font under the number in m_fontNumber. The document's fonts and
// m_fontUse run in parallel, so a position found through m_fontIndex must be valid in both; change
// them together. Calling this with no entry open does nothing.
void Parser::commitFont()
{
    if (!m_fontOpen)
        return;
    m_fontOpen = false;
    QString name = m_font.name.trimmed();
    // The semicolon ends the entry and is not part of the name: "Arial;" is kept as "Arial".
    if (name.endsWith(QLatin1Char(';')))
        name.chop(1);
    m_font.name = name;
    // A negative charset means none was given. Then, or where the charset has no code page, cp is
    // 0 and the font use carries a null page.
    const int cp = m_font.charset >= 0 ? WPCodePage::forCharset(m_font.charset) : 0;
    const FontUse use{QStringList{m_font.name}, cp ? WPCodePage::get(cp) : nullptr};
    if (m_fontNumber >= 0) {
        // A number given again names the font anew, as other readers take it.
        if (const auto known = m_fontIndex.constFind(m_fontNumber); known != m_fontIndex.constEnd()) {
            // The entry is overwritten in place, so positions already handed out stay valid.
            m_doc->fonts()[*known] = m_font;
            m_fontUse[*known] = use;
        } else if (m_doc->fonts().size() < 65536) {
            // The size is read before the append, which makes it the position the new font is
            // about to take: 0 for the first font.
            m_fontIndex.insert(m_fontNumber, m_doc->fonts().size());
            m_doc->fonts().append(m_font);
            m_fontUse.append(use);
        }
    }
    // Reset even when the entry was not stored, so that nothing of it leaks into the next one.
    m_font = WPFontInfo();
    m_fontNumber = -1;
}

// Builds the style from two sources: m_style holds what the style words and the name gave, while
// the character and paragraph formats come from the state of the closing group.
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
    // The state keeps tab stops apart from the block format, so they have to be merged in here.
    // Leaders go along only when there are tabs for them to belong to.
    if (!s.tabs.isEmpty()) {
        bf.setTabPositions(s.tabs);
        if (!s.leaders.isEmpty())
            bf.setProperty(ParaTabLeaders, s.leaders);
    }
    m_style.blockFormat = bf;
    // Once 65536 styles are held, further ones are dropped, but m_style is still emptied for the
    // next entry.
    if (m_doc->styles().size() < 65536)
        m_doc->styles().append(m_style);
    m_style = WPStyle();
}

// The member of the document information a destination's text goes to.
QString *Parser::infoText(Dest d)
{
    WPDocumentInfo &info = m_doc->info();
    switch (d) {
    case Dest::InfoTitle: return &info.title;
    case Dest::InfoSubject: return &info.subject;
    case Dest::InfoAuthor: return &info.author;
    case Dest::InfoKeywords: return &info.keywords;
    case Dest::InfoComments: return &info.comments;
    // Null means the destination is not one of the five. headerWord passes only those five and so
    // uses the result unchecked.
    default: return nullptr;
    }
}

// Takes the number used in the file, not a position in the font list, and applies both the font's
// look and its code page to the current state.
void Parser::setFont(int number)
{
    State &s = st();
    auto it = m_fontIndex.constFind(number);
    if (it == m_fontIndex.constEnd()) {
        // With an unknown number the families already set stay as they are; only the code page
        // falls back to the document's own.
        s.cp = m_ansi;
        return;
    }
    const WPFontInfo &font = m_doc->fonts().at(*it);
    s.cf.setFontFamilies(m_fontUse.at(*it).families);
    // The property is cleared where the font has no charset, or that of the font set before would
    // remain.
    if (font.charset >= 0)
        s.cf.setProperty(CharFontCharset, font.charset);
    else
        s.cf.clearProperty(CharFontCharset);
    s.cp = fontPage(*it);
    cfChanged();
}

// Stores what a group has gathered at the moment it closes. It works from the closing group's
// state, since the values are complete only then.
void Parser::endHeaderDestination(const State &closing)
{
    switch (closing.dest) {
    case Dest::FontTable: {
        // The last entry may still be open. It has to be filed before the lookup below, or a
        // default font that comes last would not be found.
        commitFont();
        // The default font is known once the table is read.
        // Without one, text without a font of its own shows in the program's font, as other
        // readers show it, and the copy names none either.
        const int index = m_fontIndex.value(m_deff, -1);
        m_doc->setDefaultFont(index);
        if (index >= 0) {
            QFont font = m_doc->textDocument()->defaultFont();
            font.setFamilies({m_doc->fonts().at(index).name});
            font.setPointSizeF(12);
            m_doc->textDocument()->setDefaultFont(font);
        }
        break;
    }
    case Dest::StyleEntry: commitStyle(closing); break;
    case Dest::ListLevel:
        // A level belongs either to an override or to a list definition; listWord noted which when
        // the level began.
        if (m_levelInLfo) {
            m_levelInLfo = false;
            // m_lfoCount counts from 1, so the first override level goes to levels[0]. Levels past
            // the ninth are ignored.
            if (m_lfoCount > 0 && m_lfoCount <= 9) {
                LevelOverride &lo = m_override.levels[m_lfoCount - 1];
                // Having a text decides the case: such a level replaces the list's level as a
                // whole. Otherwise its start number is used, and only if a start override was
                // announced and no number has been given yet.
                if (m_level.hasText) {
                    lo.format = true;
                    lo.level = m_level;
                } else if (lo.start && lo.startAt == INT_MIN) {
                    // A level without a text of its own only gives the start number.
                    lo.startAt = m_level.start;
                }
            }
        } else if (m_list.levels.size() < 9) {
            // The order of the levels in the file is their only index: the third one appended is
            // found by listFor at level 2.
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
        // A number still at -1 was never given, and the override is not stored. Number 0 is filed
        // under ListNumberZero, so a lookup must use that key.
        if (m_overrides.size() < 4096)
            if (m_overrideLs >= 0)
                m_overrides.insert(m_overrideLs > 0 ? m_overrideLs : ListNumberZero, m_override);
        break;
    default: break;
    }
}

// Many of these words depend on the destination: inside a table they describe the entry being
// read, elsewhere they change the current formatting or do nothing.
void Parser::headerWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_fonttbl:
        setDest(Dest::FontTable);
        m_fontOpen = true;
        break;
    case Kw::k_f:
        // In the font table the number starts an entry, and the code page returns to the
        // document's own so that the previous font's page is not used for this name. Elsewhere the
        // word selects a font, but only if it carries a number.
        if (s.dest == Dest::FontTable) {
            m_fontOpen = true;
            m_fontNumber = v;
            s.cp = m_ansi;
        } else if (hasParam) {
            setFont(param);
        }
        break;
    case Kw::k_fcharset:
        if (s.dest == Dest::FontTable) {
            // The font's name is in the font's own code page.
            m_font.charset = qBound(0, v, 255);
            const int cp = WPCodePage::forCharset(m_font.charset);
            s.cp = cp ? WPCodePage::get(cp) : m_ansi;
        }
        break;
    case Kw::k_fnil:
        if (s.dest == Dest::FontTable)
            m_font.family.clear();
        break;
    case Kw::k_froman:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("roman");
        break;
    case Kw::k_fswiss:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("swiss");
        break;
    case Kw::k_fmodern:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("modern");
        break;
    case Kw::k_fscript:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("script");
        break;
    case Kw::k_fdecor:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("decor");
        break;
    case Kw::k_ftech:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("tech");
        break;
    case Kw::k_fbidi:
        if (s.dest == Dest::FontTable)
            m_font.family = QStringLiteral("bidi");
        break;
    case Kw::k_fprq:
        if (s.dest == Dest::FontTable)
            m_font.pitch = qBound(0, v, 2);
        break;
    case Kw::k_colortbl:
        setDest(Dest::ColorTable);
        m_colors.clear();
        break;
    case Kw::k_red: m_red = v; break;
    case Kw::k_green: m_green = v; break;
    case Kw::k_blue: m_blue = v; break;
    case Kw::k_stylesheet: setDest(Dest::StyleSheet); break;
    case Kw::k_s:
        // Inside a style entry the number names the style being defined; in other places it picks
        // the style of the current state, with negative numbers taken as 0.
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Paragraph;
        } else {
            s.style = qMax(0, v);
        }
        break;
    case Kw::k_cs:
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Character;
        } else {
            s.cf.setProperty(CharStyle, v);
            cfChanged();
        }
        break;
    case Kw::k_ds:
    case Kw::k_ts:
        if (s.dest == Dest::StyleEntry) {
            m_style.number = v;
            m_style.kind = WPStyle::Table;
        }
        break;
    case Kw::k_sbasedon:
        if (s.dest == Dest::StyleEntry)
            m_style.basedOn = v;
        break;
    case Kw::k_snext:
        if (s.dest == Dest::StyleEntry)
            m_style.next = v;
        break;
    case Kw::k_additive:
        if (s.dest == Dest::StyleEntry)
            m_style.additive = true;
        break;
    // The document information: other members of the group are passed over.
    case Kw::k_info: setDest(Dest::Info); break;
    case Kw::k_title:
    case Kw::k_subject:
    case Kw::k_author:
    case Kw::k_keywords:
    case Kw::k_doccomm: {
        // Outside the information group the text is skipped, so it cannot overwrite the document's
        // own entries.
        if (s.dest != Dest::Info) {
            setDest(Dest::Skip);
            break;
        }
        const Dest d = kw == Kw::k_title      ? Dest::InfoTitle
                       : kw == Kw::k_subject  ? Dest::InfoSubject
                       : kw == Kw::k_author   ? Dest::InfoAuthor
                       : kw == Kw::k_keywords ? Dest::InfoKeywords
                                              : Dest::InfoComments;
        // Emptied first, so a repeated group replaces the earlier text instead of adding to it.
        infoText(d)->clear();
        setDest(d);
        break;
    }
    default: break;
    }
}

namespace {

// The style and properties of a list format for a level of a list definition.
void describeLevel(QTextListFormat &lf, const ListLevelDef &lv)
{
    // The Qt style is only the nearest match: a format not named here shows as decimal. The exact
    // number is kept in ListNumberFormat below.
    switch (NumberFormat(lv.nfc)) {
    case NumberFormat::UpperRoman: lf.setStyle(QTextListFormat::ListUpperRoman); break;
    case NumberFormat::LowerRoman: lf.setStyle(QTextListFormat::ListLowerRoman); break;
    case NumberFormat::UpperLetter: lf.setStyle(QTextListFormat::ListUpperAlpha); break;
    case NumberFormat::LowerLetter: lf.setStyle(QTextListFormat::ListLowerAlpha); break;
    case NumberFormat::Bullet: {
        // The first character of the text picks the shape. A bullet level without text is taken as
        // U+2022 and becomes a disc.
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
    // Qt would otherwise add its own list indent, which is 1 by default, to the indents kept in
    // twips below.
    lf.setIndent(0);
    lf.setProperty(ListNumberFormat, lv.nfc);
    lf.setProperty(ListStartAt, lv.start);
    // An empty text that was given is recorded too, which keeps it distinct from no text at all.
    if (lv.hasText)
        lf.setProperty(ListLevelText, lv.text);
    if (!lv.font.isEmpty())
        lf.setProperty(ListBulletFont, lv.font);
    if (!lv.complexFont.isEmpty())
        lf.setProperty(ListComplexFont, lv.complexFont);
    if (lv.noRestart)
        lf.setProperty(ListNoRestart, true);
    lf.setProperty(ListIndentTwips, lv.li);
    lf.setProperty(ListFirstIndentTwips, lv.fi);
}

} // namespace

// Returns the list for a list number and level, creating it at the sink's cursor on first use.
// Callers must expect null, which comes back when the number leads to no list or the sink holds
// too many.
QTextList *Parser::listFor(Sink &s, int ls, int ilvl)
{
    ilvl = qBound(0, ilvl, 8);
    // The level is at most 8 and fits in the low byte, so keys cannot collide: number 3 at level 2
    // gives 3 * 256 + 2 = 770.
    const qint64 key = (qint64(ls) << 8) | ilvl;
    auto it = s.lists.constFind(key);
    // An entry that has become null counts as missing, and the list is made anew.
    if (it != s.lists.constEnd() && *it)
        return *it;
    if (s.lists.size() > 4096)
        return nullptr;
    const auto ov = m_overrides.constFind(ls);
    // A number without an override is tried as the id of a list definition itself.
    const int listId = ov != m_overrides.constEnd() ? ov->listId : ls;
    if (ov == m_overrides.constEnd() && !m_listDefs.contains(listId))
        return nullptr; // a list number without a list: the paragraph keeps its indents only
    const ListDef def = m_listDefs.value(listId);
    // An override may point to an unknown list, or the definition may have fewer levels than asked
    // for; a default level then stands in.
    ListLevelDef lv = ilvl < def.levels.size() ? def.levels[ilvl] : ListLevelDef();
    QTextListFormat lf;
    if (ov != m_overrides.constEnd() && ov->any()) {
        // Lists of one definition with overrides of their own stay apart when written.
        lf.setProperty(ListOverrideKey, ls);
        const LevelOverride &lo = ov->levels[ilvl];
        // Taken before lv can be replaced, since the definition's own start is needed further
        // down.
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
        // Runs after the format override so that an explicit start wins over the one in the
        // replacing level. If the definition starts at 1 and the override says 5, the list starts
        // at 5 and ListBaseStartAt keeps 1.
        if (lo.start) {
            if (lo.startAt != INT_MIN)
                lv.start = lo.startAt;
            kind |= ListOverridesStart;
            // With a format override the base level stored above already holds the original start.
            if (!lo.format)
                lf.setProperty(ListBaseStartAt, baseStart);
        }
        if (kind)
            lf.setProperty(ListOverride, kind);
    }
    // Must follow the overrides, as it writes the level that is actually in effect.
    describeLevel(lf, lv);
    lf.setProperty(ListId, listId);
    lf.setProperty(ListLevel, ilvl);
    QTextList *list = s.cur.createList(lf); // the cursor's block becomes its first item
    // Later paragraphs with the same number and level find this entry and can join the same list.
    s.lists.insert(key, list);
    ++m_listsMade;
    return list;
}

// Words with a meaning of their own inside a level of the list table; false for the
// words that keep their usual meaning there.
bool Parser::listLevelWord(Kw kw, const Arg &a)
{
    const int v = a.v;
    const bool on = a.on;
    switch (kw) {
    case Kw::k_levelnfc: m_level.nfc = qBound(0, v, 255); return true;
    case Kw::k_levelstartat: m_level.start = qBound(-32768, v, 32767); return true;
    case Kw::k_levelnorestart: m_level.noRestart = on; return true;
    case Kw::k_fi: m_level.fi = clampTwips(v); return true;
    case Kw::k_li: m_level.li = clampTwips(v); return true;
    // The font is needed twice: its name is kept for the number or bullet, and setFont makes it
    // current for the text that follows in the group.
    case Kw::k_f: {
        auto fi = m_fontIndex.constFind(v);
        if (fi != m_fontIndex.constEnd())
            m_level.font = m_doc->fonts().at(*fi).name;
        setFont(v);
        return true;
    }
    case Kw::k_af: {
        if (const auto fi = m_fontIndex.constFind(v); fi != m_fontIndex.constEnd())
            m_level.complexFont = m_doc->fonts().at(*fi).name;
        return true;
    }
    case Kw::k_leveltext:
        m_levelText.clear();
        setDest(Dest::LevelText);
        return true;
    default: return false;
    }
}

// Words are accepted only in the destination they belong to. They reset and fill m_list, m_level
// and m_override, which endHeaderDestination stores as the groups close.
void Parser::listWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_listtable: setDest(Dest::ListTable); break;
    case Kw::k_list:
        if (s.dest == Dest::ListTable) {
            m_list = ListDef();
            setDest(Dest::List);
        } else {
            setDest(Dest::Skip); // a list outside the list table defines nothing
        }
        break;
    case Kw::k_listid:
        if (s.dest == Dest::List)
            m_list.id = v;
        else if (s.dest == Dest::ListOverride)
            m_overrideId = v;
        break;
    case Kw::k_listlevel:
        if (s.dest == Dest::List || s.dest == Dest::LfoLevel) {
            m_level = ListLevelDef();
            // Read from the destination before setDest moves on to the level; afterwards the two
            // cases could not be told apart.
            m_levelInLfo = s.dest == Dest::LfoLevel;
            setDest(Dest::ListLevel);
        }
        break;
    case Kw::k_levelstartat:
        // Applies to a start number standing directly in the override level. In the second such
        // level, a value of 4 sets levels[1].startAt to 4.
        if (s.dest == Dest::LfoLevel && m_lfoCount > 0 && m_lfoCount <= 9)
            m_override.levels[m_lfoCount - 1].startAt = qBound(-32768, v, 32767);
        break;
    case Kw::k_levelnfc:
    case Kw::k_leveltext: break;
    case Kw::k_lfolevel:
        if (s.dest == Dest::ListOverride) {
            // Override levels are matched to list levels by their order. The count may run past
            // nine, and the range checks elsewhere then ignore the surplus.
            ++m_lfoCount;
            setDest(Dest::LfoLevel);
        }
        break;
    case Kw::k_listoverridestartat:
        // Only marks that the start is overridden; the number comes from the start word or from a
        // nested level.
        if (s.dest == Dest::LfoLevel && m_lfoCount > 0 && m_lfoCount <= 9)
            m_override.levels[m_lfoCount - 1].start = true;
        break;
    case Kw::k_listoverrideformat: break; // the level that follows replaces the list's
    case Kw::k_listoverridetable: setDest(Dest::ListOverrideTable); break;
    case Kw::k_listoverride:
        if (s.dest == Dest::ListOverrideTable) {
            m_overrideId = 0;
            // Stays -1 until a number is read, which keeps an override without one from being
            // stored.
            m_overrideLs = -1;
            m_override = OverrideDef();
            m_lfoCount = 0;
            setDest(Dest::ListOverride);
        }
        break;
    // paragraph numbering of the older kind: a list of its own per kind and level
    case Kw::k_pn:
        // Each definition starts from defaults, decimal from 1 at the top level, so nothing
        // carries over from the previous one.
        m_pnActive = true;
        m_pnNfc = 0;
        m_pnStart = 1;
        m_pnLevel = 0;
        m_pnBefore.clear();
        m_pnAfter.clear();
        setDest(Dest::PnDef);
        break;
    case Kw::k_pntxtb:
        m_pnBefore.clear();
        setDest(Dest::PnTextBefore);
        break;
    case Kw::k_pntxta:
        m_pnAfter.clear();
        setDest(Dest::PnTextAfter);
        break;
    case Kw::k_pnlvlblt: m_pnNfc = int(NumberFormat::Bullet); break;
    case Kw::k_pnlvlbody: break;
    case Kw::k_pnlvlcont: m_pnActive = false; break; // a paragraph that continues an item: no number
    // The file counts levels from 1, the lists from 0: 3 becomes 2, while 0 stays 0 and 12 is cut
    // to 8.
    case Kw::k_pnlvl: m_pnLevel = qBound(0, v - 1, 8); break;
    case Kw::k_pndec: m_pnNfc = 0; break;
    case Kw::k_pnucltr: m_pnNfc = int(NumberFormat::UpperLetter); break;
    case Kw::k_pnlcltr: m_pnNfc = int(NumberFormat::LowerLetter); break;
    case Kw::k_pnucrm: m_pnNfc = int(NumberFormat::UpperRoman); break;
    case Kw::k_pnlcrm: m_pnNfc = int(NumberFormat::LowerRoman); break;
    case Kw::k_pnstart: m_pnStart = qBound(0, v, 32767); break;
    default: break;
    }
}

} // namespace wp::rtfreader
