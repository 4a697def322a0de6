#pragma once

#include "WPCustomAttrDlg.h"

namespace Ui {
class TWPBulletForm;
}

// The form of the bullets and numbering dialog.
class TWPBulletForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPBulletForm(QWidget *parent = nullptr);
    ~TWPBulletForm() override;

    // The form's fields: the kind as the index of the form's list, the first number, the
    // level (from 1) and the indent in centimetres.
    struct Choice
    {
        int kind = 0;
        int startAt = 1;
        int level = 1;
        double indentCm = 0.63;
    };
    Choice Value() const;
    // Shows a list's kind, first number and level; the indent stays.
    void SetValue(const Choice &choice);

private:
    Ui::TWPBulletForm *ui;
};

// Gives the paragraphs of the EditBox's selection bullets or numbers, or takes them away.
class TWPBulletDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // The kinds in the order the form offers them.
    enum Kind
    {
        None,
        Bullet,
        Decimal,
        LowerLetter,
        UpperLetter,
        LowerRoman,
        UpperRoman
    };

    bool Execute() override;
    // Applies a kind (levels count from 1) as one undo step.
    void Apply(Kind kind, int startAt = 1, int level = 1, double indentCm = 0.63);
};
