// The word processor's standard actions: each acts on the editor whose ActionList holds it
// (the focused one, else the one that had the focus last) and follows that editor's caret in
// its checked and enabled state. The edit-control actions drive combo boxes in the same way.
#pragma once

#include "ActionList.h"
#include "WPRichText.h"

#include <QPointer>

class IWPLocalizationInterface;

struct TWPActionBehaviour;

class TWPToolsAction : public TAction
{
    Q_OBJECT
    Q_PROPERTY(bool UseOwnCaption READ UseOwnCaption WRITE SetUseOwnCaption)

public:
    explicit TWPToolsAction(const char *className, TActionList *list = nullptr);
    TWPToolsAction(const QString &className, TActionList *list);
    ~TWPToolsAction() override;

    // True: the language control leaves the action's caption and hint alone.
    bool UseOwnCaption() const { return m_useOwnCaption; }
    void SetUseOwnCaption(bool value) { m_useOwnCaption = value; }
    // Every standard action that exists.
    static QList<TWPToolsAction *> AllActions();

    // The action's class name ("TWPABold").
    QString ClassName() const { return m_className; }
    // False when the class name stands for nothing the action could do (it then stays disabled).
    bool HasBehaviour() const { return m_behaviour != nullptr; }
    // The editor the action acts on: the focused editor whose ActionList is the action's list,
    // else the last focused one with that list; none when no editor has the list.
    TWPCustomRtfEdit *Target() const;

    bool Execute() override;
    bool Update() override;

    // Makes the standard action named `name` ("WPABold1") with the settings of its table
    // entry; nullptr for a name that is not one of them. Its caption and hint are those of
    // `texts` where it has them (by default the global localisation, so an action made after
    // a language switch speaks that language), else the table's English ones.
    static TWPToolsAction *Create(const QString &name, TActionList *list);
    static TWPToolsAction *Create(const QString &name, TActionList *list, const IWPLocalizationInterface *texts);
    // The names of the standard actions in their table order.
    static const QStringList &StandardActionNames();

protected:
    // What the action does on `editor`, and its state for `editor` (none: disabled).
    virtual void ExecuteOn(TWPCustomRtfEdit *editor);
    virtual void UpdateFor(TWPCustomRtfEdit *editor);

private:
    QString m_className;
    // What the class name stands for, looked up once (none: the action cannot run here).
    const TWPActionBehaviour *m_behaviour;
    bool m_useOwnCaption = false;
};

// What an edit-control action's combo lists.
enum TWPComboBoxStyle
{
    cbsScreenFonts,
    cbsPrinterFonts,
    cbsTrueTypeFonts,
    cbsAnyFonts,
    cbsBKColor,
    cbsFontSize,
    cbsFontSizeManual,
    cbsHtmlFontSize,
    cbsParColor,
    cbsParAlignment,
    cbsStyleNames,
    cbsColor,
};

class TWPToolsCustomEditContolAction : public TWPToolsAction
{
    Q_OBJECT
    Q_PROPERTY(QObject *AttachedControl READ AttachedControl WRITE SetAttachedControl)
    Q_PROPERTY(int AttachedControlStyle READ AttachedControlStyleValue WRITE SetAttachedControlStyleValue)

public:
    explicit TWPToolsCustomEditContolAction(TActionList *list = nullptr);

    // The combo box the action drives (a bar combo, or any object with the properties Items
    // and Text and a change signal OnChange or currentTextChanged); none by default. Attaching
    // fills its items; the combo then shows the caret's value and applies a choice.
    QObject *AttachedControl() const { return m_attachedControl; }
    virtual void SetAttachedControl(QObject *control);
    TWPComboBoxStyle AttachedControlStyle() const { return m_style; }
    void SetAttachedControlStyle(TWPComboBoxStyle style) { m_style = style; }

    // The items the combo lists for the style (style names: those of `editor`).
    static QStringList ItemsFor(TWPComboBoxStyle style, TWPCustomRtfEdit *editor = nullptr);
    // The caret's value as the combo shows it.
    static QString ValueAt(TWPComboBoxStyle style, TWPCustomRtfEdit *editor);
    // Applies a combo text to the selection; False when the text means nothing for the style.
    static bool Apply(TWPComboBoxStyle style, TWPCustomRtfEdit *editor, const QString &text);

protected:
    void ExecuteOn(TWPCustomRtfEdit *editor) override;
    void UpdateFor(TWPCustomRtfEdit *editor) override;

private slots:
    void controlChanged();

private:
    QString controlText() const;
    bool m_updating = false;
    int AttachedControlStyleValue() const { return m_style; }
    void SetAttachedControlStyleValue(int value) { m_style = TWPComboBoxStyle(value); }

    QPointer<QObject> m_attachedControl;
    // The control's text property ("Text", else "currentText"), chosen when it is attached.
    QByteArray m_textProperty;
    TWPComboBoxStyle m_style = cbsAnyFonts;
};
