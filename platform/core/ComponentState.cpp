/*
 * Keeps component state in dynamic properties on the QObjects themselves and finds it by walking
 * up the parent chain, so a mark on a form holds for everything below it. While a form loads, one
 * property points to a FormLoader that collects the components' finishing steps; endLoading takes
 * it off and runs them.
 */
#include "ComponentState.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include <utility>
#include <vector>

namespace {
constexpr char designingProperty[] = "qnDesigning";
constexpr char formProperty[] = "qnForm";
constexpr char loaderProperty[] = "qnLoader";

// What a loading form owes its components: their loading steps, in the order they were made.
// Owned by the form, so it goes with a form that is destroyed while loading.
class FormLoader : public QObject
{
public:
    explicit FormLoader(QObject *form) : QObject(form) {}
    // The guarded pointer turns null when its component is destroyed, which cancels that step.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> pending;
};

FormLoader *loaderOf(const QObject *object)
{
    // Without the property the variant is empty and gives null.
    return static_cast<FormLoader *>(object->property(loaderProperty).value<QObject *>());
}

// The loader of the innermost loading form that owns `object`, or `object` itself.
FormLoader *owningLoader(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (FormLoader *loader = loaderOf(o))
            return loader;
    }
    return nullptr;
}
} // namespace

namespace qn {

void setDesigning(QObject *object, bool designing)
{
    if (object)
        object->setProperty(designingProperty, designing);
}

bool isDesigning(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o->property(designingProperty).toBool())
            return true;
    }
    return false;
}

void setForm(QWidget *widget, bool isForm)
{
    if (widget)
        widget->setProperty(formProperty, isForm);
}

bool isForm(const QObject *object)
{
    if (!object)
        return false;
    if (qobject_cast<const QDialog *>(object) || qobject_cast<const QMainWindow *>(object))
        return true;
    return object->isWidgetType() && object->property(formProperty).toBool();
}

void beginLoading(QObject *form)
{
    // A second call on a loading form keeps the first loader and its steps; calls do not nest, so
    // one endLoading ends them all.
    if (form && !loaderOf(form))
        form->setProperty(loaderProperty, QVariant::fromValue<QObject *>(new FormLoader(form)));
}

void endLoading(QObject *form)
{
    FormLoader *loader = form ? loaderOf(form) : nullptr;
    if (!loader)
        return;
    // The property goes first and the steps are moved out, so the form itself no longer counts as
    // loading while they run, and the loader can be deleted before any of them.
    form->setProperty(loaderProperty, QVariant());
    const auto pending = std::move(loader->pending);
    delete loader;
    for (const auto &[component, loaded] : pending) {
        // Tested just before each step, because an earlier step may have destroyed a later
        // component.
        if (component)
            loaded();
    }
}

bool isLoading(const QObject *object)
{
    return owningLoader(object) != nullptr;
}

// The step goes to the nearest loading ancestor, the component itself included. On false, `loaded`
// has not been called and the caller must finish the work.
bool whenLoaded(QObject *component, std::function<void()> loaded)
{
    FormLoader *loader = component ? owningLoader(component) : nullptr;
    if (!loader)
        return false;
    loader->pending.emplace_back(component, std::move(loaded));
    return true;
}

QWidget *parentControl(const QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

} // namespace qn
