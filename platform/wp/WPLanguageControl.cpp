/*
 * Reads XML string tables into flat key-to-text hashes and puts their texts into messages,
 * standard actions, dialog forms and message boxes. A control holds one table, and the installed
 * global localisation is the way in for everything else. Messages are copied out of it by
 * WPReloadGlobalStrings and then served from that copy, whereas forms and actions look their keys
 * up directly when they are localised. Form texts also depend on the switch set by
 * WPSetLocalizeDialogForms. The shared state lives in function-local statics without locks, and
 * each control remembers its first text in a dynamic property, so localising a form again can go
 * back to it.
 */
#include "WPLanguageControl.h"

#include "WPColorComboBox.h"
#include "WPStdActions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIODevice>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Returning a reference to a function-local static gives the getter and the setter below one slot,
// created on first use, so code running during static initialisation can reach it too. Nothing
// here deletes the pointer, and it stays as set until WPSetGlobalLocalization is called again.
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

// The message texts under their short keys, "CM" rather than "WPString/CM". WPReloadGlobalStrings
// fills it and WPLoadStr reads it.
QHash<QString, QString> &globalStrings()
{
    static QHash<QString, QString> strings;
    return strings;
}

const QString kStringPrefix = QStringLiteral("WPString/");
const QString kActionPrefix = QStringLiteral("WPAction/");

} // namespace

TWPLanguageControl::TWPLanguageControl(QObject *owner) : QObject(owner) {}

namespace {

// The tables among the program's own resources, which cannot change while it runs: each is
// read once, and later loads share the strings read then. A table with additions merged into
// it is kept too, under the names of its parts joined by "+", so that every control loading
// the same parts shares one copy.
QHash<QString, QHash<QString, QString>> &resourceTables()
{
    // Entries are added and not removed while the program runs. QHash is implicitly shared, so
    // handing one to a control costs no copy until one side writes.
    static QHash<QString, QHash<QString, QString>> tables;
    return tables;
}

// The resource name of `stream` when it is one of the program's resources read from its
// start; empty otherwise.
QString resourceName(QIODevice *stream)
{
    // The colon marks a path in Qt's resource system. The position must be 0 because a stream
    // already partly read would yield part of a table, which would then be cached under the full
    // name.
    const auto *file = qobject_cast<const QFile *>(stream);
    return file && file->fileName().startsWith(u':') && stream->pos() == 0 ? file->fileName() : QString();
}

} // namespace

bool TWPLanguageControl::read(QIODevice *stream, QHash<QString, QString> &strings)
{
    // A stream that is null or not opened for reading is a plain failure, and `strings` stays
    // untouched.
    if (!stream || !stream->isReadable())
        return false;
    // On a cache hit the stream is not read at all and stays at its start. A table that fails to
    // parse is not cached, so the next load tries it again.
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

// Keeps the names of the open elements below the root in `path` and joins them into the key. For
// <WPTools><WPAction><WPABold C="Fett"/></WPAction></WPTools> the path grows to WPAction, WPABold,
// and the attribute is stored as "WPAction/WPABold/C" = "Fett". Later duplicates of a key replace
// earlier ones. On an error the entries read so far remain in `strings`, which is why the callers
// pass in a fresh local table.
bool TWPLanguageControl::readXml(QIODevice *stream, QHash<QString, QString> &strings)
{
    QXmlStreamReader xml(stream);
    QStringList path;
    QString text;
    bool root = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The root adds neither its name nor its attributes to the table. As `path` is still
            // empty for it, text directly inside the root and the root's own end tag are passed
            // over by the checks below.
            if (root) {
                root = false;
                continue;
            }
            path.append(xml.name().toString());
            const QString key = path.join(u'/');
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                strings.insert(key + u'/' + attribute.name().toString(), attribute.value().toString());
            // Text is dropped whenever a child starts or ends, so an element with children keeps
            // just the text after its last child.
            text.clear();
        } else if (xml.isCharacters() && !path.isEmpty()) {
            // The reader may report one run of text in several pieces, so they are collected until
            // the element ends.
            text += xml.text();
        } else if (xml.isEndElement() && !path.isEmpty()) {
            // Indentation between elements trims to nothing and makes no entry. An empty element
            // likewise has no key, so looking it up fails and the caller falls back to its English
            // text.
            const QString trimmed = text.trimmed();
            if (!trimmed.isEmpty())
                strings.insert(path.join(u'/'), trimmed);
            text.clear();
            path.removeLast();
        }
    }
    // `root` is still true when no element was met, so that case counts as a failure besides the
    // reader's own errors.
    return !xml.hasError() && !root;
}

