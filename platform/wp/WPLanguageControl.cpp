#include "WPLanguageControl.h"

#include "WPStdActions.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QIODevice>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

IWPLocalizationInterface *&globalLocalization()
{
    static IWPLocalizationInterface *localization = nullptr;
    return localization;
}

bool &localizeForms()
{
    static bool on = false;
    return on;
}

QHash<QString, QString> &globalStrings()
{
    static QHash<QString, QString> strings;
    return strings;
}

const QString kStringPrefix = QStringLiteral("WPString/");
const QString kActionPrefix = QStringLiteral("WPAction/");

} // namespace

TWPLanguageControl::TWPLanguageControl(QObject *owner) : QObject(owner) { }

namespace {

// The tables among the program's own resources, which cannot change while it runs: each is
// read once, and later loads share the strings read then. A table with additions merged into
// it is kept too, under the names of its parts joined by "+", so that every control loading
// the same parts shares one copy.
QHash<QString, QHash<QString, QString>> &resourceTables()
{
    static QHash<QString, QHash<QString, QString>> tables;
    return tables;
}

// The resource name of `stream` when it is one of the program's resources read from its
// start; empty otherwise.
QString resourceName(QIODevice *stream)
{
    const auto *file = qobject_cast<const QFile *>(stream);
    return file && file->fileName().startsWith(u':') && stream->pos() == 0 ? file->fileName()
                                                                           : QString();
}

} // namespace

bool TWPLanguageControl::read(QIODevice *stream, QHash<QString, QString> &strings)
{
    if (!stream || !stream->isReadable())
        return false;
    if (const QString name = resourceName(stream); !name.isEmpty()) {
        auto cached = resourceTables().constFind(name);
        if (cached == resourceTables().cend()) {
            QHash<QString, QString> table;
            if (!readXml(stream, table))
                return false;
            cached = resourceTables().insert(name, table);
        }
        strings = *cached; // shares the table
        return true;
    }
    return readXml(stream, strings);
}

bool TWPLanguageControl::readXml(QIODevice *stream, QHash<QString, QString> &strings)
{
    QXmlStreamReader xml(stream);
    QStringList path;
    QString text;
    bool root = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (root) {
                root = false;
                continue;
            }
            path.append(xml.name().toString());
            const QString key = path.join(u'/');
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                strings.insert(key + u'/' + attribute.name().toString(), attribute.value().toString());
            text.clear();
        } else if (xml.isCharacters() && !path.isEmpty()) {
            text += xml.text();
        } else if (xml.isEndElement() && !path.isEmpty()) {
            const QString trimmed = text.trimmed();
            if (!trimmed.isEmpty())
                strings.insert(path.join(u'/'), trimmed);
            text.clear();
            path.removeLast();
        }
    }
    return !xml.hasError() && !root;
}

bool TWPLanguageControl::LoadFromStream(QIODevice *stream)
{
    // Named before reading: a stream read through is no longer at its start.
    QString name = resourceName(stream);
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    m_strings = std::move(strings);
    m_resourceParts = std::move(name);
    return true;
}

bool TWPLanguageControl::MergeFromStream(QIODevice *stream)
{
    const QString addition = resourceName(stream);
    const QString parts = m_resourceParts.isEmpty() || addition.isEmpty()
                              ? QString()
                              : m_resourceParts + u'+' + addition;
    if (!parts.isEmpty()) {
        if (auto merged = resourceTables().constFind(parts); merged != resourceTables().cend()) {
            m_strings = *merged;
            m_resourceParts = parts;
            return true;
        }
    }
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    m_strings.insert(strings);
    m_resourceParts = parts;
    if (!parts.isEmpty())
        resourceTables().insert(parts, m_strings);
    return true;
}

bool TWPLanguageControl::GetString(const QString &key, QString &text) const
{
    const auto it = m_strings.constFind(key);
    if (it == m_strings.cend())
        return false;
    text = *it;
    return true;
}

QStringList TWPLanguageControl::Keys(const QString &prefix) const
{
    QStringList keys;
    for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it)
        if (it.key().startsWith(prefix))
            keys.append(it.key());
    return keys;
}

