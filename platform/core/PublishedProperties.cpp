/*
 * Reads and writes Qt properties by name through the meta object. Both directions share one
 * lookup, which raises an error for an unknown name, inherited properties included in the search.
 */
#include "PublishedProperties.h"

#include "PlatformExceptions.h"

#include <QMetaProperty>
#include <QObject>

static QMetaProperty findProperty(const QObject *object, const QString &propertyName)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (index < 0)
        throw EPropertyError(propertyName);
    return meta->property(index);
}

QVariant GetPropValue(const QObject *object, const QString &propertyName)
{
    return findProperty(object, propertyName).read(object);
}

void SetPropValue(QObject *object, const QString &propertyName, const QVariant &value)
{
    const QMetaProperty property = findProperty(object, propertyName);
    // An invalid variant stands for the type's default value, so writing one to an int property
    // stores 0.
    QVariant converted = value.isValid() ? value : QVariant(property.metaType(), nullptr);
    // Conversion works on the copy, so a text "abc" meant for an int raises before the property is
    // touched. The error names the type of the original value, because a failed convert changes
    // the copy's type.
    if (converted.metaType() != property.metaType() && !converted.convert(property.metaType()))
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                .arg(QLatin1String(value.typeName()), QLatin1String(property.typeName())));
    if (!property.write(object, converted))
        throw EConvertError(QStringLiteral("Cannot write property %1").arg(propertyName));
}
