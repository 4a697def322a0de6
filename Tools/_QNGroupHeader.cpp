/*
 * Stores caption settings, paints the caption band and provides a control that shows the band by
 * itself. A settings object reports changes through OnChange; the stand-alone header answers by
 * setting its height and visibility anew, but only after Loaded has cleared its loading flag.
 * PaintHeader is static and keeps no state, so each caller passes its own canvas, look and
 * settings.
 */
#include "_QNGroupHeader.h"

#include "_QNDPIScaling.h"
#include "ComponentState.h"
#include "ImageList.h"
#include "SlotGuard.h"

#include <QApplication>
#include <QPainter>

TQNGroupHeaderSettings::TQNGroupHeaderSettings(QObject *AOwner) : QObject(AOwner), m_font(QApplication::font()) {}

void TQNGroupHeaderSettings::SetVisible(bool value)
{
    m_visible = value;
    changed();
}

void TQNGroupHeaderSettings::SetCaption(const QString &value)
{
    m_caption = value;
    changed();
}

// The guarded pointer turns null when the list is destroyed, so callers must expect null even
// after a list was set.
qn::ImageList *TQNGroupHeaderSettings::Images() const
{
    return qobject_cast<qn::ImageList *>(m_images.data());
}

void TQNGroupHeaderSettings::SetImages(qn::ImageList *value)
{
    m_images = value;
    changed();
}

void TQNGroupHeaderSettings::SetImageIndex(int value)
{
    m_imageIndex = value;
    changed();
}

void TQNGroupHeaderSettings::SetHorizIndent(int value)
{
    m_horizIndent = value;
    changed();
}

// The setters would each raise OnChange, so signals stay blocked until all values are in place and
// a listener never sees a half-copied state.
void TQNGroupHeaderSettings::Assign(const TQNGroupHeaderSettings &other)
{
    QSignalBlocker blocker(this);
    SetVisible(other.Visible());
    SetCaption(other.Caption());
    SetParentFont(other.ParentFont());
    SetFont(other.Font());
    SetImages(other.Images());
    SetImageIndex(other.ImageIndex());
    SetShowUpperCaseCaption(other.ShowUpperCaseCaption());
    SetHorizIndent(other.HorizIndent());
    // Must come before changed(), or the final notice would be lost. It restores the earlier
    // state, so an object whose signals the caller had already blocked stays silent.
    blocker.unblock();
    changed();
}

TQNGroupHeaderSettingsEx::TQNGroupHeaderSettingsEx(QObject *AOwner) : TQNGroupHeaderSettings(AOwner)
{
    m_visible = true;
}

// QChar maps one character to one character, while QString::toUpper would turn the sharp s into
// two letters.
QString UpperCaseCaption(const QString &caption)
{
    QString result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // Characters above U+FFFF take two QChars and have a case mapping only as a whole: U+10428
        // becomes U+10400. The extra increment skips the second half; an unpaired half takes the
        // other branch and stays unchanged.
        if (c.isHighSurrogate() && i + 1 < caption.size() && caption.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, caption.at(i + 1)));
            result += QString::fromUcs4(&upper, 1);
            ++i;
        } else {
            result += c.toUpper();
        }
    }
    return result;
}

// -- the band ----------------------------------------------------------------------------------