bool TWPLanguageControl::LoadFromStream(QIODevice *stream)
{
    // Named before reading: a stream read through is no longer at its start.
    QString name = resourceName(stream);
    // Reading into a local table first leaves the loaded strings and their part names as they were
    // when the read fails.
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    m_strings = std::move(strings);
    m_resourceParts = std::move(name);
    return true;
}

bool TWPLanguageControl::MergeFromStream(QIODevice *stream)
{
    // The joined name identifies the result of the merge, for example ":/a.xml+:/b.xml", and the
    // order of the parts matters because later entries win. It is empty as soon as either side did
    // not come from a resource. m_resourceParts then becomes empty as well, so further merges into
    // this control are not cached either.
    const QString addition = resourceName(stream);
    const QString parts =
        m_resourceParts.isEmpty() || addition.isEmpty() ? QString() : m_resourceParts + u'+' + addition;
    if (!parts.isEmpty()) {
        // The same parts were merged before, by this control or another one, so their result is
        // taken over and the stream is left unread.
        if (auto merged = resourceTables().constFind(parts); merged != resourceTables().cend()) {
            m_strings = *merged;
            m_resourceParts = parts;
            return true;
        }
    }
    QHash<QString, QString> strings;
    if (!read(stream, strings))
        return false;
    // Inserting a hash overwrites the keys both have. The write detaches m_strings from any table
    // it shares, so the cached base table keeps its own texts.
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
    // `text` is written only after a hit, which lets callers pass in a default and keep it on a
    // miss.
    text = *it;
    return true;
}

QStringList TWPLanguageControl::Keys(const QString &prefix) const
{
    // The keys come in the hash's order, which is unspecified, so callers must not rely on it.
    QStringList keys;
    for (auto it = m_strings.cbegin(); it != m_strings.cend(); ++it)
        if (it.key().startsWith(prefix))
            keys.append(it.key());
    return keys;
}

TWPLocalizationInterface::TWPLocalizationInterface(TWPLanguageControl *control) : m_control(control) {}

bool TWPLocalizationInterface::GetString(const QString &key, QString &text) const
{
    // m_control is a QPointer and turns null when the control is destroyed. Lookups then simply
    // find nothing.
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

// Reads the copy made by the last WPReloadGlobalStrings, so installing another localisation or
// loading another table shows here only after a reload.
QString WPLoadStr(const QString &key, const QString &english)
{
    return globalStrings().value(key, english);
}

void WPReloadGlobalStrings()
{
    QHash<QString, QString> &strings = globalStrings();
    // Cleared before the localisation is checked: with none installed the table ends up empty and
    // WPLoadStr returns the English texts.
    strings.clear();
    if (IWPLocalizationInterface *localization = WPGlobalLocalization()) {
        for (const QString &key : localization->Keys(kStringPrefix)) {
            QString text;
            // The prefix is cut off for storage, so "WPString/CM" is kept as "CM".
            if (localization->GetString(key, text))
                strings.insert(key.mid(kStringPrefix.size()), text);
        }
    }
    // Sent only once the new strings are in place, because forms that localise themselves in
    // response read their spin box units through WPLoadStr. It is sent even when no localisation
    // is installed.
    emit TWPLanguageNotifier::Instance()->Reloaded();
}

TWPLanguageNotifier *TWPLanguageNotifier::Instance()
{
    static TWPLanguageNotifier notifier;
    return &notifier;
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
        const WPActionTextsFound found = WPActionTexts(*localization, action->Name(), caption, hint);
        // A text the table lacks leaves the action's present one, which may come from the language
        // loaded before. Unlike form controls, actions keep no English text to go back to here.
        if (found.caption)
            action->SetCaption(caption);
        if (found.hint)
            action->SetHint(hint);
    }
}

