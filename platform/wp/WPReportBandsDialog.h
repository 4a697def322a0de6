#pragma once

#include "WPCustomAttrDlg.h"

#include <QPointer>
#include <QStringList>

class QTextBlock;

namespace Ui {
class TWPReportBandsForm;
}

// Report bands: a paragraph marked as band start begins a band of a kind and a name.
enum class TWPBandKind
{
    Data = 0,
    Header,
    Footer,
    GroupHeader,
    GroupFooter
};

namespace WPReport {
// Paragraph properties of a band start.
constexpr int BandKindProperty = QTextFormat::UserProperty + 180; // int, TWPBandKind
constexpr int BandNameProperty = QTextFormat::UserProperty + 181; // QString

struct Band
{
    int Position = 0; // of the paragraph that starts the band
    TWPBandKind Kind = TWPBandKind::Data;
    QString Name;
};

QList<Band> bands(const QTextDocument *document);
bool isBandStart(const QTextBlock &block);

// The report engine's token conversion: every text between the opening and the closing mark
// becomes a merge field of that name; the part after the format character is kept as the
// field's format; a name that starts with the band character starts a data band of that name
// in its paragraph instead. Options and List are taken for the engine's other conversions and
// change nothing here. One undo step; returns the number of tokens converted.
int ConvertTokens(TWPCustomRtfEdit *editor, unsigned Options, QStringList *List,
    const QString &OpenMark = QStringLiteral("<<"), const QString &CloseMark = QStringLiteral(">>"),
    QChar FormatChar = QLatin1Char(':'), QChar BandChar = QLatin1Char('#'));
} // namespace WPReport

// A report object: the data bases its merge fields come from.
class TWPSuperMerge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DataBases MEMBER DataBases)
public:
    using QObject::QObject;
    // The data-base names as comma-separated text (names with commas in double quotes).
    QString DataBases;
    // That text as a list.
    QStringList DataBaseList() const;
};

// The report-band form (modeless).
class TWPReportBandsForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPReportBandsForm(QWidget *parent = nullptr);
    ~TWPReportBandsForm() override;

    TWPCustomRtfEdit *editor() const;
    void fill();
    // Offers the data bases and shows only the parts the dialog asks for.
    void showParts(const QStringList &dataBases, bool addDelete, bool insertField, bool formulas);
    // The buttons' work on the dialog's editor.
    void addBand();
    void deleteBand();
    void insertField();
    void insertFormula();

protected:
    void retranslate() override;

private:
    Ui::TWPReportBandsForm *ui;
};

// Lists the report bands of the EditBox's document; bands are added and deleted and merge
// fields inserted while the form stays open.
class TWPReportBandsDialog : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;
    ~TWPReportBandsDialog() override;

    TWPSuperMerge *SuperMerge() const { return m_superMerge; }
    void SetSuperMerge(TWPSuperMerge *merge) { m_superMerge = merge; }
    void SetEditBox(TWPCustomRtfEdit *editor) override;

    bool StayOnTop = false;
    QStringList DataBases;
    bool ShowAddDeleteButton = true;
    bool ShowInsertField = true;
    bool ShowFormulas = false;

    // Shows the form modeless (again); True when it shows.
    bool Execute() override;
    void Close() override;
    TWPReportBandsForm *Form() const { return m_form; }

private:
    QPointer<TWPSuperMerge> m_superMerge;
    QPointer<TWPReportBandsForm> m_form;
};
