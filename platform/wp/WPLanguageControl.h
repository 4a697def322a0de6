// The word processor's language: a string table read from XML, and the localisation through
// which the layer's messages ("WPString/..."), its actions' captions and hints
// ("WPAction/<action>/C" and ".../H") and its dialogs ("WPTDlg/<form>/<control>") take their
// texts.
//
// The XML table: below the root element every element adds its name to the key; an element's
// text is the text of its key, each attribute the text of the key plus "/" and its name:
//   <WPTools language="DE"><WPString><CM>cm</CM></WPString>
//     <WPAction><WPABold C="Fett" H="Fett"/></WPAction></WPTools>
//
// A dialog form's section "WPTDlg/<form>/" holds, by the object names of its controls:
//   Caption              the window title
//   <control>            the text of a label, button or check box, the title of a group box,
//                        the text of a tab (the tab page's name), the special-value text of a
//                        spin box
//   <control>/Hint       the tool tip of any control
//   <control>/Items      the items of a combo box, "|" between them, in the order of the form
//   <control>/Columns    the column titles of a tree or table, "|" between them
// and under any other name the texts the form sets in code. "WPTDlg/Common/" holds what all
// forms share: the standard buttons ("OK", "Cancel", "Close", "Apply", "Yes", "No"), the
// captions of the layer's message boxes ("Confirm", "Warning") and the colour names of the
// colour combos ("Colors/<HTML name>", "Colors/Default", "Colors/Custom").
#pragma once

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QIODevice;
class QWidget;

// What the layer asks its global localisation for.
class IWPLocalizationInterface
{
public:
    virtual ~IWPLocalizationInterface() = default;
    // The text of `key`; False (and `text` untouched) when the table has none.
    virtual bool GetString(const QString &key, QString &text) const = 0;
    // The keys that start with `prefix`.
    virtual QStringList Keys(const QString &prefix) const = 0;
};

class TWPLanguageControl : public QObject, public IWPLocalizationInterface
{
    Q_OBJECT
    Q_PROPERTY(QString GlobalLanguage READ GlobalLanguage WRITE SetGlobalLanguage)

public:
    explicit TWPLanguageControl(QObject *owner = nullptr);

    // The code of the language in force ("DE"); empty until one is set.
    QString GlobalLanguage() const { return m_globalLanguage; }
    void SetGlobalLanguage(const QString &language) { m_globalLanguage = language; }

    // Reads a table, replacing what was loaded; False (and the old table kept) when the
    // stream holds no well-formed table.
    bool LoadFromStream(QIODevice *stream);
    // Reads a table into the loaded one: its entries win.
    bool MergeFromStream(QIODevice *stream);

    bool GetString(const QString &key, QString &text) const override;
    QStringList Keys(const QString &prefix) const override;
    int Count() const { return int(m_strings.size()); }

private:
    static bool read(QIODevice *stream, QHash<QString, QString> &strings);
    static bool readXml(QIODevice *stream, QHash<QString, QString> &strings);

    QString m_globalLanguage;
    QHash<QString, QString> m_strings;
    // The program resources m_strings was read from, joined by "+"; empty when it holds
    // anything else.
    QString m_resourceParts;
};

// The localisation over a language control, as the layer's global localisation.
class TWPLocalizationInterface : public IWPLocalizationInterface
{
public:
    explicit TWPLocalizationInterface(TWPLanguageControl *control);
    bool GetString(const QString &key, QString &text) const override;
    QStringList Keys(const QString &prefix) const override;
    TWPLanguageControl *Control() const { return m_control; }

private:
    QPointer<TWPLanguageControl> m_control;
};

// The layer's global localisation (owned by whoever installs it); none by default.
IWPLocalizationInterface *WPGlobalLocalization();
void WPSetGlobalLocalization(IWPLocalizationInterface *localization);
// Whether the layer's dialog forms localise themselves when they open.
bool WPLocalizeDialogForms();
void WPSetLocalizeDialogForms(bool on);

// Tells the layer's dialog forms that the language's texts were reloaded, so that the open
// ones localise themselves again.
class TWPLanguageNotifier : public QObject
{
    Q_OBJECT
public:
    static TWPLanguageNotifier *Instance();

signals:
    void Reloaded();

private:
    TWPLanguageNotifier() = default;
};

// The layer's message text of `key` ("CM", "INCH", "wpInsertTextField" ...) as last reloaded,
// else `english`.
QString WPLoadStr(const QString &key, const QString &english);
// Reloads the layer's messages from the global localisation; the open dialog forms then
// localise themselves again (TWPLanguageNotifier).
void WPReloadGlobalStrings();
// The caption and hint `localization` holds for the standard action named `actionName`, its
// number dropped ("WPABold1" reads "WPAction/WPABold/C" and ".../H"); each is left as it is
// when the table has none. Tells which of the two the table has.
struct WPActionTextsFound
{
    bool caption = false;
    bool hint = false;
};
WPActionTextsFound WPActionTexts(
    const IWPLocalizationInterface &localization, const QString &actionName, QString &caption, QString &hint);
// Reloads the captions and hints of every standard action that does not keep its own.
void WPReloadActionStrings();
// Gives a dialog form the texts of "WPTDlg/<formName>/..." (see the top of this file). A text
// the table lacks goes back to what the control showed before it was first localised, the
// English of its form. Does nothing unless dialog forms localise themselves.
void WPLocalizeForm(QWidget *form, const QString &formName);
// The text of "WPTDlg/<formName>/<key>" while dialog forms localise themselves, else (and
// where the table has none) `english`.
QString WPFormText(const QString &formName, const QString &key, const QString &english);
// A message box of the layer. Its caption is the text of "WPTDlg/Common/<caption>" (`caption`
// is the English one: "Confirm", "Warning"), its standard buttons carry the texts of the
// forms' buttons. Returns the button pressed.
QMessageBox::StandardButton WPMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
