// The word processor's language: a string table read from XML, and the localisation through
// which the layer's messages ("WPString/..."), its actions' captions and hints
// ("WPAction/<action>/C" and ".../H") and its dialogs ("WPTDlg/<form>/<control>") take their
// texts.
//
// The XML table: below the root element every element adds its name to the key; an element's
// text is the text of its key, each attribute the text of the key plus "/" and its name:
//   <WPTools language="DE"><WPString><CM>cm</CM></WPString>
//     <WPAction><WPABold C="Fett" H="Fett"/></WPAction></WPTools>
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>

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

// The layer's message text of `key` ("CM", "INCH", "wpInsertTextField" ...) as last reloaded,
// else `english`.
QString WPLoadStr(const QString &key, const QString &english);
// Reloads the layer's messages from the global localisation.
void WPReloadGlobalStrings();
// The caption and hint `localization` holds for the standard action named `actionName`, its
// number dropped ("WPABold1" reads "WPAction/WPABold/C" and ".../H"); each is left as it is
// when the table has none. Tells which of the two the table has.
struct WPActionTextsFound
{
    bool caption = false;
    bool hint = false;
};
WPActionTextsFound WPActionTexts(const IWPLocalizationInterface &localization,
                                 const QString &actionName, QString &caption, QString &hint);
// Reloads the captions and hints of every standard action that does not keep its own.
void WPReloadActionStrings();
// Gives a dialog form the texts of "WPTDlg/<formName>/...": "Caption" its window title, the
// control names their texts. Does nothing unless dialog forms localise themselves.
void WPLocalizeForm(QWidget *form, const QString &formName);
