#pragma once

#include "WPCustomAttrDlg.h"
#include "WPDocument.h"

#include <QPointer>

class TWPCustomRtfEdit;

namespace Ui {
class TWPManageHeaderFooter;
}

// The header and footer manager (modeless): lists the headers and footers of the editor's
// document by section and kind; they are added, deleted and edited here.
class TWPManageHeaderFooter : public TWPShadedForm
{
    Q_OBJECT
public:
    explicit TWPManageHeaderFooter(QWidget *parent = nullptr);
    ~TWPManageHeaderFooter() override;

    TWPCustomRtfEdit *Editor() const { return m_editor; }
    // Follows another editor (or none); the list shows its document.
    void SetEditor(TWPCustomRtfEdit *editor);

    // Adds the header or footer of the form's section, kind and pages (selects it when there
    // is one already); deletes the selected one.
    void addHeaderFooter();
    void deleteHeaderFooter();
    // The entries as listed.
    QList<wp::WPHeaderFooter> entries() const;
    void selectEntry(int row);

    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;
    QString EntryFormat;

private:
    Ui::TWPManageHeaderFooter *ui;
    QString entryText(const wp::WPHeaderFooter &entry) const;
    void fill();
    void showSelected();
    void textEdited();
    QPointer<TWPCustomRtfEdit> m_editor;
    QList<wp::WPHeaderFooter> m_entries;
};