WPActionTextsFound WPActionTexts(
    const IWPLocalizationInterface &localization, const QString &actionName, QString &caption, QString &hint)
{
    // Trailing digits are dropped so that numbered copies of an action share one entry: "WPABold1"
    // has 8 characters, `end` stops at 7 and the key becomes "WPAction/WPABold/C". Digits inside
    // the name stay.
    qsizetype end = actionName.size();
    while (end > 0 && actionName.at(end - 1).isDigit())
        --end;
    // One key, its last letter switched from caption to hint.
    QString key;
    // The 2 makes room for "/C", so the key is built in one allocation, and replacing its last
    // letter gives the hint's key without building a second string.
    key.reserve(kActionPrefix.size() + end + 2);
    key.append(kActionPrefix).append(QStringView(actionName).left(end)).append(u"/C");
    WPActionTextsFound found;
    found.caption = localization.GetString(key, caption);
    key.back() = u'H';
    found.hint = localization.GetString(key, hint);
    return found;
}

namespace {

const QString kFormPrefix = QStringLiteral("WPTDlg/");
const QString kCommonPrefix = QStringLiteral("WPTDlg/Common/");
const QChar kListSeparator = u'|';

// The text of `key` while dialog forms localise themselves; none otherwise or when the table
// has none.
std::optional<QString> formString(const QString &key)
{
    IWPLocalizationInterface *localization = WPGlobalLocalization();
    QString text;
    // GetString comes last, so `text` is filled only when a localisation is installed and the
    // forms' switch is on.
    if (!localization || !WPLocalizeDialogForms() || !localization->GetString(key, text))
        return std::nullopt;
    return text;
}

// Gives a control's text (read by `get`, written by `set`) the table's `text`; without one it
// goes back to the text the control had when it was first localised. That first text is kept
// in the control's dynamic property `memory`.
template <class Value, class Get, class Set>
void localize(QObject *object, const char *memory, const std::optional<Value> &text, Get get, Set set)
{
    // The first text is stored once and not overwritten, since on a later run `get` would return a
    // translation. A button showing "Bold" with "Fett" in the table stores "Bold" and shows
    // "Fett"; if the next table lacks the key, "Bold" is set again. A control that never had a
    // translation is not touched.
    const QVariant kept = object->property(memory);
    if (text) {
        if (!kept.isValid())
            object->setProperty(memory, QVariant::fromValue(get()));
        set(*text);
    } else if (kept.isValid()) {
        set(kept.value<Value>());
    }
}

std::optional<QStringList> formList(const QString &key)
{
    const std::optional<QString> text = formString(key);
    return text ? std::optional<QStringList>(text->split(kListSeparator)) : std::nullopt;
}

void localizeItems(QComboBox *combo, const QString &key)
{
    // The whole item list is remembered as one value. Only as many items are set as both lists
    // have: with three items and "A|B" the third keeps what it shows, and surplus texts are
    // ignored.
    localize<QStringList>(
        combo, "wpEnglishItems", formList(key),
        [combo] {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
        },
        [combo](const QStringList &items) {
        for (int i = 0; i < std::min(int(items.size()), combo->count()); ++i)
            combo->setItemText(i, items[i]);
    });
}

void localizeColumns(QWidget *view, const QString &key)
{
    // Works through the item model because both widget classes offer their header titles there in
    // the same way. Any other view is left alone.
    QAbstractItemModel *model = nullptr;
    if (auto *tree = qobject_cast<QTreeWidget *>(view))
        model = tree->model();
    else if (auto *table = qobject_cast<QTableWidget *>(view))
        model = table->model();
    if (!model)
        return;
    localize<QStringList>(
        view, "wpEnglishColumns", formList(key),
        [model] {
        QStringList columns;
        for (int i = 0; i < model->columnCount(); ++i)
            columns << model->headerData(i, Qt::Horizontal).toString();
        return columns;
        },
        [model](const QStringList &columns) {
        for (int i = 0; i < std::min(int(columns.size()), model->columnCount()); ++i)
            model->setHeaderData(i, Qt::Horizontal, columns[i]);
    });
}

// The colour combos show the colour names of the language.
void localizeColors(TcxColorComboBox *combo)
{
    const QString prefix = kCommonPrefix + QStringLiteral("Colors/");
    QStringList names;
    // The names are handed over by position, so the list must keep the order of HtmlColors and
    // have one entry for each colour. A missing translation falls back to the HTML name, so these
    // texts need no remembered original, unlike the default description below.
    for (const auto &[name, color] : TcxColorComboBox::HtmlColors())
        names << formString(prefix + name).value_or(name);
    combo->SetColorNames(names);
    combo->SetCustomText(formString(prefix + QStringLiteral("Custom")).value_or(QStringLiteral("Custom...")));
    localize<QString>(
        combo, "wpEnglishDefault", formString(prefix + QStringLiteral("Default")),
        [combo] { return combo->DefaultDescription(); },
        [combo](const QString &text) { combo->SetDefaultDescription(text); });
}

// A spin box that shows a length in a unit of the layer ("cm", "inch") names the unit as the
// layer's messages do ("WPString/CM", "WPString/INCH").
template <class SpinBox> void localizeUnit(SpinBox *spin)
{
    // The unit is recognised by its English suffix, so that one has to be remembered: after a
    // first run the spin box may show a translated unit that matches neither "cm" nor "inch". For
    // the suffix " cm" the unit is "cm", the key is "CM", and the blank before it is kept in front
    // of the new text. Spin boxes with other suffixes are left unchanged.
    const QVariant kept = spin->property("wpEnglishSuffix");
    const QString english = kept.isValid() ? kept.toString() : spin->suffix();
    const QString unit = english.trimmed();
    const QString key = unit == QLatin1String("cm")     ? QStringLiteral("CM")
                        : unit == QLatin1String("inch") ? QStringLiteral("INCH")
                                                        : QString();
    if (key.isEmpty())
        return;
    spin->setProperty("wpEnglishSuffix", english);
    spin->setSuffix(english.left(english.indexOf(unit)) + WPLoadStr(key, unit));
}

} // namespace

