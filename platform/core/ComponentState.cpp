#include "ComponentState.h"

#include <QDialog>
#include <QMainWindow>
#include <QVariant>

namespace {
constexpr char designingProperty[] = "qnDesigning";
constexpr char formProperty[] = "qnForm";
}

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

QWidget *parentControl(const QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

} // namespace qn
