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

bool TWPLanguageControl::read(QIODevice *stream, QHash<QString, QString> &strings)
{
    if (!stream || !stream->isReadable())
        return false;
    // A table among the program's own resources cannot change while it runs: it is read once,
    // and later loads take the strings read then.
    const auto *file = qobject_cast<const QFile *>(stream);
    if (file && file->fileName().startsWith(u':') && stream->pos() == 0) {
        static QHash<QString, QHash<QString, QString>> resourceTables;
        auto cached = resourceTables.constFind(file->fileName());
        if (cached == resourceTables.cend()) {
            QHash<QString, QString> table;
            if (!readXml(stream, table))
                return false;
            cached = resourceTables.insert(file->fileName(), table);
        }
        if (strings.isEmpty())
            strings = *cached; // shares the table
        else
            strings.insert(*cached);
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
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    m_strings = std::move(strings);
    return true;
}

bool TWPLanguageControl::MergeFromStream(QIODevice *stream)
{
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    m_strings.insert(strings);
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
        // The name without its number: "WPABold1" reads "WPAction/WPABold".
        const QString name = action->Name();
        qsizetype end = name.size();
        while (end > 0 && name.at(end - 1).isDigit())
            --end;
        const QString key = kActionPrefix + name.left(end);
        QString text;
        if (localization->GetString(key + QStringLiteral("/C"), text))
            action->SetCaption(text);
        if (localization->GetString(key + QStringLiteral("/H"), text))
            action->SetHint(text);
    }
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
