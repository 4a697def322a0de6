/*
 * Turns a bitmap or an image-list entry into ready-to-draw button images, made on first use and
 * released when the source changes. DrawButtonGlyph maps the button state, has CreateButtonGlyph
 * build the image if no position is stored for it, and draws from that position afterwards.
 * Changes that affect the picture go through GlyphChanged, which frees the stored positions, hands
 * the list back to the cache and then calls OnChange. The cache is one global without locking, so
 * glyph objects must stay on one thread.
 */
#include "_QNButtonGlyph.h"

#include "ImageList.h"

#include <QPainter>

namespace {
TcxGlyphCache *s_glyphCache = nullptr;

TcxGlyphCache *glyphCache()
{
    if (!s_glyphCache)
        s_glyphCache = new TcxGlyphCache;
    return s_glyphCache;
}

// The mask, white where the image shows: from the alpha channel, or, when a transparent colour
// is given, every pixel but that colour.
QImage maskOf(const QImage &image, const QColor &transparent)
{
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only red, green and blue are compared with the transparent colour. Without a valid
            // colour, even an alpha of 1 counts as showing.
            const bool shows = transparent.isValid() ? (p & 0xFFFFFF) != (transparent.rgb() & 0xFFFFFF) : qAlpha(p) > 0;
            mask.setPixel(x, y, shows ? 1 : 0);
        }
    }
    return mask;
}
} // namespace

QImage DisabledImage(const QImage &image)
{
    // This format is not premultiplied, so grey and alpha can be set independently below.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int grey = qGray(line[x]);
            // Moves the grey two fifths of the way to white: 100 becomes 100 + 155 * 2 / 5 = 162,
            // and 255 stays 255. Alpha is halved, so 255 becomes 127.
            const int light = grey + (255 - grey) * 2 / 5;
            line[x] = qRgba(light, light, light, qAlpha(line[x]) / 2);
        }
    }
    return result;
}

// -- TcxGlyphList ----------------------------------------------------------------------------

int TcxGlyphList::Add(const QImage &image, const QImage &mask)
{
    Entry entry{image.convertToFormat(QImage::Format_ARGB32), mask};
    ++m_count;
    // The first freed position is filled before the list grows.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i]) {
            m_entries[i] = entry;
            return i;
        }
    }
    m_entries.append(entry);
    return int(m_entries.size()) - 1;
}

void TcxGlyphList::Delete(int index)
{
    // Ignoring a repeated Delete keeps m_count exact, and ReturnList relies on that count to
    // decide whether a list can go.
    if (index < 0 || index >= m_entries.size() || !m_entries[index])
        return;
    // The position is emptied, not removed, because removal would shift the later indexes that
    // other glyph objects hold.
    m_entries[index].reset();
    --m_count;
}

QImage TcxGlyphList::Image(int index) const
{
    if (index < 0 || index >= m_entries.size() || !m_entries[index])
        return QImage();
    // Works on a copy: scanLine detaches it, so clearing masked pixels leaves the stored entry as
    // it was.
    QImage image = m_entries[index]->image;
    const QImage &mask = m_entries[index]->mask;
    for (int y = 0; y < image.height() && y < mask.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width() && x < mask.width(); ++x) {
            if (!mask.pixelIndex(x, y))
                line[x] = 0;
        }
    }
    return image;
}

void TcxGlyphList::Draw(QPainter &painter, int x, int y, int index, bool enabled) const
{
    const QImage image = Image(index);
    if (!image.isNull())
        painter.drawImage(QPoint(x, y), enabled ? image : DisabledImage(image));
}

// -- TcxGlyphCache ---------------------------------------------------------------------------

TcxGlyphCache::~TcxGlyphCache()
{
    qDeleteAll(m_glyphLists);
}

TcxGlyphList *TcxGlyphCache::GetList(int AWidth, int AHeight)
{
    for (auto it = m_glyphLists.crbegin(); it != m_glyphLists.crend(); ++it) {
        if ((*it)->Width() == AWidth && (*it)->Height() == AHeight)
            return *it;
    }
    auto *list = new TcxGlyphList(AWidth, AHeight);
    m_glyphLists.append(list);
    return list;
}

void TcxGlyphCache::ReturnList(TcxGlyphList *AList)
{
    if (!AList || AList->Count() != 0)
        return;
    // A list is deleted only if it was registered here, so a pointer this cache does not own is
    // left alone.
    if (m_glyphLists.removeOne(AList))
        delete AList;
}

TcxGlyphCache *TcxGlyphCache::Instance()
{
    return s_glyphCache;
}

// -- TQNButtonGlyph --------------------------------------------------------------------------

TQNButtonGlyph::TQNButtonGlyph()
{
    glyphCache();
}

TQNButtonGlyph::~TQNButtonGlyph()
{
    // Discards the built images through GlyphChanged, so OnChange still fires during destruction.
    SetImages(nullptr);
    m_glyph = QImage();
    DiscardImages();
    // Checked after the discard, which may have removed the last list. Other glyph objects can
    // still be alive with nothing built; glyphCache() makes them a new cache when they next build.
    if (s_glyphCache && s_glyphCache->Empty()) {
        delete s_glyphCache;
        s_glyphCache = nullptr;
    }
}

