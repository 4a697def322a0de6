#pragma once

#include "WPCustomAttrDlg.h"

#include <QPointer>

class TWPCustomRtfEdit;

namespace Ui {
class TWPDocProperties;
}

// The document-properties form: title, subject, author, keywords and comments of the
// editor's document, and its statistics. OK stores the information in the document.
class TWPDocProperties : public TWPShadedForm
{
    Q_OBJECT
public:
    // The owner is the editor as a rule; the form is shown modally and freed afterwards.
    explicit TWPDocProperties(QWidget *owner = nullptr);
    ~TWPDocProperties() override;

    TWPCustomRtfEdit *Editor() const { return m_editor; }
    void SetEditor(TWPCustomRtfEdit *editor);

    // Pages, paragraphs, words and characters of the text.
    QString statisticsText() const;

    void accept() override;

    // The texts the form shows besides those of its .ui, set in one place.
    void retranslate() override;
    QString StatisticsFormat;

private:
    Ui::TWPDocProperties *ui;
    QPointer<TWPCustomRtfEdit> m_editor;
};
