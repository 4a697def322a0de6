#include "TranslationComponent.h"

#include "DialogTextTable.h"

#include <QVariant>

namespace qn {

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
    for (auto it = m_properties.begin(); it != m_properties.end();) {
        const QString property = it.key().section(u'.', -1);
        if (m_excludedProperties.contains(property))
            it = m_properties.erase(it);
        else
            ++it;
    }
}

void TranslationComponent::applyLanguage()
{
    const int index = languageIndex(m_language);
    QObject *owner = parent();
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it) {
        const QString component = it.key().section(u'.', 0, -2);
        const QString property = it.key().section(u'.', -1);
        if (m_excludedProperties.contains(property) || m_doNotTranslate.contains(component) || m_doNotTranslate.contains(it.key()))
            continue;
        const QString text = textFor(it.value(), index);
        if (text.isEmpty() || !owner)
            continue;
        QObject *target = component.isEmpty() || component == owner->objectName() ? owner : owner->findChild<QObject *>(component);
        if (!target)
            continue;
        // String-list properties take the text line by line.
        const QByteArray name = property.toLatin1();
        if (target->property(name.constData()).metaType() == QMetaType::fromType<QStringList>())
            target->setProperty(name.constData(), text.split(u'\n'));
        else
            target->setProperty(name.constData(), text);
    }
    QMap<QString, QString> dialog;
    for (auto it = m_dialogTexts.cbegin(); it != m_dialogTexts.cend(); ++it)
        dialog.insert(it.key(), textFor(it.value(), index));
    setDialogTexts(dialog);
}

} // namespace qn
