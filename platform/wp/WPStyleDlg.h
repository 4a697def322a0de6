#pragma once

#include "WPCustomAttrDlg.h"
#include "WPStyleCollection.h"

namespace Ui {
class TWPStyleForm;
}

class TWPStyleDlg;

// The styles form: the paragraph styles of the document, made, edited, deleted, loaded
// from and saved to style sheets.
class TWPStyleForm : public TWPShadedForm
{
    Q_OBJECT
public:
    TWPStyleForm(TWPStyleDlg *dialog, QWidget *parent = nullptr);
    ~TWPStyleForm() override;

    void fill();
    QString currentStyle() const;
    void selectStyle(const QString &name);

    // The buttons' work.
    void newStyle();
    void editStyle();
    void deleteStyle();
    bool loadStyles(const QString &fileName = QString());
    bool saveStyles(const QString &fileName = QString());

    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;
    struct
    {
        QString LoadTitle, SaveTitle, LoadFailed, SaveFailed;
    } Texts;

private:
    Ui::TWPStyleForm *ui;
    void showValues();
    TWPStyleDlg *m_dlg;
};

class TWPStyleDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(QString FilterString MEMBER FilterString)
    Q_PROPERTY(bool ShowValueList MEMBER ShowValueList)
    Q_PROPERTY(bool SaveCSSAsWPCSS MEMBER SaveCSSAsWPCSS)
    Q_PROPERTY(bool OverwriteAttr MEMBER OverwriteAttr)
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // The file filter of the load and save dialogs.
    QString FilterString = QStringLiteral("Stylesheets (*.css)");
    // The values of the current style show under the list.
    bool ShowValueList = false;
    // Style sheets are saved as value lists instead of CSS.
    bool SaveCSSAsWPCSS = false;
    // Loaded styles replace those of the same name; else only new names are added.
    bool OverwriteAttr = false;

    // True when the styles were changed.
    bool Execute() override;
    void DoOpenDialog(QObject *Sender, TWPCustomRtfEditDialog DialogType, bool &ResultValue);
};
