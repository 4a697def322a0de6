/*
 * Corrects the look of a form's controls when the form is shown, and offers controller classes to
 * the skin library for tool bars and a few other controls. SkinUtilsInitialize sets up two
 * independent entries: an application event filter and a lookup function. A Show event runs from
 * the filter through AdjustSkinnedForm into AdjustSkinnedControl, which walks the child widgets,
 * while the library asks GetSkinControllerClass by itself. The previous lookup, the suspend switch
 * and the installed flag are file-wide state. Initialise after the application object exists,
 * because without one the filter is not attached and a repeated call returns early.
 */
#include "_SkinUtils.h"

#include "Canvas.h"
#include "ComponentState.h"
#include "LookAndFeel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>

namespace {

bool s_hooksSuspended = false;
TSkinFormShowHook *s_showHook = nullptr;
qn::GetControllerClassFunc s_prevGetControllerClass = nullptr;
bool s_installed = false;

// Built on first use, so a check may be set even while other static objects are still being
// constructed.
std::function<bool()> &themesOnCheck()
{
    static std::function<bool()> check;
    return check;
}

// Transparent: the control does not fill its background, the parent shows through. A control
// with a "Transparent" property of its own is told through it.
void makeTransparent(QWidget *control)
{
    // setProperty with an undeclared name would merely create a dynamic property, so the
    // declaration is tested first.
    if (control->metaObject()->indexOfProperty("Transparent") >= 0)
        control->setProperty("Transparent", true);
    control->setAutoFillBackground(false);
}

// The QFrame name is compared exactly because QLabel also derives from QFrame; a cast would turn
// labels into opaque panels.
bool isPanel(const QWidget *control)
{
    // Our panels derive from TCustomPanel; a plain QFrame is Qt's panel.
    return control->inherits("TCustomPanel") || qstrcmp(control->metaObject()->className(), "QFrame") == 0;
}

bool isToolBar(const QWidget *control)
{
    return qobject_cast<const QToolBar *>(control) || control->inherits("TToolBar");
}

bool classNameIs(const QWidget *control, const char *name)
{
    return QString::fromLatin1(control->metaObject()->className()).compare(QLatin1String(name), Qt::CaseInsensitive) ==
           0;
}

} // namespace

bool TSkinFormShowHook::eventFilter(QObject *watched, QEvent *event)
{
    // Only the showing of a form; hiding changes nothing. The event always goes on.
    if (!s_hooksSuspended && event->type() == QEvent::Show && watched->isWidgetType()) {
        // A form embedded in another widget is not a window, so its own Show is passed over; the
        // recursion from the enclosing form reaches it instead.
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && qn::isForm(widget))
            AdjustSkinnedForm(widget);
    }
    return QObject::eventFilter(watched, event);
}

