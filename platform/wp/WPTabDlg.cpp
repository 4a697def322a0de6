/*
 * Edits the tab stops of the selected paragraphs. Execute loads the stops of the caret's paragraph
 * into the form, the form works on its own list, and on acceptance that list replaces the stops of
 * each paragraph the selection touches. The form keeps its list sorted by position and refills the
 * visible list from it in the same order, so a row number is also an index into m_tabs. Two static
 * methods translate between such a list and a block format, where the leaders live apart from Qt's
 * tab positions.
 */
#include "WPTabDlg.h"

#include "SlotGuard.h"
#include "ui_WPTabDlg.h"
#include "WPDialogSupport.h"
#include "WPLanguageControl.h"
#include "WPRichText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBlock>

using namespace WPDialog;

TWPTabForm::TWPTabForm(QWidget *parent) : TWPShadedForm(parent), ui(new Ui::TWPTabForm)
{
    ui->setupUi(this);
    connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->SetTab, &QPushButton::clicked, this, qn::guarded(this, &TWPTabForm::setTab));
    connect(ui->ClearTab, &QPushButton::clicked, this, qn::guarded(this, &TWPTabForm::clearTab));
    connect(ui->ClearAll, &QPushButton::clicked, this, qn::guarded(this, &TWPTabForm::clearAll));
    connect(ui->TabList, &QListWidget::currentRowChanged, this, qn::guarded(this, &TWPTabForm::showSelected));
    Localize();
}

void TWPTabForm::retranslate()
{
    // The list names the kinds and the unit as the form does.
    const int row = ui->TabList->currentRow();
    // Refilling the list and restoring the row would otherwise run showSelected, which overwrites
    // the values being entered in the fields.
    const QSignalBlocker block(ui->TabList);
    showTabs();
    ui->TabList->setCurrentRow(row);
}

TWPTabForm::~TWPTabForm()
{
    delete ui;
}

void TWPTabForm::setTabs(const QList<TWPTabStop> &tabs)
{
    m_tabs = tabs;
    std::sort(m_tabs.begin(), m_tabs.end(),
        [](const TWPTabStop &a, const TWPTabStop &b) { return a.PositionPx < b.PositionPx; });
    showTabs();
}

void TWPTabForm::showTabs()
{
    ui->TabList->clear();
    // The kind's enum value serves as an index into the combo box, so its entries must keep the
    // order of QTextOption::TabType.
    for (const TWPTabStop &t : std::as_const(m_tabs))
        ui->TabList->addItem(
            QStringLiteral("%1 %2  %3")
                .arg(QLocale().toString(pxToCm(t.PositionPx), 'f', 2),
                    WPLoadStr(QStringLiteral("CM"), QStringLiteral("cm")), ui->TabKind->itemText(int(t.Kind))));
}

void TWPTabForm::showSelected()
{
    // The row is -1 when nothing is current; the fields then keep their values.
    const int row = ui->TabList->currentRow();
    if (row < 0 || row >= m_tabs.size())
        return;
    ui->TabPosition->setValue(pxToCm(m_tabs[row].PositionPx));
    ui->TabKind->setCurrentIndex(int(m_tabs[row].Kind));
    ui->TabLeader->setCurrentIndex(int(m_tabs[row].Leader));
}

// The new stop displaces one lying within 0.005 cm: entering 2.50 replaces a stop at 2.503 but
// leaves one at 2.51.
void TWPTabForm::setTab()
{
    TWPTabStop t;
    t.PositionPx = cmToPx(ui->TabPosition->value());
    t.Kind = QTextOption::TabType(ui->TabKind->currentIndex());
    t.Leader = wp::TabLeader(ui->TabLeader->currentIndex());
    // One tab stop per position (to the hundredth of a centimetre).
    m_tabs.erase(
        std::remove_if(m_tabs.begin(), m_tabs.end(),
            [&](const TWPTabStop &o) { return qAbs(pxToCm(o.PositionPx) - ui->TabPosition->value()) < 0.005; }),
        m_tabs.end());
    m_tabs << t;
    // Sorts the appended stop into place and refills the list.
    setTabs(m_tabs);
}

void TWPTabForm::clearTab()
{
    const int row = ui->TabList->currentRow();
    if (row < 0 || row >= m_tabs.size())
        return;
    m_tabs.removeAt(row);
    showTabs();
}

void TWPTabForm::clearAll()
{
    m_tabs.clear();
    showTabs();
}

// Character i of the leader string belongs to tab i: "03" gives the second of two tabs leader 3. A
// missing or non-digit character leaves the default, and digits above 5 count as 5.
QList<TWPTabStop> TWPTabDlg::tabsOf(const QTextBlockFormat &format)
{
    QList<TWPTabStop> tabs;
    const QString leaders = format.stringProperty(wp::ParaTabLeaders);
    const QList<QTextOption::Tab> positions = format.tabPositions();
    for (int i = 0; i < positions.size(); ++i) {
        TWPTabStop t;
        t.PositionPx = positions[i].position;
        t.Kind = positions[i].type;
        if (i < leaders.size() && leaders[i].isDigit())
            t.Leader = wp::TabLeader(std::clamp(leaders[i].digitValue(), 0, 5));
        tabs << t;
    }
    return tabs;
}

// Writes one leader digit per tab, in the order of the positions, as tabsOf reads them. A string
// of zeros only, such as "00", is not stored.
void TWPTabDlg::setTabs(QTextBlockFormat &format, const QList<TWPTabStop> &tabs)
{
    QList<QTextOption::Tab> positions;
    QString leaders;
    for (const TWPTabStop &t : tabs) {
        QTextOption::Tab tab(
            t.PositionPx, t.Kind, t.Kind == QTextOption::DelimiterTab ? QLocale().decimalPoint().at(0) : QChar());
        positions << tab;
        leaders += QString::number(int(t.Leader));
    }
    format.setTabPositions(positions);
    if (leaders.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        format.setProperty(wp::ParaTabLeaders, leaders);
    else
        format.clearProperty(wp::ParaTabLeaders);
}

bool TWPTabDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (editor && editor->ReadOnly())
        return false;
    TWPTabForm form(parentFor(editor));
    if (editor)
        form.setTabs(tabsOf(editor->textCursor().blockFormat()));
    if (!runForm(this, &form, MayOpenDialog(&form)))
        return false;
    // True tells that the form was accepted, even when nothing may be written.
    if (!canChange(editor))
        return true;
    EditStep step(editor);
    const QTextCursor &c = step.cursor();
    const int end = c.selectionEnd();
    // A paragraph that starts exactly at the selection's end is included; without a selection this
    // is just the caret's paragraph.
    for (QTextBlock b = c.document()->findBlock(c.selectionStart()); b.isValid() && b.position() <= end; b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        setTabs(f, form.tabs());
        QTextCursor(b).setBlockFormat(f);
    }
    return true;
}
