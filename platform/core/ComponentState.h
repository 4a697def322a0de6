// What the framework needs to know about a component beyond QObject ownership: whether it is
// being designed, whether it is a form, and the owner and parent links of the component model
// (owner = QObject parent; a form's parent = the widget that embeds it, none when top level).
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace qn {

// Marks `object` (and so everything it owns) as being designed.
void setDesigning(QObject *object, bool designing);
// True when `object` or one of its owners is marked as being designed.
bool isDesigning(const QObject *object);

// Marks a widget class that is not a QDialog or QMainWindow as a form.
void setForm(QWidget *widget, bool isForm = true);
// A form: a QDialog, a QMainWindow or a widget marked with setForm.
bool isForm(const QObject *object);

// A form built from its description is loading from beginLoading until endLoading, and so is
// everything it owns; a component made in code is loaded once its constructor returns.
void beginLoading(QObject *form);
// Ends the form's loading: the components that asked (whenLoaded) finish their loading, in
// the order in which they were made.
void endLoading(QObject *form);
// True while `object` or one of its owners is loading.
bool isLoading(const QObject *object);
// For a component's constructor: when the component's owner is loading, `loaded` runs at the
// end of that loading (unless the component is gone by then) and true is returned; otherwise
// false, and the component is loaded at once.
bool whenLoaded(QObject *component, std::function<void()> loaded);

// The owner of a component (its QObject parent).
inline QObject *owner(const QObject *object)
{
    return object ? object->parent() : nullptr;
}
// The windowed control that holds `object`: none for a window or a non-widget.
QWidget *parentControl(const QObject *object);

} // namespace qn
