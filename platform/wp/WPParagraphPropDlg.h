#pragma once

#include "WPCustomAttrDlg.h"

#include <QTextBlockFormat>

namespace Ui {
class TWPParagraphPropForm;
}

// The form of the paragraph dialog: indents, spacing, line spacing, alignment, keep options
// and page break before.
class TWPParagraphPropForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPParagraphPropForm(QWidget *parent = nullptr);
    ~TWPParagraphPropForm() override;

    void setFormat(const QTextBlockFormat &format);
    // The paragraph attributes as the form gives them.
    QTextBlockFormat format() const;

signals:
    void changed();

private:
    Ui::TWPParagraphPropForm *ui;
};

// Sets the paragraph attributes of the paragraphs of the EditBox's selection.
class TWPParagraphPropDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate)
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // With AutoUpdate the text follows the form while it is open; Cancel takes it back.
    bool AutoUpdate() const { return m_autoUpdate; }
    void SetAutoUpdate(bool value) { m_autoUpdate = value; }

    bool Execute() override;

private:
    bool m_autoUpdate = false;
};

// Merges a block format into every paragraph of the cursor's selection.
void WPApplyBlockFormat(QTextCursor cursor, const QTextBlockFormat &format);
