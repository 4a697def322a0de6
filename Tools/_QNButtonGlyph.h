// The picture of a push button: a bitmap with one to four glyphs side by side, or one image
// of an image list. One image per button state is built on demand and kept in glyph lists
// that all glyph objects of the same image size share.
#pragma once

#include "LookAndFeelPainter.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

class QPainter;
namespace qn {
class ImageList;
}

// The glyph's own states; no button state leads to bsExclusive.
enum TButtonState
{
    bsUp,
    bsDisabled,
    bsDown,
    bsExclusive
};

// An image list for glyphs that reuses released positions. Each position holds an image and
// its mask (white where the image shows).
class TcxGlyphList
{
public:
    TcxGlyphList(int width, int height) : m_width(width), m_height(height) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Positions in use.
    int Count() const { return m_count; }
    int Add(const QImage &image, const QImage &mask);
    void Delete(int index);
    // The image as drawn: the mask applied as alpha.
    QImage Image(int index) const;
    void Draw(QPainter &painter, int x, int y, int index, bool enabled = true) const;

private:
    struct Entry
    {
        QImage image;
        QImage mask;
    };
    int m_width;
    int m_height;
    int m_count = 0;
    QList<std::optional<Entry>> m_entries;
};

// The shared glyph lists, one per image size.
class TcxGlyphCache
{
public:
    TcxGlyphCache() = default;
    ~TcxGlyphCache();
    TcxGlyphCache(const TcxGlyphCache &) = delete;
    TcxGlyphCache &operator=(const TcxGlyphCache &) = delete;

    // The list of that size, searched from the last to the first; a new one when none fits.
    TcxGlyphList *GetList(int AWidth, int AHeight);
    // Frees a list that holds no image any more; a list still in use stays.
    void ReturnList(TcxGlyphList *AList);
    bool Empty() const { return m_glyphLists.isEmpty(); }
    int ListCount() const { return int(m_glyphLists.size()); }

    // The one shared instance; null while none exists.
    static TcxGlyphCache *Instance();

private:
    friend class TQNButtonGlyph;
    QList<TcxGlyphList *> m_glyphLists;
};

class TQNButtonGlyph
{
public:
    TQNButtonGlyph();
    ~TQNButtonGlyph();
    TQNButtonGlyph(const TQNButtonGlyph &) = delete;
    TQNButtonGlyph &operator=(const TQNButtonGlyph &) = delete;

    QImage Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &value);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int value);
    qn::ImageList *Images() const { return m_images; }
    void SetImages(qn::ImageList *value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    QSize ImageSize() const;
    // The colour left out of a bitmap without alpha: its bottom-left pixel.
    QColor TransparentColor() const;
    bool IsImageAssigned() const;

    virtual void ImageListRemoved(QObject *AComponent);
    // Draws the image of the state with its top-left corner at AGlyphPos, building it first.
    virtual void DrawButtonGlyph(QPainter &ACanvas, const QPoint &AGlyphPos, qn::ButtonState AState);

    std::function<void(TQNButtonGlyph *)> OnChange;

    // For tests: the glyph list in use and the position built per state (-1: none).
    TcxGlyphList *GlyphList() const { return m_glyphList; }
    int BuiltIndex(TButtonState state) const { return m_indexes[state]; }
    TButtonState MapState(qn::ButtonState state) const;

private:
    bool HasBitmap() const { return !m_glyph.isNull(); }
    int CreateButtonGlyph(TButtonState state);
    void DiscardImages();
    void GlyphChanged();

    QImage m_glyph;
    TcxGlyphList *m_glyphList = nullptr;
    int m_imageIndex = -1;
    QPointer<qn::ImageList> m_images;
    std::array<int, 4> m_indexes{-1, -1, -1, -1};
    int m_numGlyphs = 1;
};

// The image in the disabled style: grey, lighter, at reduced opacity.
QImage DisabledImage(const QImage &image);
