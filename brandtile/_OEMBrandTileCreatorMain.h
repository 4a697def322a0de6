#pragma once

#include "_cxCustomCollectionDataSource.h"

#include <QWidget>

namespace Ui {
class TForm1;
}

class TWebContentCollection;

// The dialog's own data source class for the web-content table.
class TcxWebContentDataSource : public TcxCustomCollectionDataSource
{
    Q_OBJECT

public:
    using TcxCustomCollectionDataSource::TcxCustomCollectionDataSource;
};

// The tool's main dialog: welcome title, RTF content file and web-content
// links; "&Create OEM Brand-Tile" writes them as the brand-tile file into a
// folder the user picks. The dialog keeps its contents between requests.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TWebContentCollection *WebContent() const { return FWebContent; }

public slots:
    // "&Close": closes the dialog and with it the program.
    void QNButton1Click();
    // "&Create OEM Brand-Tile".
    void QNButton2Click();
    // "Edit": opens the RTF file in the word-processor window.
    void QNButton3Click();
    // "...": picks the RTF file.
    void QNButton4Click();
    // The footer link: opens the maker's web address.
    void halvornLinkLabel1Click();

protected:
    // Tab and Shift+Tab run round the form's tab order, from "Edit" back to "&Close".
    bool focusNextPrevChild(bool next) override;

private:
    // Opens the file in the word-processor window, modally, creating an empty RTF file first
    // when none exists; errors pass to the caller.
    void EditRTFFile(const QString &AFileName);

    Ui::TForm1 *ui;
    // The controls in their tab order.
    QList<QWidget *> FTabOrder;
    TWebContentCollection *FWebContent;
    TcxWebContentDataSource *FDataSource;
    // The file the RTF picker returned last; the next one starts there.
    QString m_lastRtfFile;
};

// The application's main form while the message loop runs.
extern TForm1 *Form1;
