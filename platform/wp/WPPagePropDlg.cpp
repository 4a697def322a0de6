/*
 * Lets the user edit an editor's page setup and applies the result as one undo step. Execute()
 * fills a form from the editor's header, runs it and hands the edited copy to ApplyHeader(), which
 * sets it, records the undo item and reformats. In the form the width and height boxes hold the
 * actual size. sizeEdited() derives the paper and orientation lists from them, while paperChosen()
 * and orientationChosen() write back to them. Code that sets the size boxes blocks their signals
 * first, so the handlers don't set each other off.
 */
#include "WPPagePropDlg.h"

#include "SlotGuard.h"
#include "ui_WPPagePropDlg.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QAbstractUndoItem>
#include <QPrinterInfo>

using namespace WPDialog;

namespace {

// Undoing a page setup puts the one before it back.
class PageSetupUndo : public QAbstractUndoItem
{
public:
    PageSetupUndo(TWPCustomRtfEdit *editor, const TWPPageHeader &before, const TWPPageHeader &after)
        : m_editor(editor), m_before(before), m_after(after)
    {
    }
    void undo() override { set(m_before); }
    void redo() override { set(m_after); }

private:
    void set(const TWPPageHeader &h)
    {
        // The QPointer turns null when the editor is deleted, so an undo item that outlives it
        // does nothing.
        if (m_editor) {
            m_editor->SetHeader(h);
            m_editor->ReformatAll(false, false);
        }
    }
    QPointer<TWPCustomRtfEdit> m_editor;
    TWPPageHeader m_before, m_after;
};

// The papers carry their list index, from 0 up, as item data, so -1 can't collide with one.
constexpr int CustomPaper = -1;

} // namespace

TWPPagePropForm::TWPPagePropForm(const QList<QPageSize> &papers, bool headerFooter, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TWPPagePropForm), m_papers(papers)
{
    ui->setupUi(this);
    for (int i = 0; i < papers.size(); ++i)
        ui->PaperName->addItem(papers[i].name(), i);
    // Added without text; retranslate() finds the entry by its data and names it.
    ui->PaperName->addItem(QString(), CustomPaper);
    Localize();
    ui->LabelMarginHeader->setVisible(headerFooter);
    ui->MarginHeader->setVisible(headerFooter);
    ui->LabelMarginFooter->setVisible(headerFooter);
    ui->MarginFooter->setVisible(headerFooter);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated is emitted for a user's choice but not for setCurrentIndex(), so sizeEdited() can
    // set this list and the orientation without calling their handlers.
    connect(ui->PaperName, &QComboBox::activated, this, qn::guarded(this, &TWPPagePropForm::paperChosen));
    connect(ui->PaperWidth, &QDoubleSpinBox::valueChanged, this, qn::guarded(this, &TWPPagePropForm::sizeEdited));
    connect(ui->PaperHeight, &QDoubleSpinBox::valueChanged, this, qn::guarded(this, &TWPPagePropForm::sizeEdited));
    connect(ui->Orientation, &QComboBox::activated, this, qn::guarded(this, &TWPPagePropForm::orientationChosen));
}

void TWPPagePropForm::retranslate()
{
    ui->PaperName->setItemText(
        ui->PaperName->findData(CustomPaper), FormText(QStringLiteral("CustomPaper"), QStringLiteral("Custom")));
}

TWPPagePropForm::~TWPPagePropForm()
{
    delete ui;
}

void TWPPagePropForm::setHeader(const TWPPageHeader &h)
{
    // Kept whole, so that header() can return the fields the form doesn't edit as they came.
    m_header = h;
    // Unblocked, the first setValue() could run sizeEdited() on the new width and the old height;
    // it runs once at the end instead.
    const QSignalBlocker b1(ui->PaperWidth), b2(ui->PaperHeight);
    ui->PaperWidth->setValue(twipsToCm(h.PageWidth));
    ui->PaperHeight->setValue(twipsToCm(h.PageHeight));
    ui->Orientation->setCurrentIndex(h.PageWidth > h.PageHeight ? 1 : 0);
    ui->MarginLeft->setValue(twipsToCm(h.LeftMargin));
    ui->MarginRight->setValue(twipsToCm(h.RightMargin));
    ui->MarginTop->setValue(twipsToCm(h.TopMargin));
    ui->MarginBottom->setValue(twipsToCm(h.BottomMargin));
    ui->MarginHeader->setValue(twipsToCm(h.MarginHeader));
    ui->MarginFooter->setValue(twipsToCm(h.MarginFooter));
    sizeEdited();
}

