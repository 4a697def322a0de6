#pragma once

#include "WPCustomAttrDlg.h"

#include <QStringList>
#include <QTextBlockFormat>

namespace Ui {
class TWPParagraphBord2;
}

// The paragraph-border form: border type, sides, width, colour and shading.
class TWPParagraphBord2 : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPParagraphBord2(QWidget *parent = nullptr);
    ~TWPParagraphBord2() override;

    // The border types the BorderType combo offers, each as "number=NAME"; setting the list
    // replaces all entries.
    QStringList BorderTypeItems() const;
    void SetBorderTypeItems(const QStringList &items);
    // The number of the chosen border type (1: none).
    int BorderTypeValue() const;
    void SetBorderTypeValue(int value);

    void setFormat(const QTextBlockFormat &format);
    // The border properties of the form, each side with its kind (none where unchecked).
    QTextBlockFormat format() const;

    Ui::TWPParagraphBord2 *ui;

signals:
    void changed();

protected:
    void retranslate() override;

private:
    // The name a border type ("SINGLE") shows under in the language in force.
    QString shownName(const QString &name) const;
};

// Sets the borders and the shading of the paragraphs of the EditBox's selection.
class TWPParagraphBorderDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate)
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    bool AutoUpdate() const { return m_autoUpdate; }
    void SetAutoUpdate(bool value) { m_autoUpdate = value; }

    bool Execute() override;

private:
    bool m_autoUpdate = false;
};
