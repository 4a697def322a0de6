// The translation component that a form or data module holds: it keeps, per language, the
// texts of its owner's component properties and of the message dialogs, and switches them
// when its language changes.
#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

namespace qn {

class TranslationComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
    Q_PROPERTY(int LangDelim READ LangDelim WRITE SetLangDelim)
    Q_PROPERTY(QStringList ExcludedProperties READ ExcludedProperties WRITE SetExcludedProperties)
    Q_PROPERTY(TTranslateType TranslateType READ TranslateType WRITE SetTranslateType)
    Q_PROPERTY(bool UseDefaultLanguage READ UseDefaultLanguage WRITE SetUseDefaultLanguage)

public:
    // What a missing translation gives: the text as it stands, or (with UseDefaultLanguage)
    // the first language's text.
    enum TTranslateType
    {
        ttNoChange,
        ttGetDefault
    };
    Q_ENUM(TTranslateType)

    explicit TranslationComponent(QObject *AOwner = nullptr);

    // The language names, the first being the default language (the form's own texts).
    QStringList Languages() const { return m_languages; }
    void SetLanguages(const QStringList &names);
    QString Language() const { return m_language; }
    // Switches the owner's texts and the message-dialog texts to `name`; unknown names are ignored.
    void SetLanguage(const QString &name);
    // The one-based number of the delimiter that separates languages in stored tables.
    int LangDelim() const { return m_langDelim; }
    void SetLangDelim(int delim) { m_langDelim = delim; }
    // The class names of the string lists whose lines are translated.
    QStringList StringsTypes() const { return m_stringsTypes; }
    void SetStringsTypes(const QStringList &types) { m_stringsTypes = types; }
    // Property names that are never translated, on any component.
    QStringList ExcludedProperties() const { return m_excludedProperties; }
    // Replaces the list; outside loading the list is applied at once.
    void SetExcludedProperties(const QStringList &names);
    // Direct access, for adding to the list without applying it.
    QStringList &ExcludedPropertiesList() { return m_excludedProperties; }
    // "component" or "component.property" entries that are never translated.
    QStringList DoNotTranslate() const { return m_doNotTranslate; }
    void SetDoNotTranslate(const QStringList &entries) { m_doNotTranslate = entries; }
    TTranslateType TranslateType() const { return m_translateType; }
    void SetTranslateType(TTranslateType type) { m_translateType = type; }
    // True: the first language's column holds the owner's own texts, applied when switching
    // to it and standing in for missing translations under ttGetDefault.
    bool UseDefaultLanguage() const { return m_useDefaultLanguage; }
    void SetUseDefaultLanguage(bool use);

    // The texts of one property ("component.property"; the owner itself is "" before the
    // dot), one per language in the order of Languages; an empty text has no translation.
    void SetPropertyTexts(const QString &path, const QStringList &texts);
    QStringList PropertyTexts(const QString &path) const { return m_properties.value(path); }
    QStringList TranslatedProperties() const { return m_properties.keys(); }
    // All property texts at once, keyed by "component.property" (replacing any set before).
    void SetAllPropertyTexts(const QMap<QString, QStringList> &table) { m_properties = table; }
    // The message-dialog captions and button texts, keyed by their English text.
    void SetDialogTexts(const QString &english, const QStringList &texts);
    // All message-dialog texts at once (replacing any set before).
    void SetAllDialogTexts(const QMap<QString, QStringList> &table) { m_dialogTexts = table; }
    QString DialogText(const QString &english) const;

    // Reading the component from a form is about to start, and has ended.
    void BeginLoading() { m_loading = true; }
    virtual void Loaded();
    bool IsLoading() const { return m_loading; }

protected:
    // Applies ExcludedProperties: translations of excluded properties are dropped.
    virtual void ExcludeProperties();

private:
    int languageIndex(const QString &name) const;
    QString textFor(const QStringList &texts, int index) const;
    void applyLanguage();
    static void writeProperty(QObject *target, QStringView property, const QString &text);

    QStringList m_languages;
    QString m_language;
    int m_langDelim = 1;
    QStringList m_stringsTypes;
    QStringList m_excludedProperties;
    QStringList m_doNotTranslate;
    TTranslateType m_translateType = ttNoChange;
    bool m_useDefaultLanguage = false;
    bool m_loading = false;
    QMap<QString, QStringList> m_properties;
    QMap<QString, QStringList> m_dialogTexts;
};

} // namespace qn
