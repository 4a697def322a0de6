/*
 * Turns a plain label into something that can be clicked by mouse, key or screen reader, and hands
 * web addresses to the browser. All three inputs end in Click(), the one place that emits
 * clicked() and stops exceptions from its slots. The label never opens anything itself: an owner
 * connects clicked() and may call OpenWebAddress. The first label constructed also installs the
 * accessibility factory for the whole process.
 */
#include "_halvornLinkLabel.h"

#include <AccessiblePress.h>
#include <DefaultExceptionHandler.h>

#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Screen readers find the label as a link named by its text.
class ThalvornLinkLabelAccessible : public QAccessibleWidget
{
public:
    explicit ThalvornLinkLabelAccessible(ThalvornLinkLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set by the owner wins; the visible text is only the fallback.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<ThalvornLinkLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            clickFromEventLoop(static_cast<ThalvornLinkLabel *>(widget()), &ThalvornLinkLabel::Click);
    }
};

QAccessibleInterface *linkLabelAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ThalvornLinkLabel") && object && object->isWidgetType())
        return new ThalvornLinkLabelAccessible(static_cast<ThalvornLinkLabel *>(object));
    // Null tells Qt that this factory does not handle the class, so it goes on asking others.
    return nullptr;
}

} // namespace

ThalvornLinkLabel::ThalvornLinkLabel(QWidget *parent) : QLabel(parent)
{
    // A function-local static runs its initializer once, so further labels do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(linkLabelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    // Like a plain label it stays out of the tab order; the keyboard still
    // clicks it once it has the focus.
    setFocusPolicy(Qt::NoFocus);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x6F, 0x99));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void ThalvornLinkLabel::Click()
{
    try {
        emit clicked();
    } catch (...) {
        HandleException();
    }
}

void ThalvornLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label cancels the click, as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void ThalvornLinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An accepted key does not travel on to the parent, where Enter could press a dialog's
        // default button.
        event->accept();
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

bool OpenWebAddress(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(address);
}
