// The bare Qt dialog that bench_ProgramEntry times the program's start against: the main
// dialog's controls (two line edits, a three-column table and four buttons) in plain Qt
// widgets, shown and painted once; then the program ends. It links Qt Widgets alone.

#include "BenchPaintedOnce.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    int appArgc = argc > 0 ? 1 : 0;
    QApplication app(appArgc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLineEdit(&dialog);
    auto *file = new QLineEdit(&dialog);
    auto *pick = new QPushButton(QStringLiteral("..."), &dialog);
    auto *edit = new QPushButton(QStringLiteral("Edit"), &dialog);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(file);
    fileRow->addWidget(pick);
    fileRow->addWidget(edit);
    auto *table = new QTableWidget(0, 3, &dialog);
    table->setHorizontalHeaderLabels({QStringLiteral("Caption"), QStringLiteral("URL"), QStringLiteral("Identifier")});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("&Create OEM Brand-Tile"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("&Close"), &dialog));
    layout->addWidget(title);
    layout->addLayout(fileRow);
    layout->addWidget(table);
    layout->addLayout(buttons);
    dialog.resize(616, 369);
    QuitWhenPainted(&dialog);
    dialog.show();
    return QApplication::exec();
}
