// Corrections for containers that the skin leaves alone: whenever a form is shown while a
// desktop style or a skin is active, panels become opaque and check boxes, radio buttons,
// tool bars and labels transparent; tool bars, and two further window classes known only by
// name, get a skin controller.
#pragma once

#include "SkinControllerLookup.h"

#include <QObject>

class QWidget;

// The show hook: an application-wide event filter that adjusts every form when it is shown.
class TSkinFormShowHook : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Runs AdjustSkinnedControl over the whole form when themes or a skin are on.
void AdjustSkinnedForm(QWidget *form);
// The rule table; the first rule that applies is the only one. Recursive visits every child.
void AdjustSkinnedControl(QWidget *control, bool ThemesOn, bool SkinOn, bool Recursive);

// Whether the desktop's visual styles are on (every Qt style but the classic one). Tests may
// put their own answer in place; an empty function restores the real check.
bool AreThemesOn();
void SetThemesOnCheck(std::function<bool()> check);
// Whether a skin is active: the root look and feel has a skin painter.
bool IsSkinOn();

// The lookup chained in front of the skin's: the previous lookup's answer always wins; then
// tool bars get TdxSkinToolBarController and two window classes known by name the skin's panel
// controller. Class names are compared exactly, ignoring case; descendants do not match.
qn::SkinControllerClass GetSkinControllerClass(QWidget *control);
// The lookup that was installed before ours; null while ours is not installed.
qn::GetControllerClassFunc PrevGetControllerClass();

// Paints a tool bar's frame from the skinned parent behind it; its client area stays its own.
class TdxSkinToolBarController : public qn::SkinCustomControlController
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TdxSkinToolBarController(QWidget *control);

protected:
    bool handleEvent(QEvent *event) override;

private:
    void paintFrame();
};

// Unit start-up and shut-down: install the show hook and the lookup; remove both and put the
// previous lookup back.
void SkinUtilsInitialize();
void SkinUtilsFinalize();
bool SkinUtilsInstalled();

// While set, the show hook does nothing (the skin's switch that suspends its hooks).
void SetSkinHooksSuspended(bool suspended);
