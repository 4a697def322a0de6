#include "_QNButton.h"

#include "_QNDPIScaling.h"

#include <DefaultExceptionHandler.h>

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
// Face colour of the product's buttons (red D5, green D0, blue C8).
const QColor kButtonFace(0xD5, 0xD0, 0xC8);
const QColor kBorder(0x12, 0x62, 0xAA);

// The caption as read aloud: accelerator marks dropped, "&&" read as "&".
QString withoutAccelerator(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    return text;
}

// What screen readers and outside-in drivers see of the button: a push button
// named by its caption without the accelerator mark, whose press action clicks
// it once control is back in the event loop.
class TQNButtonAccessible : public QAccessibleWidget
{
public:
    explicit TQNButtonAccessible(TQNButton *button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    TQNButton *button() const { return static_cast<TQNButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = withoutAccelerator(button()->Caption());
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->IsPressed();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            QMetaObject::invokeMethod(button(), &TQNButton::Click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *buttonAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TQNButton") && object && object->isWidgetType())
        return new TQNButtonAccessible(static_cast<TQNButton *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

TQNButton::TQNButton(QWidget *parent) : QWidget(parent), m_color(kButtonFace)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    resize(ScaleToScreenDPI(this, 75), ScaleToScreenDPI(this, 25));
}

TQNButton::~TQNButton() = default;

void TQNButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    updateAccelerator();
    AdjustBounds();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TQNButton::SetAutoSize(bool value)
{
    m_autoSize = value;
    if (value)
        AdjustBounds();
}

void TQNButton::SetShowBoarder(bool value)
{
    m_showBoarder = value;
    update();
}

void TQNButton::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

QString TQNButton::GetDisplayCaption() const
{
    return m_showCaption ? m_caption : QString();
}

bool TQNButton::CanFocus() const
{
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus && window()->isVisible();
}

bool TQNButton::IsMouseOver() const
{
    return m_mouseInControl && rect().contains(mapFromGlobal(QCursor::pos()));
}

void TQNButton::Click()
{
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    try {
        emit clicked();
    } catch (...) {
        HandleException();
    }
}

QSize TQNButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(
        QString(GetDisplayCaption()).remove(QLatin1Char('&')));
    return {qMax(ScaleToScreenDPI(this, 30), textWidth + ScaleToScreenDPI(this, 16)),
            ScaleToScreenDPI(this, 25)};
}

void TQNButton::AdjustBounds()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TQNButton::updateAccelerator()
{
    if (m_acceleratorId)
        releaseShortcut(m_acceleratorId);
    m_acceleratorId = 0;
    const QKeySequence accelerator = QKeySequence::mnemonic(m_caption);
    if (!accelerator.isEmpty())
        m_acceleratorId = grabShortcut(accelerator);
}

bool TQNButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (shortcut->shortcutId() == m_acceleratorId) {
            if (CanFocus())
                Click();
            return true;
        }
    }
    return QWidget::event(event);
}

void TQNButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool down = m_mouseDown && m_drawMouse;
    const bool hot = IsMouseOver() && m_drawMouse;

    QColor face = m_color;
    if (!isEnabled())
        face = face.lighter(108);
    else if (down)
        face = face.darker(115);
    else if (hot)
        face = face.lighter(110);
    painter.fillRect(r, face);
    if (m_showBoarder) {
        painter.setPen(isEnabled() ? (hot || hasFocus() ? kBorder : face.darker(140))
                                   : face.darker(120));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(3, 3, -3, -3);
        option.backgroundColor = face;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    const QRect textRect = down ? r.translated(1, 1) : r;
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     GetDisplayCaption());
}

void TQNButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_mouseDown = true;
        event->accept();
    }
    update();
}

void TQNButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_mouseDown) {
        m_mouseDown = false;
        update();
        if (rect().contains(event->position().toPoint()))
            Click();
        return;
    }
    update();
}

void TQNButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TQNButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseInControl = true;
    update();
}

void TQNButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseInControl = false;
    update();
}

void TQNButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TQNButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
