#pragma once

#include <QWidget>

namespace Ui {
class TForm1;
}

// The tool's main dialog: welcome title, RTF content file and web-content links.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

private:
    Ui::TForm1 *ui;
};

// The application's main form while the message loop runs.
extern TForm1 *Form1;