bool AreThemesOn()
{
    if (const auto &check = themesOnCheck())
        return check();
    // With no check in place the style name decides, ignoring case: "Windows" gives false,
    // "fusion" gives true.
    const QStyle *style = QApplication::style();
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void SetThemesOnCheck(std::function<bool()> check)
{
    themesOnCheck() = std::move(check);
}

bool IsSkinOn()
{
    return qn::LookAndFeel::root()->skinPainter() != nullptr;
}

void AdjustSkinnedForm(QWidget *form)
{
    if (!form)
        return;
    // Both answers are taken once and handed down, so the whole control tree is judged by the same
    // values.
    const bool themesOn = AreThemesOn();
    const bool skinOn = IsSkinOn();
    if (themesOn || skinOn)
        AdjustSkinnedControl(form, themesOn, skinOn, true);
}

void AdjustSkinnedControl(QWidget *control, bool ThemesOn, bool SkinOn, bool Recursive)
{
    if (!control)
        return;
    if (isPanel(control)) {
        // Opaque, without the parent's background.
        if (control->metaObject()->indexOfProperty("ParentBackground") >= 0)
            control->setProperty("ParentBackground", false);
        control->setAutoFillBackground(true);
    } else if (SkinOn && isToolBar(control)) {
        makeTransparent(control);
    } else if (qobject_cast<QCheckBox *>(control)) {
        makeTransparent(control);
    } else if (qobject_cast<QRadioButton *>(control)) {
        makeTransparent(control);
    } else if (!ThemesOn && SkinOn && qobject_cast<QLabel *>(control)) {
        // Labels need a skin without themes: ThemesOn=false with SkinOn=true changes them, while
        // true with true leaves them as they are.
        makeTransparent(control);
    }
    if (!Recursive)
        return;
    const QObjectList children = control->children();
    for (QObject *child : children) {
        // Child windows such as dialogs are left out; a form among them is handled at its own Show
        // event.
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            AdjustSkinnedControl(static_cast<QWidget *>(child), ThemesOn, SkinOn, true);
    }
}

qn::SkinControllerClass GetSkinControllerClass(QWidget *control)
{
    qn::SkinControllerClass result = s_prevGetControllerClass ? s_prevGetControllerClass(control) : nullptr;
    if (!result && control) {
        if (classNameIs(control, "TToolBar") || classNameIs(control, "QToolBar"))
            result = &TdxSkinToolBarController::staticMetaObject;
        else if (classNameIs(control, "TfrxTBPanel") || classNameIs(control, "TfrxDockSite"))
            result = &qn::SkinPanelController::staticMetaObject;
    }
    return result;
}

qn::GetControllerClassFunc PrevGetControllerClass()
{
    return s_prevGetControllerClass;
}

TdxSkinToolBarController::TdxSkinToolBarController(QWidget *control) : qn::SkinCustomControlController(control) {}

bool TdxSkinToolBarController::handleEvent(QEvent *event)
{
    // False is returned on every path: the controller adds its drawing but does not claim the
    // event.
    if (!isActive())
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // The frame first; the tool bar then paints its own area as without a skin.
        paintFrame();
        return false;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // The skin changed: redraw the frame and every child, without an immediate update.
        control()->update();
        for (QWidget *child : control()->findChildren<QWidget *>())
            child->update();
        return false;
    default: return false;
    }
}

void TdxSkinToolBarController::paintFrame()
{
    QWidget *bar = control();
    const QRect whole = bar->rect();
    // The frame is what the contents margins leave over. A 200x30 bar with margins of 2 has a
    // 196x26 contents area and so a ring 2 pixels wide; without margins the region is empty and
    // nothing is drawn.
    const QRegion frame = QRegion(whole).subtracted(bar->contentsRect());
    if (frame.isEmpty())
        return;
    QPainter painter(bar);
    // The parent background is requested for the whole bar, so this clip is what keeps it out of
    // the client area.
    painter.setClipRegion(frame);
    qn::drawParentBackground(painter, bar, whole);
}

void SkinUtilsInitialize()
{
    // A second run would save GetSkinControllerClass as its own predecessor, and the lookup would
    // then call itself without end.
    if (s_installed)
        return;
    s_showHook = new TSkinFormShowHook;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(s_showHook);
    s_prevGetControllerClass = qn::skinControllerClassLookup();
    qn::setSkinControllerClassLookup(&GetSkinControllerClass);
    s_installed = true;
}

void SkinUtilsFinalize()
{
    if (!s_installed)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(s_showHook);
    delete s_showHook;
    s_showHook = nullptr;
    // Puts back the saved lookup whatever is installed now, so code that chained itself in later
    // must be taken out first.
    qn::setSkinControllerClassLookup(s_prevGetControllerClass);
    s_prevGetControllerClass = nullptr;
    s_installed = false;
}

bool SkinUtilsInstalled()
{
    return s_installed;
}

void SetSkinHooksSuspended(bool suspended)
{
    // A plain flag, not a counter: one call with false ends the suspension however often it was
    // set. Controller lookup and direct calls to AdjustSkinnedForm ignore it.
    s_hooksSuspended = suspended;
}
