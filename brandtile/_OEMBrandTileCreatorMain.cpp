#include "_OEMBrandTileCreatorMain.h"
#include "ui__OEMBrandTileCreatorMain.h"

#include <qnbuildconfig.h>

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(new Ui::TForm1)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(QN_DISPLAY_NAME " - OEM Brand-Tile Creator"));
}

TForm1::~TForm1()
{
    delete ui;
}
