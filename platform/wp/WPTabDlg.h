#pragma once

#include "WPCustomAttrDlg.h"

#include <QList>
#include <QTextOption>

namespace Ui {
class TWPTabForm;
}

// One tab stop as the dialog edits it.
struct TWPTabStop
{
    double PositionPx = 0; // layout pixels from the left indent
    QTextOption::TabType Kind = QTextOption::LeftTab;
    wp::TabLeader Leader = wp::TabLeader::None;
    bool operator==(const TWPTabStop &) const = default;
};

// The form of the tab-stop dialog: the list of tab stops, each with kind and leader.
class TWPTabForm : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPTabForm(QWidget *parent = nullptr);
    ~TWPTabForm() override;

    QList<TWPTabStop> tabs() const { return m_tabs; }
    void setTabs(const QList<TWPTabStop> &tabs);

    // The buttons' work: set the tab at the form's position (replacing one there), clear the
    // selected one, clear all.
    void setTab();
    void clearTab();
    void clearAll();

protected:
    void retranslate() override;

private:
    Ui::TWPTabForm *ui;
    void showTabs();
    void showSelected();
    QList<TWPTabStop> m_tabs;
};

// Sets the tab stops of the paragraphs of the EditBox's selection.
class TWPTabDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
public:
    using TWPCustomAttrDlg::TWPCustomAttrDlg;
    bool Execute() override;

    // The tab stops of a paragraph format and back.
    static QList<TWPTabStop> tabsOf(const QTextBlockFormat &format);
    static void setTabs(QTextBlockFormat &format, const QList<TWPTabStop> &tabs);
};
