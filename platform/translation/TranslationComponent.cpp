/*
 * Holds a text per language for the owner's properties and the message dialogs, and writes the
 * column of the current language to them. A language's position in m_languages is its column in
 * every table. Setting languages or tables writes nothing to the owner; SetLanguage does that, so
 * the tables must be filled before it. While loading, it only records the name.
 */
#include "TranslationComponent.h"

#include "DialogTextTable.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QVariant>

namespace qn {

namespace {

// "component.property": the part after the last dot.
QStringView propertyOf(const QString &path)
{
    // "Button1.Caption" gives "Caption". Without a dot lastIndexOf returns -1, so the view starts
    // at 0 and covers the whole path. The view is valid only as long as the path is.
    return QStringView(path).mid(path.lastIndexOf(u'.') + 1);
}

// Whether a property name is among `names`. A table names few properties (Caption, Hint ...)
// many times: each is looked up once.
class PropertyLookup
{
public:
    explicit PropertyLookup(const QStringList &names) : m_names(names) {}

    bool operator()(QStringView property)
    {
        for (const auto &[name, found] : std::as_const(m_seen))
            if (name == property)
                return found;
        m_seen.append({property.toString(), m_names.contains(property)});
        return m_seen.constLast().second;
    }

private:
    // Held by reference: the list must outlive the lookup and stay unchanged meanwhile, because
    // answers kept in m_seen are not refreshed.
    const QStringList &m_names;
    QList<std::pair<QString, bool>> m_seen;
};

} // namespace

TranslationComponent::TranslationComponent(QObject *AOwner) : QObject(AOwner) {}

void TranslationComponent::SetLanguages(const QStringList &names)
{
    m_languages = names;
    // If the new list lacks the current language, its first name takes over, or an empty name when
    // the list is empty.
    if (!m_languages.contains(m_language))
        m_language = m_languages.value(0);
}

int TranslationComponent::languageIndex(const QString &name) const
{
    return int(m_languages.indexOf(name));
}

void TranslationComponent::SetLanguage(const QString &name)
{
    // There is no test for the name already being current, so setting the same language again
    // rewrites the texts.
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

// An empty result means "no translation". For the texts "Open", "Öffnen" and "", index 1 gives
// "Öffnen". Index 2 gives "Open" under ttGetDefault with the default language in use, and
// otherwise nothing. Index 0 gives "Open" only when the default language is in use. An index of
// -1, from a language not in the list, is handled like a missing text.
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
    // Only the exclusions are applied here; a language recorded during loading reaches the owner
    // at the next SetLanguage.
    m_loading = false;
    ExcludeProperties();
}

// Dropped texts are gone for good: shortening the excluded list later does not bring them back,
// and they must be set again. The paths are collected first because removing entries inside the
// loop would invalidate its iterator.
void TranslationComponent::ExcludeProperties()
{
    PropertyLookup excluded(m_excludedProperties);
    QStringList dropped;
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it)
        if (excluded(propertyOf(it.key())))
            dropped.append(it.key());
    // A table shared with others stays shared unless something is dropped.
    for (const QString &path : std::as_const(dropped))
        m_properties.remove(path);
}

void TranslationComponent::applyLanguage()
{
    const int index = languageIndex(m_language);
    QObject *owner = parent();
    if (owner) {
        const QSet<QString> doNotTranslate(m_doNotTranslate.cbegin(), m_doNotTranslate.cend());
        // The owner's components by name, found as findChild finds them: its own children
        // before their children.
        QHash<QString, QObject *> components;
        // The first object added under a name keeps it. findChildren also returns nested objects,
        // so the direct children are added beforehand to win over a nested one of the same name.
        auto add = [&components](QObject *object) {
            if (const QString name = object->objectName(); !name.isEmpty() && !components.contains(name))
                components.insert(name, object);
        };
        for (QObject *child : owner->children())
            add(child);
        const QList<QObject *> all = owner->findChildren<QObject *>();
        for (QObject *object : all)
            add(object);

        PropertyLookup excluded(m_excludedProperties);
        QString component;
        QObject *target = nullptr;
        bool componentSkipped = true;
        // component starts out empty, which equals the component part of an owner path such as
        // ".Caption". Without this flag such a first entry would never get its target resolved and
        // would be skipped.
        bool first = true;
        for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it) {
            const QString &path = it.key();
            const qsizetype dot = path.lastIndexOf(u'.');
            const QStringView componentName = dot < 0 ? QStringView() : QStringView(path).left(dot);
            const QStringView property = QStringView(path).mid(dot + 1);
            // The map is sorted by path, so entries of one component tend to follow each other and
            // share one resolved target.
            if (first || componentName != component) {
                first = false;
                component = componentName.toString();
                componentSkipped = doNotTranslate.contains(component);
                // The owner is reached by an empty component part or by its own name; a name that
                // matches no object gives null, and its entries are skipped.
                target = component.isEmpty() || component == owner->objectName() ? owner : components.value(component);
            }
            // Exclusions are tested again because ExcludedPropertiesList can add names without
            // dropping their texts.
            if (componentSkipped || !target || excluded(property) || doNotTranslate.contains(path))
                continue;
            const QString text = textFor(it.value(), index);
            // The property keeps its present value, which may be the text of the language shown
            // before.
            if (text.isEmpty())
                continue;
            writeProperty(target, property, text);
        }
    }
    QMap<QString, QString> dialog;
    // Entries without a translation are passed on with an empty text.
    for (auto it = m_dialogTexts.cbegin(); it != m_dialogTexts.cend(); ++it)
        dialog.insert(it.key(), textFor(it.value(), index));
    setDialogTexts(dialog);
}

void TranslationComponent::writeProperty(QObject *target, QStringView property, const QString &text)
{
    // String-list properties take the text line by line.
    const QByteArray name = property.toLatin1();
    const QMetaObject *meta = target->metaObject();
    // Declared properties are written through the meta-object. The list case is split explicitly,
    // since converting a plain string would give a list with a single entry: "a\nb" must become
    // two. An undeclared name goes through setProperty, which creates a dynamic property if there
    // is none yet.
    const int declared = meta->indexOfProperty(name.constData());
    if (declared < 0) // a dynamic property
        target->setProperty(
            name.constData(), target->property(name.constData()).metaType() == QMetaType::fromType<QStringList>()
                                  ? QVariant(text.split(u'\n'))
                                  : QVariant(text));
    else if (const QMetaProperty p = meta->property(declared); p.metaType() == QMetaType::fromType<QStringList>())
        p.write(target, text.split(u'\n'));
    else
        p.write(target, text);
}

} // namespace qn
