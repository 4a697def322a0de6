#pragma once

#include "WPCustomAttrDlg.h"

#include <QPointer>

class TWPCustomRtfEdit;

namespace Ui {
class TWPSearchReplaceForm;
}

// The search and replace window of an editor (modeless). Searching starts at the caret and
// wraps around the end of the text once.
class TWPSearchReplaceForm : public TWPShadedForm
{
    Q_OBJECT
public:
    TWPSearchReplaceForm(TWPCustomRtfEdit *editor, bool replace, QWidget *parent = nullptr);
    ~TWPSearchReplaceForm() override;

    void setSearchText(const QString &text);
    void setReplaceText(const QString &text);
    // Selects the next match; False when there is none.
    bool findNext();
    // Replaces the selected match, then finds the next one.
    bool replaceOne();
    // Replaces every match as one undo step; the number replaced.
    int replaceAll();

private:
    int findFlags() const;
    bool selectionMatches() const;
    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;
    // What the status line says: nothing, that the text was not found, or how many
    // replacements the last "Replace all" made.
    enum class Status
    {
        None,
        NotFound,
        Replaced
    };
    void showStatus(Status status, int count = 0);
    Status m_status = Status::None;
    int m_replaced = 0;
    bool m_replace = false;
    Ui::TWPSearchReplaceForm *ui;
    QPointer<TWPCustomRtfEdit> m_editor;
};
