// Skin controllers: objects that a skin attaches to a window to paint what the window does not
// paint itself. Which controller a window gets is decided by one replaceable lookup function,
// so that units can chain their own decisions in front of or behind the skin's.
#pragma once

#include <QObject>
#include <QPointer>

#include <QWidget>

namespace qn {

// The controller of one skinned window. It watches the window's events; `handleEvent`
// returns true when the event was handled and must go no further.
class SkinCustomControlController : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SkinCustomControlController(QWidget *control);
    QWidget *control() const { return m_control; }
    // Active while a skin is in use and the window exists.
    virtual bool isActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual bool handleEvent(QEvent *event);

private:
    QPointer<QWidget> m_control;
};

// The skin's controller for panels that it paints as its own panel content.
class SkinPanelController : public SkinCustomControlController
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SkinPanelController(QWidget *control) : SkinCustomControlController(control) {}
};

// A controller class: a factory of controllers, identified by its meta-object.
using SkinControllerClass = const QMetaObject *;
using GetControllerClassFunc = SkinControllerClass (*)(QWidget *control);

// The lookup in use; the skin's own lookup (which answers nothing for ordinary widgets) is
// installed from the start. Units replace it and put the previous one back at shut-down.
GetControllerClassFunc skinControllerClassLookup();
void setSkinControllerClassLookup(GetControllerClassFunc lookup);
// The skin's own lookup.
SkinControllerClass defaultSkinControllerClass(QWidget *control);

// Creates the controller the lookup names for `control` (owned by the control), or none.
SkinCustomControlController *createSkinController(QWidget *control);

} // namespace qn
