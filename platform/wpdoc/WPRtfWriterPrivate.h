// The RTF writer's state, shared by the files that write the document by topic:
// WPRtfWriter.cpp (the body, paragraphs, fields and marks, the header tables),
// WPRtfWriterFormats.cpp (character and paragraph formats, borders), WPRtfWriterLists.cpp
// (the list table), WPRtfWriterObjects.cpp (pictures, shapes, field codes),
// WPRtfWriterTables.cpp (tables) and WPRtfWriterSections.cpp (sections, headers, footers).
#pragma once

#include "WPCodePage.h"
#include "WPParagraphView.h"
#include "WPRtf.h"

#include <QBuffer>
#include <QImage>
#include <QIODevice>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <utility>

namespace wp::rtfwriter {

struct Event
{
    int pos;
    int order; // 0 field end, 1 bookmark end, 2 bookmark start, 3 field start, 4 empty item
    int index; // into fields or bookmarks
    bool field;
};

struct ListOut
{
    int id = 0;
    int overrideKey = 0; // lists of one definition with overrides of their own differ in it
    QTextListFormat levels[9];
    bool present[9] = {};
    int overrides(int level) const { return present[level] ? levels[level].intProperty(ListOverride) : 0; }
};

class Writer
{
public:
    Writer(WPRtfWriter *owner, WPDocument *doc) : m_owner(owner), m_doc(doc)
    {
        m_ansi = WPCodePage::get(doc->ansiCodePage());
        // Keep the document's font table first so that numbers and sets survive.
        for (const WPFontInfo &f : doc->fonts())
            m_docFonts.append(addFont(f));
        m_colors.append(QColor()); // index 0: automatic
        // Text after \plain is read in the default font's code page.
        // A text read without a default font is written without one (-1).
        m_deff = doc->defaultFont() < 0 ? -1 : doc->defaultFont() < m_fonts.size() ? doc->defaultFont() : 0;
        m_plain = m_deff >= 0 && m_deff < m_fonts.size() ? pageOf(m_fonts[m_deff]) : m_ansi;
        // Text without a size of its own shows in the text's default size; other readers
        // take 12 pt for it.
        const QFont font = doc->textDocument()->defaultFont();
        const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
        if (size > 0 && qRound(size * 2) != 24)
            m_defaultHalfPoints = qRound(size * 2);
    }

    QByteArray run();

private:
    int addFont(const WPFontInfo &f)
    {
        const FontKey key{f.name, f.charset};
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
        auto it = m_fontKeys.constFind(FontKey{name, charset});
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
        char digits[24];
        const char *end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append('\\').append(w).append(digits, end - digits);
    }
    void text(QByteArray &out, QStringView s, const WPCodePage *cp);
    // Paper size and margins, each only where the file gave it or it was set since (it differs
    // from the default); words in the order width, height, left, right, top, bottom.
    void pageSizeAndMargins(QByteArray &out, const WPPageSetup &p, const char *const words[6]);
    // *cp: the code page in force before the words, and after them on return.
    void charFormat(QByteArray &out, const QTextCharFormat &cf, const WPCodePage **cp);
    void blockFormat(QByteArray &out, const QTextBlockFormat &bf);
    // target: 0 paragraph, 1 cell, 2 table row (six sides)
    void borders(QByteArray &out, const QTextFormat &fmt, int target);
    void padding(QByteArray &out, const QTextFormat &fmt, int base, const char *const words[8]);
    void listWords(QByteArray &out, QTextList *list);
    int freshListId();
    void listText(QByteArray &out, const QTextBlock &b);
    void listLevel(QByteArray &out, const QTextListFormat &lf, bool present, int level, int startAt);
    QByteArray listTables();
    QByteArray infoGroup();
    void picture(QByteArray &out, const QTextCharFormat &cf, const WPCodePage *cp);
    void shapeWords(QByteArray &out, const WPPicture &pic, const WPCodePage *cp);
    void pictData(QByteArray &out, const WPPicture &pic);
    void hex(QByteArray &out, const QByteArray &data);

    void frame(QByteArray &out, QTextFrame::iterator begin, QTextFrame::iterator end, int depth, const char *lastEnd);
    void block(QByteArray &out, const QTextBlock &b, int depth, const char *endWord);
    void paragraphWords(QByteArray &out, const QTextBlock &b, int depth);
    void fieldCode(QByteArray &out, const QString &code);
    void table(QByteArray &out, QTextTable *t, int depth);
    // Per-row values of a table, split once per table.
    struct RowValues
    {
        QStringList heights;
        QStringList flags;
    };
    void rowDefinition(
        QByteArray &out, QTextTable *t, int r, const QList<int> &edges, const QList<bool> &ends, const RowValues &rows);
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
    int m_defaultHalfPoints = 0; // size of text without one of its own; 0: 12 pt
    QList<WPFontInfo> m_fonts;
    QList<int> m_docFonts; // the number each of the document's fonts is written with
    // The number a font of the document is written with, -1 for none.
    int docFont(int index) const { return index >= 0 && index < m_docFonts.size() ? m_docFonts[index] : -1; }
    using FontKey = std::pair<QString, int>; // name, character set
    QHash<FontKey, int> m_fontKeys;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorKeys;
    QList<ListOut> m_lists;
    QHash<QPair<int, int>, int> m_listIndex; // list id and override key -> index in m_lists
    QHash<const QTextList *, int> m_listIds;
    int m_nextListId = 1000;
    QSet<int> m_usedListIds; // the list numbers of the text, once a fresh one is wanted
    bool m_listIdsKnown = false;

    QList<Event> m_events;
    int m_eventAt = 0;
    struct OpenField
    {
        int index;
        int block;
    };
    QList<OpenField> m_openFields; // innermost last
    QTextBlock m_block;            // block being written
    int m_blockDepth = 0;
    int m_shapes = 0; // shapes written so far: the stacking order of those without one
};
} // namespace wp::rtfwriter