void TQNButtonGlyph::SetGlyph(const QImage &value)
{
    m_glyph = value;
    // Needed even though SetNumGlyphs may notify too: that call returns early when the count stays
    // the same, and images of the old bitmap would remain.
    GlyphChanged();
    int n = 1;
    // Square cells are assumed: 64 x 16 gives 4 glyphs, while 80 x 16 would give 5 and so falls
    // back to 1, as does 40 x 16, which does not divide evenly.
    if (!value.isNull() && value.height() > 0 && value.width() % value.height() == 0) {
        n = value.width() / value.height();
        if (n > 4)
            n = 1;
    }
    SetNumGlyphs(n);
}

void TQNButtonGlyph::SetNumGlyphs(int value)
{
    value = qBound(1, value, 4);
    if (value == m_numGlyphs)
        return;
    m_numGlyphs = value;
    GlyphChanged();
}

void TQNButtonGlyph::SetImages(qn::ImageList *value)
{
    m_images = value;
    GlyphChanged();
}

void TQNButtonGlyph::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    m_imageIndex = value;
    // A bitmap takes precedence over the image list, so the index then has no effect on the
    // picture.
    if (!HasBitmap() && m_images)
        GlyphChanged();
}

QSize TQNButtonGlyph::ImageSize() const
{
    if (!IsImageAssigned())
        return QSize(0, 0);
    if (HasBitmap())
        return QSize(m_glyph.width() / m_numGlyphs, m_glyph.height());
    return m_images->size();
}

QColor TQNButtonGlyph::TransparentColor() const
{
    if (!HasBitmap())
        return QColor();
    return m_glyph.pixelColor(0, m_glyph.height() - 1);
}

bool TQNButtonGlyph::IsImageAssigned() const
{
    return HasBitmap() || (m_images && m_imageIndex >= 0 && m_imageIndex < m_images->count());
}

void TQNButtonGlyph::ImageListRemoved(QObject *AComponent)
{
    if (AComponent && AComponent == m_images.data())
        SetImages(nullptr);
}

TButtonState TQNButtonGlyph::MapState(qn::ButtonState state) const
{
    switch (state) {
    // A bitmap has a cell of its own for the pressed state only from three glyphs on; below that,
    // and for image lists with the default count of 1, the image built for bsUp is reused.
    case qn::ButtonState::Pressed: return m_numGlyphs < 3 ? bsUp : bsDown;
    case qn::ButtonState::Disabled: return bsDisabled;
    default: return bsUp;
    }
}

void TQNButtonGlyph::DrawButtonGlyph(QPainter &ACanvas, const QPoint &AGlyphPos, qn::ButtonState AState)
{
    const TButtonState state = MapState(AState);
    int index = m_indexes[state];
    if (index == -1 && IsImageAssigned())
        index = CreateButtonGlyph(state);
    if (m_glyphList && index >= 0)
        m_glyphList->Draw(ACanvas, AGlyphPos.x(), AGlyphPos.y(), index, true);
}

int TQNButtonGlyph::CreateButtonGlyph(TButtonState state)
{
    const QSize size = ImageSize();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QImage mask;
    if (HasBitmap()) {
        // The enum value doubles as the cell number: up 0, disabled 1, down 2.
        int k = int(state);
        if (k >= m_numGlyphs)
            k = 0;
        const QColor transparent = m_glyph.hasAlphaChannel() ? QColor() : TransparentColor();
        if (state == bsDisabled && m_numGlyphs == 1) {
            // The whole bitmap in the disabled style, its transparent colour left out.
            QImage source = m_glyph.convertToFormat(QImage::Format_ARGB32);
            // The transparent colour must become alpha before DisabledImage runs, since greying
            // changes the colour and it could no longer be recognised. White in the mask turns
            // into alpha 255, black into 0.
            if (transparent.isValid())
                source.setAlphaChannel(maskOf(m_glyph, transparent).convertToFormat(QImage::Format_Grayscale8));
            QPainter p(&image);
            p.drawImage(QRect(QPoint(0, 0), size), DisabledImage(source));
            p.end();
            mask = maskOf(image, QColor());
        } else {
            // The cell of the state, copied unchanged; the image keeps the bitmap's transparent colour.
            QPainter p(&image);
            // Source mode copies pixels with their alpha instead of blending them. For a 64 x 16
            // bitmap with four glyphs, cell 2 starts at x = 32.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), m_glyph, QRect(QPoint(size.width() * k, 0), size));
            p.end();
            mask = maskOf(image, transparent);
        }
    } else {
        const QImage source = m_images->image(m_imageIndex);
        if (state == bsDisabled) {
            QPainter p(&image);
            p.drawImage(QPoint(0, 0), DisabledImage(source));
        } else {
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), source);
        }
        mask = maskOf(image, QColor());
    }
    // Goes through glyphCache() because the destructor of another glyph may have deleted the cache
    // since this object was constructed.
    if (!m_glyphList)
        m_glyphList = glyphCache()->GetList(size.width(), size.height());
    const int index = m_glyphList->Add(image, mask);
    m_indexes[state] = index;
    return index;
}

void TQNButtonGlyph::DiscardImages()
{
    // The positions must be freed before the list is returned, because ReturnList keeps a list
    // that still counts entries, including those of other glyph objects.
    for (int &index : m_indexes) {
        if (index != -1 && m_glyphList)
            m_glyphList->Delete(index);
        index = -1;
    }
    if (m_glyphList && s_glyphCache)
        s_glyphCache->ReturnList(m_glyphList);
    m_glyphList = nullptr;
}

void TQNButtonGlyph::GlyphChanged()
{
    // Discarding comes first, so a listener that repaints from OnChange builds fresh images.
    DiscardImages();
    if (OnChange)
        OnChange(this);
}
