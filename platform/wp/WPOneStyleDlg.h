#pragma once

#include "WPCustomAttrDlg.h"
#include "WPStyleCollection.h"

namespace Ui {
class TWPOneStyleForm;
}

// The form of one paragraph style: name, next style, font and paragraph values.
class TWPOneStyleForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPOneStyleForm(QWidget *parent = nullptr);
    ~TWPOneStyleForm() override;

    // The names offered as next style.
    void setStyleNames(const QStringList &names);
    void setStyle(const TWPStyleItem &style);
    // The style as the form gives it; values the form does not show stay as they were.
    TWPStyleItem style() const;

    // A form for a new style is titled so.
    void setNewStyle(bool newStyle);

    void accept() override;

    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;
    struct
    {
        QString SameStyle, NameMissing, NewStyleTitle;
    } Texts;

private:
    Ui::TWPOneStyleForm *ui;
    TWPStyleItem m_style;
    bool m_newStyle = false;
    bool m_fontEdited = false;
};

// Creates a paragraph style in the EditBox's document or edits one.
class TWPOneStyleDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(bool ProcessUpdate READ ProcessUpdate WRITE SetProcessUpdate)
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // With ProcessUpdate the paragraphs of an edited style take its new attributes.
    bool ProcessUpdate() const { return m_processUpdate; }
    void SetProcessUpdate(bool value) { m_processUpdate = value; }
    // The style to edit; empty: a new style.
    QString StyleName;

    bool Execute() override;
    // Writes a style into the editor's document as one undo step; with ProcessUpdate its
    // paragraphs are formatted anew.
    void WriteStyle(const TWPStyleItem &style, const QString &oldName = QString());

    // The editor's OnOpenDialog requests for styles: wpdiaCreateNewStyle opens the form for a
    // new style, wpdiaEditCurrentStyle on the style of the caret's paragraph; both set
    // ResultValue. Other requests are left alone.
    void DoOpenDialog(QObject *Sender, TWPCustomRtfEditDialog DialogType, bool &ResultValue);

private:
    bool m_processUpdate = false;
};

// Whether two style sheets hold the same styles (names, numbers, following styles, formats).
bool WPSameStyles(const QList<wp::WPStyle> &a, const QList<wp::WPStyle> &b);
// Changes of a document's style sheet as one undo step of its text.
void WPRecordStyleChange(TWPCustomRtfEdit *editor, const QList<wp::WPStyle> &before);
