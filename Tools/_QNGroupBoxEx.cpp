#include "_QNGroupBoxEx.h"

#include "_QNDPIScaling.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

constexpr int kHeaderBand = 20;

// Screen readers find the group box under its header caption.
class TQNGroupBoxAccessible : public QAccessibleWidget
{
public:
    explicit TQNGroupBoxAccessible(TQNGroupBoxEx *box) : QAccessibleWidget(box, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TQNGroupBoxEx *>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *groupBoxAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TQNGroupBoxEx") && object && object->isWidgetType())
        return new TQNGroupBoxAccessible(static_cast<TQNGroupBoxEx *>(object));
    return nullptr;
}

} // namespace

TQNGroupHeaderSettings::TQNGroupHeaderSettings(QObject *owner, bool visible)
    : QObject(owner), m_visible(visible)
{
}

void TQNGroupHeaderSettings::SetVisible(bool value)
{
    m_visible = value;
    emit OnChange();
}

void TQNGroupHeaderSettings::SetCaption(const QString &value)
{
    m_caption = value;
    emit OnChange();
}

void TQNGroupHeaderSettings::SetHorizIndent(int value)
{
    m_horizIndent = value;
    emit OnChange();
}

TQNGroupBoxEx::TQNGroupBoxEx(QWidget *parent)
    : QWidget(parent), m_header(new TQNGroupHeaderSettings(this, true))
{
    static const bool installed = [] {
        QAccessible::installFactory(groupBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    connect(m_header, &TQNGroupHeaderSettings::OnChange, this, &TQNGroupBoxEx::HeaderChanged);
    HeaderChanged();
}

void TQNGroupBoxEx::SetShowBoarder(bool value)
{
    m_showBorder = value;
    HeaderChanged();
}

int TQNGroupBoxEx::GetHeaderHeight() const
{
    return kHeaderBand + m_header->HorizIndent();
}

QString TQNGroupBoxEx::DisplayCaption() const
{
    return m_header->ShowUpperCaseCaption() ? m_header->Caption().toUpper() : m_header->Caption();
}

void TQNGroupBoxEx::HeaderChanged()
{
    // The area the children use: one pixel of bevel, the band, and the border.
    int left = 1, top = 1, right = 1, bottom = 1;
    if (m_header->Visible())
        top += GetHeaderHeight();
    if (m_showBorder) {
        left += 1;
        right += 2;
        bottom += 1;
    }
    setContentsMargins(left, top, right, bottom);
    setWindowTitle(m_header->Caption());
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TQNGroupBoxEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    r.setTop(r.top() + m_header->HorizIndent());
    if (m_showBorder) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QString caption = DisplayCaption();
    if (!m_header->Visible() || caption.isEmpty())
        return;
    const QRect band(r.left(), r.top(), r.width(), kHeaderBand);
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    painter.drawText(band.adjusted(ScaleToScreenDPI(this, 10), 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}