TWPLocalizationInterface::TWPLocalizationInterface(TWPLanguageControl *control) : m_control(control) { }

bool TWPLocalizationInterface::GetString(const QString &key, QString &text) const
{
    return m_control && m_control->GetString(key, text);
}

QStringList TWPLocalizationInterface::Keys(const QString &prefix) const
{
    return m_control ? m_control->Keys(prefix) : QStringList();
}

IWPLocalizationInterface *WPGlobalLocalization()
{
    return globalLocalization();
}

void WPSetGlobalLocalization(IWPLocalizationInterface *localization)
{
    globalLocalization() = localization;
}

bool WPLocalizeDialogForms()
{
    return localizeForms();
}

void WPSetLocalizeDialogForms(bool on)
{
    localizeForms() = on;
}

QString WPLoadStr(const QString &key, const QString &english)
{
    return globalStrings().value(key, english);
}

void WPReloadGlobalStrings()
{
    QHash<QString, QString> &strings = globalStrings();
    strings.clear();
    IWPLocalizationInterface *localization = WPGlobalLocalization();
    if (!localization)
        return;
    for (const QString &key : localization->Keys(kStringPrefix)) {
        QString text;
        if (localization->GetString(key, text))
            strings.insert(key.mid(kStringPrefix.size()), text);
    }
}

void WPReloadActionStrings()
{
    IWPLocalizationInterface *localization = WPGlobalLocalization();
    if (!localization)
        return;
    for (TWPToolsAction *action : TWPToolsAction::AllActions()) {
        if (action->UseOwnCaption())
            continue;
        QString caption;
        QString hint;
        const WPActionTextsFound found =
            WPActionTexts(*localization, action->Name(), caption, hint);
        if (found.caption)
            action->SetCaption(caption);
        if (found.hint)
            action->SetHint(hint);
    }
}

WPActionTextsFound WPActionTexts(const IWPLocalizationInterface &localization,
                                 const QString &actionName, QString &caption, QString &hint)
{
    qsizetype end = actionName.size();
    while (end > 0 && actionName.at(end - 1).isDigit())
        --end;
    // One key, its last letter switched from caption to hint.
    QString key;
    key.reserve(kActionPrefix.size() + end + 2);
    key.append(kActionPrefix).append(QStringView(actionName).left(end)).append(u"/C");
    WPActionTextsFound found;
    found.caption = localization.GetString(key, caption);
    key.back() = u'H';
    found.hint = localization.GetString(key, hint);
    return found;
}

void WPLocalizeForm(QWidget *form, const QString &formName)
{
    IWPLocalizationInterface *localization = WPGlobalLocalization();
    if (!form || !localization || !WPLocalizeDialogForms())
        return;
    const QString prefix = QStringLiteral("WPTDlg/") + formName + u'/';
    QString text;
    if (localization->GetString(prefix + QStringLiteral("Caption"), text))
        form->setWindowTitle(text);
    // The standard buttons of the button boxes take the texts all dialogs share.
    static const std::pair<QDialogButtonBox::StandardButton, const char *> common[] = {
        {QDialogButtonBox::Ok, "OK"},       {QDialogButtonBox::Cancel, "Cancel"}, {QDialogButtonBox::Close, "Close"},
        {QDialogButtonBox::Apply, "Apply"}, {QDialogButtonBox::Yes, "Yes"},       {QDialogButtonBox::No, "No"},
    };
    for (QDialogButtonBox *box : form->findChildren<QDialogButtonBox *>())
        for (const auto &[which, key] : common)
            if (QPushButton *button = box->button(which);
                button && localization->GetString(QStringLiteral("WPTDlg/Common/") + QLatin1String(key), text))
                button->setText(text);
    for (QWidget *child : form->findChildren<QWidget *>()) {
        if (child->objectName().isEmpty() || !localization->GetString(prefix + child->objectName(), text))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(child))
            button->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(child))
            label->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(child))
            group->setTitle(text);
    }
}
