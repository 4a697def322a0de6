#include "TranslationComponent.h"

#include "DialogTextTable.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QVariant>

namespace qn {

namespace {

// "component.property": the part before the last dot, and the part after it.
QString componentOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.left(dot);
}

QString propertyOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'.') + 1);
}

} // namespace

TranslationComponent::TranslationComponent(QObject *AOwner) : QObject(AOwner) { }

void TranslationComponent::SetLanguages(const QStringList &names)
{
    m_languages = names;
    if (!m_languages.contains(m_language))
        m_language = m_languages.value(0);
}

int TranslationComponent::languageIndex(const QString &name) const
{
    return int(m_languages.indexOf(name));
}

void TranslationComponent::SetLanguage(const QString &name)
{
    if (languageIndex(name) < 0)
        return;
    m_language = name;
    if (!m_loading)
        applyLanguage();
}

void TranslationComponent::SetExcludedProperties(const QStringList &names)
{
    m_excludedProperties = names;
    if (!m_loading)
        ExcludeProperties();
}

void TranslationComponent::SetUseDefaultLanguage(bool use)
{
    m_useDefaultLanguage = use;
}

void TranslationComponent::SetPropertyTexts(const QString &path, const QStringList &texts)
{
    m_properties.insert(path, texts);
}

void TranslationComponent::SetDialogTexts(const QString &english, const QStringList &texts)
{
    m_dialogTexts.insert(english, texts);
}

QString TranslationComponent::textFor(const QStringList &texts, int index) const
{
    if (index == 0 && !m_useDefaultLanguage)
        return QString();
    const QString text = texts.value(index);
    if (!text.isEmpty())
        return text;
    if (m_translateType == ttGetDefault && m_useDefaultLanguage)
        return texts.value(0);
    return QString();
}

QString TranslationComponent::DialogText(const QString &english) const
{
    const QString text = textFor(m_dialogTexts.value(english), languageIndex(m_language));
    return text.isEmpty() ? english : text;
}

void TranslationComponent::Loaded()
{
    m_loading = false;
    ExcludeProperties();
}

void TranslationComponent::ExcludeProperties()
{
    const QSet<QString> excluded(m_excludedProperties.cbegin(), m_excludedProperties.cend());
    QStringList dropped;
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it)
        if (excluded.contains(propertyOf(it.key())))
            dropped.append(it.key());
    // A table shared with others stays shared unless something is dropped.
    for (const QString &path : std::as_const(dropped))
        m_properties.remove(path);
}

void TranslationComponent::applyLanguage()
{
    const int index = languageIndex(m_language);
    QObject *owner = parent();
    const QSet<QString> excluded(m_excludedProperties.cbegin(), m_excludedProperties.cend());
    const QSet<QString> doNotTranslate(m_doNotTranslate.cbegin(), m_doNotTranslate.cend());
    // The owner's components by name, found as findChild finds them: its own children before
    // their children.
    QHash<QString, QObject *> components;
    if (owner) {
        auto add = [&components](QObject *object) {
            if (!object->objectName().isEmpty() && !components.contains(object->objectName()))
                components.insert(object->objectName(), object);
        };
        for (QObject *child : owner->children())
            add(child);
        const QList<QObject *> all = owner->findChildren<QObject *>();
        for (QObject *object : all)
            add(object);
    }
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it) {
        const QString component = componentOf(it.key());
        const QString property = propertyOf(it.key());
        if (excluded.contains(property) || doNotTranslate.contains(component) ||
            doNotTranslate.contains(it.key()))
            continue;
        const QString text = textFor(it.value(), index);
        if (text.isEmpty() || !owner)
            continue;
        QObject *target = component.isEmpty() || component == owner->objectName()
                              ? owner
                              : components.value(component);
        if (!target)
            continue;
        // String-list properties take the text line by line.
        const QByteArray name = property.toLatin1();
        const QMetaObject *meta = target->metaObject();
        const int declared = meta->indexOfProperty(name.constData());
        if (declared < 0) // a dynamic property
            target->setProperty(name.constData(), target->property(name.constData()).metaType() ==
                                                          QMetaType::fromType<QStringList>()
                                                      ? QVariant(text.split(u'\n'))
                                                      : QVariant(text));
        else if (const QMetaProperty p = meta->property(declared);
                 p.metaType() == QMetaType::fromType<QStringList>())
            p.write(target, text.split(u'\n'));
        else
            p.write(target, text);
    }
    QMap<QString, QString> dialog;
    for (auto it = m_dialogTexts.cbegin(); it != m_dialogTexts.cend(); ++it)
        dialog.insert(it.key(), textFor(it.value(), index));
    setDialogTexts(dialog);
}

} // namespace qn
