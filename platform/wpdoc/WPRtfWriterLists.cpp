// RTF writer: the list words of a paragraph and the list and override tables.
#include "WPRtfWriterPrivate.h"

#include "WPListLabels.h"

namespace wp::rtfwriter {

// A number no list of the text has: for a list made here, or one whose definition
// contradicts another's of the same number.
int Writer::freshListId()
{
    if (!m_listIdsKnown) {
        m_listIdsKnown = true;
        const auto collect = [this](const QTextDocument *doc) {
            for (const QTextFormat &f : doc->allFormats())
                if (f.isListFormat() && f.hasProperty(ListId))
                    m_usedListIds.insert(f.intProperty(ListId));
        };
        collect(m_doc->textDocument());
        for (const WPHeaderFooter &hf : m_doc->headersFooters())
            if (hf.text)
                collect(hf.text);
    }
    while (m_usedListIds.contains(m_nextListId))
        ++m_nextListId;
    m_usedListIds.insert(m_nextListId);
    return m_nextListId++;
}

namespace {

// Whether two lists show a level the same way (they may differ in indents).
bool sameLevel(const QTextListFormat &a, const QTextListFormat &b)
{
    return a.style() == b.style() && a.intProperty(ListNumberFormat) == b.intProperty(ListNumberFormat) &&
           a.stringProperty(ListLevelText) == b.stringProperty(ListLevelText) &&
           a.intProperty(ListStartAt) == b.intProperty(ListStartAt);
}

} // namespace

void Writer::listWords(QByteArray &out, QTextList *list)
{
    const QTextListFormat lf = list->format();
    auto cached = m_listIds.constFind(list);
    int id = cached != m_listIds.constEnd() ? *cached : lf.hasProperty(ListId) ? lf.intProperty(ListId) : freshListId();
    const int level =
        lf.hasProperty(ListLevel) ? qBound(0, lf.intProperty(ListLevel), 8) : qBound(0, lf.indent() - 1, 8);
    QPair<int, int> key(id, lf.intProperty(ListOverrideKey));
    auto it = m_listIndex.constFind(key);
    // A file that defines one list number twice: the list of the other definition gets a
    // number of its own, or the copy would show it as the first.
    if (cached == m_listIds.constEnd() && it != m_listIndex.constEnd() && m_lists[*it].present[level] &&
        !sameLevel(m_lists[*it].levels[level], lf)) {
        id = freshListId();
        key.first = id;
        it = m_listIndex.constFind(key);
    }
    if (cached == m_listIds.constEnd())
        m_listIds.insert(list, id);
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

// The item's label as text, for readers that do not read the list table.
void Writer::listText(QByteArray &out, const QTextBlock &b)
{
    out.append("{\\listtext\\pard\\plain ");
    text(out, listItemLabel(b), m_plain);
    out.append("\\tab}");
}

void Writer::listLevel(QByteArray &lists, const QTextListFormat &lf, bool present, int level, int startAt)
{
    int nfc = 0;
    if (present && lf.hasProperty(ListNumberFormat)) {
        nfc = lf.intProperty(ListNumberFormat);
    } else if (present) {
        switch (lf.style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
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
        ltext = lf.style() == QTextListFormat::ListCircle   ? QStringLiteral("o")
                : lf.style() == QTextListFormat::ListSquare ? QString(QChar(0x25AA))
                                                            : QString(QChar(0x2022));
    } else {
        ltext = QString(QChar(char16_t(level))) + QLatin1Char('.');
    }
    lists.append("{\\leveltext\\'");
    static const char digits[] = "0123456789abcdef";
    const int len = qMin<int>(255, ltext.size());
    lists.append(digits[len >> 4]).append(digits[len & 15]);
    // Other readers find the level numbers in the text by the offsets \levelnumbers gives.
    QByteArray numbers;
    for (int i = 0; i < len; ++i) {
        const QChar ch = ltext.at(i);
        if (ch.unicode() < 0x20) {
            lists.append("\\'").append(digits[ch.unicode() >> 4]).append(digits[ch.unicode() & 15]);
            numbers.append("\\'").append(digits[(i + 1) >> 4]).append(digits[(i + 1) & 15]);
        } else {
            text(lists, QStringView(&ch, 1), m_ansi);
        }
    }
    lists.append(";}{\\levelnumbers").append(numbers).append(";}");
    if (lf.hasProperty(ListBulletFont))
        word(lists, "f", fontIndex(lf.stringProperty(ListBulletFont), -1));
    if (lf.hasProperty(ListComplexFont)) {
        word(lists, "rtlch");
        word(lists, "af", fontIndex(lf.stringProperty(ListComplexFont), -1));
        word(lists, "ltrch");
    }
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
    auto startOf = [](const QTextListFormat &lf) {
        return lf.hasProperty(ListStartAt) ? lf.intProperty(ListStartAt) : 1;
    };
    // The level as the definition gives it: from the first list that does not override
    // it if there is one, else from the first that has it.
    struct Sources
    {
        const ListOut *level[9] = {};
    };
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
            if (!from || (!from->present[level] && lo.present[level]) ||
                (from->overrides(level) && lo.present[level] && !lo.overrides(level)))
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

} // namespace wp::rtfwriter