QString WPFormText(const QString &formName, const QString &key, const QString &english)
{
    return formString(kFormPrefix + formName + u'/' + key).value_or(english);
}

QMessageBox::StandardButton WPMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
    const QString &text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, formString(kCommonPrefix + caption).value_or(caption), text, buttons, parent);
    box.setObjectName(QStringLiteral("WPMessageBox"));
    // Plain text keeps Qt from interpreting markup that happens to be part of the message.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    static const std::pair<QMessageBox::StandardButton, const char *> common[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Cancel"},
        {QMessageBox::Close, "Close"},
        {QMessageBox::Yes, "Yes"},
        {QMessageBox::No, "No"},
    };
    for (const auto &[which, key] : common)
        if (QAbstractButton *button = box.button(which))
            if (const std::optional<QString> label = formString(kCommonPrefix + QLatin1String(key)))
                button->setText(*label);
    const int result = box.exec();
    // A result of -1 stands for no button, so it is reported as Cancel, even if the box has no
    // such button.
    return result == -1 ? QMessageBox::Cancel : QMessageBox::StandardButton(result);
}

void WPLocalizeForm(QWidget *form, const QString &formName)
{
    // With the switch off or no localisation installed, the form keeps whatever it shows now; a
    // form already translated is not turned back to English.
    if (!form || !WPGlobalLocalization() || !WPLocalizeDialogForms())
        return;
    const QString prefix = kFormPrefix + formName + u'/';
    localize<QString>(
        form, "wpEnglishText", formString(prefix + QStringLiteral("Caption")), [form] { return form->windowTitle(); },
        [form](const QString &text) { form->setWindowTitle(text); });
    // The standard buttons of the button boxes take the texts all dialogs share.
    static const std::pair<QDialogButtonBox::StandardButton, const char *> common[] = {
        {QDialogButtonBox::Ok, "OK"},
        {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Close, "Close"},
        {QDialogButtonBox::Apply, "Apply"},
        {QDialogButtonBox::Yes, "Yes"},
        {QDialogButtonBox::No, "No"},
    };
    // These buttons are found by their role in the box and not by object name, because their keys
    // lie under the common prefix and not under the form's own.
    for (QDialogButtonBox *box : form->findChildren<QDialogButtonBox *>())
        for (const auto &[which, key] : common)
            if (QPushButton *button = box->button(which))
                localize<QString>(
                    button, "wpEnglishText", formString(kCommonPrefix + QLatin1String(key)),
                    [button] { return button->text(); }, [button](const QString &text) { button->setText(text); });
    // findChildren searches the whole tree, so controls nested in groups and tab pages are reached
    // too. Colour combos are handled before the name check, so one without an object name still
    // gets its colour names.
    for (QWidget *child : form->findChildren<QWidget *>()) {
        if (auto *colors = qobject_cast<TcxColorComboBox *>(child))
            localizeColors(colors);
        const QString name = child->objectName();
        // Names beginning with "qt_" belong to widgets Qt creates inside its own controls, such as
        // a spin box's line edit. Controls without a name have no key.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const QString key = prefix + name;
        localize<QString>(
            child, "wpEnglishHint", formString(key + QStringLiteral("/Hint")), [child] { return child->toolTip(); },
            [child](const QString &text) { child->setToolTip(text); });
        // Looked up once and used twice: by the branches for the kinds of control and by the tab
        // at the end of the loop.
        const std::optional<QString> text = formString(key);
        if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            localize<QString>(
                child, "wpEnglishText", text, [button] { return button->text(); },
                [button](const QString &t) { button->setText(t); });
        } else if (auto *label = qobject_cast<QLabel *>(child)) {
            localize<QString>(
                child, "wpEnglishText", text, [label] { return label->text(); },
                [label](const QString &t) { label->setText(t); });
        } else if (auto *group = qobject_cast<QGroupBox *>(child)) {
            localize<QString>(
                child, "wpEnglishText", text, [group] { return group->title(); },
                [group](const QString &t) { group->setTitle(t); });
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(child)) {
            // The special-value text is what a spin box shows in place of its minimum.
            localize<QString>(
                child, "wpEnglishText", text, [spin] { return spin->specialValueText(); },
                [spin](const QString &t) { spin->setSpecialValueText(t); });
            // QAbstractSpinBox has no suffix, so the concrete class has to be found before the
            // unit can be set.
            if (auto *real = qobject_cast<QDoubleSpinBox *>(spin))
                localizeUnit(real);
            else if (auto *whole = qobject_cast<QSpinBox *>(spin))
                localizeUnit(whole);
        } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
            localizeItems(combo, key + QStringLiteral("/Items"));
        } else if (qobject_cast<QTreeWidget *>(child) || qobject_cast<QTableWidget *>(child)) {
            localizeColumns(child, key + QStringLiteral("/Columns"));
        }
        // A tab page gives its tab the text of its name.
        if (auto *tabs =
                qobject_cast<QTabWidget *>(child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(child) >= 0) {
            // QTabWidget keeps its pages in an inner stacked widget, which is why the tab widget
            // is sought two parents up. The tab's text is remembered under a property of its own,
            // apart from the page's "wpEnglishText".
            const int index = tabs->indexOf(child);
            localize<QString>(
                child, "wpEnglishTab", text, [tabs, index] { return tabs->tabText(index); },
                [tabs, index](const QString &t) { tabs->setTabText(index, t); });
        }
    }
}
