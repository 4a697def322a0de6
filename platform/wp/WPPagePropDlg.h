#pragma once

#include "WPCustomAttrDlg.h"
#include "WPPageModel.h"

#include <QPageSize>

namespace Ui {
class TWPPagePropForm;
}

enum TWPPagePropDlgOption : unsigned
{
    ppoGetPrinterPaperList = 1u << 0, // the paper list is the default printer's
    ppoHeaderFooterMargins = 1u << 1, // the header and footer margins are offered
};
Q_DECLARE_FLAGS(TWPPagePropDlgOptions, TWPPagePropDlgOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPPagePropDlgOptions)

// The page-setup form: paper, orientation, margins, header and footer margins (twips in,
// centimetres shown).
class TWPPagePropForm : public TWPShadedForm
{
    Q_OBJECT
public:
    TWPPagePropForm(const QList<QPageSize> &papers, bool headerFooter, QWidget *parent = nullptr);
    ~TWPPagePropForm() override;

    void setHeader(const TWPPageHeader &header);
    // The header with the form's values (other fields as set).
    TWPPageHeader header() const;

    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;

private:
    Ui::TWPPagePropForm *ui;
    void paperChosen();
    void sizeEdited();
    void orientationChosen();
    TWPPageHeader m_header;
    QList<QPageSize> m_papers;
};

// Sets the page size and margins of the EditBox.
class TWPPagePropDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(bool UpdatePrinter READ UpdatePrinter WRITE SetUpdatePrinter)
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;

    // Whether the printer follows the page setup; the editor prints with its own page setup
    // in any case, so this is kept as a setting.
    bool UpdatePrinter() const { return m_updatePrinter; }
    void SetUpdatePrinter(bool value) { m_updatePrinter = value; }
    TWPPagePropDlgOptions Options() const { return m_options; }
    void SetOptions(TWPPagePropDlgOptions options) { m_options = options; }

    bool Execute() override;
    // Gives the editor the page setup as one undo step.
    static void ApplyHeader(TWPCustomRtfEdit *editor, const TWPPageHeader &header);
    // The paper sizes the form offers.
    QList<QPageSize> Papers() const;

private:
    bool m_updatePrinter = false;
    TWPPagePropDlgOptions m_options = TWPPagePropDlgOptions(ppoHeaderFooterMargins);
};
