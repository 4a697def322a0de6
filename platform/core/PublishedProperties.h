#pragma once

#include <QVariant>

class QObject;

// Reads a published property (Q_PROPERTY) by name. Raises EPropertyError
// "Property %s does not exist" when the object's class has none of that name.
QVariant GetPropValue(const QObject *object, const QString &propertyName);

// Writes a published property by name, converting the value to the property's
// type first. Raises EPropertyError for an unknown name and EConvertError when
// the value cannot be converted; the property then keeps its old value.
void SetPropValue(QObject *object, const QString &propertyName, const QVariant &value);
