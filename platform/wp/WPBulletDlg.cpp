/*
 * Puts an editor's selected paragraphs into one bulleted or numbered list, or takes them out of
 * their lists. Execute fills a form from the list at the cursor, runs it modally and hands the
 * confirmed values to Apply, which can also be called without the form. The kind travels as a bare
 * combo box index, so the form's entries, the Kind enum and the two tables in Apply must keep the
 * same order.
 */
#include "WPBulletDlg.h"

#include "ui_WPBulletDlg.h"
#include "WPDialogSupport.h"
#include "WPRichText.h"

#include <QTextBlock>
#include <QTextList>

using namespace WPDialog;

TWPBulletForm::TWPBulletForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPBulletForm)
{
    ui->setupUi(this);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Localize();
}

TWPBulletForm::~TWPBulletForm()
{
    delete ui;
}

TWPBulletForm::Choice TWPBulletForm::Value() const
{
    return {ui->NumberKind->currentIndex(), ui->StartAt->value(), ui->Level->value(), ui->Indent->value()};
}

void TWPBulletForm::SetValue(const Choice &choice)
{
    ui->NumberKind->setCurrentIndex(choice.kind);
    ui->StartAt->setValue(choice.startAt);
    ui->Level->setValue(choice.level);
}

bool TWPBulletDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPBulletForm form(parentFor(editor));
    if (editor) {
        if (QTextList *list = editor->textCursor().currentList()) {
            const QTextListFormat f = list->format();
            // Styles without a case below, such as an undefined one, show as Decimal.
            int kind = Decimal;
            switch (f.style()) {
            case QTextListFormat::ListDisc:
            case QTextListFormat::ListCircle:
            case QTextListFormat::ListSquare: kind = Bullet; break;
            case QTextListFormat::ListLowerAlpha: kind = LowerLetter; break;
            case QTextListFormat::ListUpperAlpha: kind = UpperLetter; break;
            case QTextListFormat::ListLowerRoman: kind = LowerRoman; break;
            case QTextListFormat::ListUpperRoman: kind = UpperRoman; break;
            default: break;
            }
            // A list without a stored first number reads as 0 and shows 1; an indent of 12 shows
            // as level 9.
            form.SetValue({kind, std::max(1, f.intProperty(wp::ListStartAt)), std::clamp(f.indent(), 1, 9)});
        }
    }
    if (!runForm(this, &form, MayOpenDialog(&form)))
        return false;
    const TWPBulletForm::Choice choice = form.Value();
    Apply(Kind(choice.kind), choice.startAt, choice.level, choice.indentCm);
    return true;
}

void TWPBulletDlg::Apply(Kind kind, int startAt, int level, double indentCm)
{
    TWPCustomRtfEdit *editor = EditBox();
    if (!canChange(editor))
        return;
    // The destructor closes the undo block, marks the editor modified and reformats it, also on
    // the early return for None.
    EditStep step(editor);
    QTextCursor &c = step.cursor();
    const int end = c.selectionEnd();
    QList<QTextBlock> blocks;
    // A selection that ends exactly at a paragraph's start includes that paragraph: with "abc" at
    // 0 and the next paragraph at 4, selecting 0 to 4 takes both. Without a selection the cursor's
    // own paragraph is taken.
    for (QTextBlock b = c.document()->findBlock(c.selectionStart()); b.isValid() && b.position() <= end; b = b.next())
        blocks << b;
    if (kind == None) {
        for (const QTextBlock &b : blocks) {
            if (QTextList *list = b.textList())
                list->remove(b);
            // Read after the removal, so that writing the format back does not restore the list
            // membership.
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            f.clearProperty(wp::ParaListId);
            f.clearProperty(wp::ParaListLevel);
            QTextCursor(b).setBlockFormat(f);
        }
        return;
    }
    static const QTextListFormat::Style styles[] = {QTextListFormat::ListStyleUndefined, QTextListFormat::ListDisc,
        QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
        QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
    static const wp::NumberFormat numbers[] = {wp::NumberFormat::NoNumber, wp::NumberFormat::Bullet,
        wp::NumberFormat::Decimal, wp::NumberFormat::LowerLetter, wp::NumberFormat::UpperLetter,
        wp::NumberFormat::LowerRoman, wp::NumberFormat::UpperRoman};
    QTextListFormat f;
    f.setStyle(styles[kind]);
    f.setIndent(std::clamp(level, 1, 9));
    f.setProperty(wp::ListNumberFormat, int(numbers[kind]));
    // Stored from 0, while the list's indent above counts from 1.
    f.setProperty(wp::ListLevel, std::clamp(level, 1, 9) - 1);
    f.setProperty(wp::ListStartAt, std::max(1, startAt));
    // At 0.63 cm one step is 357 twips, so level 2 gets an indent of 714 and a first line indent
    // of -357.
    f.setProperty(wp::ListIndentTwips, cmToTwips(indentCm) * std::clamp(level, 1, 9));
    f.setProperty(wp::ListFirstIndentTwips, -cmToTwips(indentCm));
    if (kind == Bullet) {
        f.setProperty(wp::ListLevelText, QString(QChar(0x2022)));
    } else {
        f.setNumberSuffix(QStringLiteral("."));
    }
    // The paragraphs join one list; a list they were in before keeps its other paragraphs.
    QTextList *list = nullptr;
    for (const QTextBlock &b : blocks) {
        if (QTextList *old = b.textList())
            old->remove(b);
        if (!list) {
            list = QTextCursor(b).createList(f);
        } else {
            list->add(b);
        }
    }
}
