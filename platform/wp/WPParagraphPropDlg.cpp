/*
 * Edits paragraph attributes through a form and writes them to blocks of a text document. A
 * QTextBlockFormat carries the values both ways: setFormat() fills the widgets from one, format()
 * builds a new one from them. Indents are shown in centimetres and vertical spacing in points,
 * while the format holds pixels. WPApplyBlockFormat() merges such a format into the selected
 * blocks, and Execute() hands the form to runParagraphForm().
 */
#include "WPParagraphPropDlg.h"

#include "SlotGuard.h"
#include "ui_WPParagraphPropDlg.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QTextBlock>

using namespace WPDialog;

TWPParagraphPropForm::TWPParagraphPropForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPParagraphPropForm)
{
    ui->setupUi(this);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto multiple = [this] { ui->LineSpacingValue->setEnabled(ui->LineSpacing->currentIndex() == 3); };
    connect(ui->LineSpacing, &QComboBox::currentIndexChanged, this, qn::guarded(multiple));
    // Run once by hand, as the connection reports only later index changes.
    multiple();
    for (QDoubleSpinBox *spin : findChildren<QDoubleSpinBox *>())
        connect(spin, &QDoubleSpinBox::valueChanged, this, qn::guarded(this, &TWPParagraphPropForm::changed));
    for (QComboBox *combo : findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentIndexChanged, this, qn::guarded(this, &TWPParagraphPropForm::changed));
    for (QCheckBox *check : findChildren<QCheckBox *>())
        connect(check, &QCheckBox::toggled, this, qn::guarded(this, &TWPParagraphPropForm::changed));
    Localize();
}

TWPParagraphPropForm::~TWPParagraphPropForm()
{
    delete ui;
}

void TWPParagraphPropForm::setFormat(const QTextBlockFormat &f)
{
    // Blocks only the form's own changed(). The widgets still signal, so the LineSpacing handler
    // keeps LineSpacingValue enabled or disabled to match.
    const QSignalBlocker block(this);
    ui->IndentLeft->setValue(pxToCm(f.leftMargin()));
    ui->IndentRight->setValue(pxToCm(f.rightMargin()));
    ui->IndentFirst->setValue(pxToCm(f.textIndent()));
    ui->SpaceBefore->setValue(pxToPt(f.topMargin()));
    ui->SpaceAfter->setValue(pxToPt(f.bottomMargin()));
    int spacing = 0;
    double percent = 100;
    // Another line height type shows as 100 percent. A proportional 150 picks entry 1, while 115
    // matches no preset and picks entry 3 with 115 in LineSpacingValue.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight) {
        percent = f.lineHeight();
        spacing = qFuzzyCompare(percent, 100.0)   ? 0
                  : qFuzzyCompare(percent, 150.0) ? 1
                  : qFuzzyCompare(percent, 200.0) ? 2
                                                  : 3;
    }
    ui->LineSpacing->setCurrentIndex(spacing);
    ui->LineSpacingValue->setValue(percent);
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    ui->Alignment->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & (Qt::AlignRight) ? 2 : a & Qt::AlignJustify ? 3 : 0);
    ui->KeepTogether->setChecked(f.nonBreakableLines());
    ui->KeepWithNext->setChecked(f.boolProperty(wp::ParaKeepNext));
    ui->PageBreakBefore->setChecked(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

QTextBlockFormat TWPParagraphPropForm::format() const
{
    QTextBlockFormat f;
    f.setLeftMargin(cmToPx(ui->IndentLeft->value()));
    f.setRightMargin(cmToPx(ui->IndentRight->value()));
    f.setTextIndent(cmToPx(ui->IndentFirst->value()));
    f.setTopMargin(ptToPx(ui->SpaceBefore->value()));
    f.setBottomMargin(ptToPx(ui->SpaceAfter->value()));
    static const double presets[] = {100, 150, 200};
    const int spacing = ui->LineSpacing->currentIndex();
    // With no entry chosen the index is -1, which max() turns into the 100 percent preset.
    f.setLineHeight(spacing < 3 ? presets[std::max(0, spacing)] : ui->LineSpacingValue->value(),
        QTextBlockFormat::ProportionalHeight);
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(aligns[std::clamp(ui->Alignment->currentIndex(), 0, 3)]);
    f.setNonBreakableLines(ui->KeepTogether->isChecked());
    f.setProperty(wp::ParaKeepNext, ui->KeepWithNext->isChecked());
    // Kept as a separate property so that an unchecked box also reaches WPApplyBlockFormat(),
    // which turns it into the one policy flag.
    f.setProperty(wp::ParaPageBreak, ui->PageBreakBefore->isChecked());
    return f;
}

void WPApplyBlockFormat(QTextCursor cursor, const QTextBlockFormat &format)
{
    const int end = cursor.selectionEnd();
    QTextBlock b = cursor.document()->findBlock(cursor.selectionStart());
    // The end counts as inside: with a selection from 3 to 10, a block starting at 10 is changed
    // too. Without a selection the cursor's own block is changed.
    for (; b.isValid() && b.position() <= end; b = b.next()) {
        QTextBlockFormat merged = b.blockFormat();
        merged.merge(format);
        if (format.hasProperty(wp::ParaPageBreak)) {
            auto policy = merged.pageBreakPolicy();
            // Sets or clears this flag alone, so a break after the paragraph survives.
            policy.setFlag(QTextFormat::PageBreak_AlwaysBefore, format.boolProperty(wp::ParaPageBreak));
            merged.setPageBreakPolicy(policy);
        }
        QTextCursor(b).setBlockFormat(merged);
    }
}

bool TWPParagraphPropDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    // A missing editor passes this check; only a read-only one ends here.
    if (editor && editor->ReadOnly())
        return false;
    TWPParagraphPropForm form(parentFor(editor));
    // With AutoUpdate each change shows at once.
    return runParagraphForm(this, editor, &form, m_autoUpdate, [&] { return MayOpenDialog(&form); });
}