void TQNCustomGroupHeader::PaintHeader(QWidget *AControl, qn::LookAndFeel *ALookAndFeel,
    const TQNGroupHeaderSettings *AHeader, const QRect &AClientRect, qn::Canvas &ACanvas, bool AEnabled)
{
    const QRect r = AClientRect;
    const QString caption = AHeader->ShowUpperCaseCaption() ? UpperCaseCaption(AHeader->Caption()) : AHeader->Caption();
    // An empty caption draws nothing at all, not even the caption background, and leaves the
    // canvas font alone.
    if (caption.isEmpty())
        return;
    ACanvas.setFont(AHeader->Font());
    if (qn::LookAndFeelPainter *skin = ALookAndFeel->skinPainter()) {
        const QColor color = skin->GroupBoxTextColor(AEnabled, qn::GroupBoxCaptionPosition::Top);
        // An invalid color means the skin has no text color of its own; the canvas then keeps the
        // one it had.
        if (color.isValid())
            ACanvas.setFontColor(color);
    }
    QRect t = ACanvas.textExtent(caption, r, Qt::TextSingleLine);
    // Indents the text and centers it vertically: text 14 high in a band of 20 moves down by 3.
    t.translate(ScaleToScreenDPI(AControl, 10), (r.height() - t.height()) / 2);
    ACanvas.saveClipRegion();
    try {
        ACanvas.intersectClipRect(r);
        ALookAndFeel->painter()->DrawGroupBoxCaption(ACanvas, r, t, qn::GroupBoxCaptionPosition::Top);
        ACanvas.setBrushColor(QColor());
        ACanvas.drawText(caption, t, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    } catch (...) {
        // The canvas belongs to the caller, so the saved clip region must be restored even when
        // drawing throws.
        ACanvas.restoreClipRegion();
        throw;
    }
    ACanvas.restoreClipRegion();
}

// -- stand-alone header ------------------------------------------------------------------------

TQNCustomGroupHeader::TQNCustomGroupHeader(QWidget *parent)
    : QWidget(parent), m_header(new TQNGroupHeaderSettings(this)), m_lookAndFeel(new qn::LookAndFeel(this))
{
    connect(m_header, &TQNGroupHeaderSettings::OnChange, this, qn::guarded(this, &TQNCustomGroupHeader::HeaderChanged));
    connect(m_lookAndFeel, &qn::LookAndFeel::changed, this, qOverload<>(&QWidget::update));
    // Built by a loading form, the header loads with it; made in code, it is loaded now and
    // takes its height and visibility from its settings at once.
    if (!qn::whenLoaded(this, [this] { Loaded(); }))
        Loaded();
}

TQNCustomGroupHeader::~TQNCustomGroupHeader() = default;

void TQNCustomGroupHeader::SetHeader(const TQNGroupHeaderSettings *value)
{
    if (value)
        m_header->Assign(*value);
}

void TQNCustomGroupHeader::SetLookAndFeel(const qn::LookAndFeel *value)
{
    if (value)
        m_lookAndFeel->assign(*value);
}

void TQNCustomGroupHeader::Loaded()
{
    // Cleared first, since HeaderChanged returns at once while the flag is set.
    m_loading = false;
    HeaderChanged();
}

int TQNCustomGroupHeader::GetNoIconHeaderHeight()
{
    int height = ScaleToScreenDPI(this, 20);
    // The handler receives the scaled default height and may overwrite it.
    if (OnGetNoIconHeaderHeight)
        OnGetNoIconHeaderHeight(this, height);
    return height;
}

void TQNCustomGroupHeader::HeaderChanged()
{
    if (m_loading)
        return;
    const qn::ImageList *images = m_header->Images();
    // With an image list the height hook is not asked, and the list counts even if no image index
    // is set. At a scale of 1, images 16 high and an indent of 5 give 20 + 5 = 25.
    const int band = images ? ScaleToScreenDPI(this, images->height() + 4) : GetNoIconHeaderHeight();
    resize(width(), band + ScaleToScreenDPI(this, m_header->HorizIndent()));
    setVisible(m_header->Visible());
    update();
}

void TQNCustomGroupHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_canvas.setPainter(&painter);
    m_canvas.saveClipRegion();
    QRect r = rect();
    if (m_header->HorizIndent() > 0) {
        m_lookAndFeel->painter()->DrawGroupBoxBackground(m_canvas, r, r);
        // Takes off the same scaled indent that HeaderChanged added, so the band keeps its full
        // height.
        r.setTop(r.top() + ScaleToScreenDPI(this, m_header->HorizIndent()));
    }
    PaintHeader(this, m_lookAndFeel, m_header, r, m_canvas, isEnabled());
    m_canvas.restoreClipRegion();
    m_canvas.setPainter(nullptr);
}