TWPPageHeader TWPPagePropForm::header() const
{
    TWPPageHeader h = m_header;
    h.PageWidth = cmToTwips(ui->PaperWidth->value());
    h.PageHeight = cmToTwips(ui->PaperHeight->value());
    h.LeftMargin = cmToTwips(ui->MarginLeft->value());
    h.RightMargin = cmToTwips(ui->MarginRight->value());
    h.TopMargin = cmToTwips(ui->MarginTop->value());
    h.BottomMargin = cmToTwips(ui->MarginBottom->value());
    h.MarginHeader = cmToTwips(ui->MarginHeader->value());
    h.MarginFooter = cmToTwips(ui->MarginFooter->value());
    return h;
}

void TWPPagePropForm::paperChosen()
{
    const int index = ui->PaperName->currentData().toInt();
    // The custom entry carries -1 and stops here, which leaves the size as it is.
    if (index < 0 || index >= m_papers.size())
        return;
    const QSizeF mm = m_papers[index].size(QPageSize::Millimeter);
    const bool landscape = ui->Orientation->currentIndex() == 1;
    const QSignalBlocker b1(ui->PaperWidth), b2(ui->PaperHeight);
    // Millimetres become centimetres, with the sides swapped for landscape: A4, 210 x 297 mm,
    // gives 21.0 x 29.7 or 29.7 x 21.0.
    ui->PaperWidth->setValue((landscape ? mm.height() : mm.width()) / 10.0);
    ui->PaperHeight->setValue((landscape ? mm.width() : mm.height()) / 10.0);
}

void TWPPagePropForm::sizeEdited()
{
    // The paper whose size this is, in either orientation, else Custom.
    const QSizeF mm(ui->PaperWidth->value() * 10.0, ui->PaperHeight->value() * 10.0);
    int found = CustomPaper;
    // The first paper less than 1 mm off on both sides wins. A size of 297 x 210 mm matches A4
    // through the swapped test.
    for (int i = 0; i < m_papers.size() && found == CustomPaper; ++i) {
        const QSizeF p = m_papers[i].size(QPageSize::Millimeter);
        if ((qAbs(p.width() - mm.width()) < 1 && qAbs(p.height() - mm.height()) < 1) ||
            (qAbs(p.width() - mm.height()) < 1 && qAbs(p.height() - mm.width()) < 1))
            found = i;
    }
    ui->PaperName->setCurrentIndex(ui->PaperName->findData(found));
    ui->Orientation->setCurrentIndex(mm.width() > mm.height() ? 1 : 0);
}

void TWPPagePropForm::orientationChosen()
{
    const double w = ui->PaperWidth->value(), h = ui->PaperHeight->value();
    const bool landscape = ui->Orientation->currentIndex() == 1;
    // Nothing to swap when the sides already fit the orientation or are equal.
    if ((w > h) == landscape || qFuzzyCompare(w, h))
        return;
    // Unblocked, the first setValue() would leave a square page for a moment, and sizeEdited()
    // would set the orientation back to portrait. The paper name needs no update, since a swap
    // doesn't change which paper matches.
    const QSignalBlocker b1(ui->PaperWidth), b2(ui->PaperHeight);
    ui->PaperWidth->setValue(h);
    ui->PaperHeight->setValue(w);
}

QList<QPageSize> TWPPagePropDlg::Papers() const
{
    QList<QPageSize> papers;
    if (m_options.testFlag(ppoGetPrinterPaperList))
        papers = QPrinterInfo::defaultPrinter().supportedPageSizes();
    // Covers both the option being off and a printer that reports no sizes, so the form has papers
    // to offer either way.
    if (papers.isEmpty()) {
        for (auto id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter, QPageSize::Legal,
                 QPageSize::Executive})
            papers << QPageSize(id);
    }
    return papers;
}

void TWPPagePropDlg::ApplyHeader(TWPCustomRtfEdit *editor, const TWPPageHeader &header)
{
    const TWPPageHeader before = editor->Header();
    // An unchanged setup adds no undo step and doesn't mark the document modified.
    if (before == header)
        return;
    editor->SetHeader(header);
    // Appending doesn't call redo(), so the header has to be set separately. The document's undo
    // stack takes ownership of the item.
    editor->document()->appendUndoItem(new PageSetupUndo(editor, before, header));
    editor->SetModified(true);
    editor->ReformatAll(false, false);
}

bool TWPPagePropDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPPagePropForm form(Papers(), m_options.testFlag(ppoHeaderFooterMargins), parentFor(editor));
    // Without an editor the form still opens, on a default header.
    form.setHeader(editor ? editor->Header() : TWPPageHeader());
    if (!runForm(this, &form, MayOpenDialog(&form)))
        return false;
    if (canChange(editor))
        ApplyHeader(editor, form.header());
    // True means the form was accepted, even if nothing was applied.
    return true;
}
