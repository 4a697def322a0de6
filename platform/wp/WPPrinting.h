#pragma once

// Printing, printer setup and PDF output of an editor's pages through QPrinter,
// and the editor dialogs that the print preview opens. All editors of the
// process share one printer, so that the printer chosen in the setup is the one
// the next print goes to.

#include "WPRichText.h"

#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace WPPrint {

// The name that stands for the printer currently chosen (the system's default
// until the user picks another one).
inline constexpr char DefaultPrinterName[] = "@@DEFAULT@@";

// The process's printer, made on first use.
QPrinter *SharedPrinter();

// The names of the printers the system offers (by default the system's list). Tests put
// their own list in place; an empty function restores the system's.
using PrinterNames = std::function<QStringList()>;
void SetPrinterNames(const PrinterNames &names);
QStringList AvailablePrinterNames();

// Makes `printer` ready for the editor's document: the job is named by the document's bare
// file name, so that a print to a file is proposed as "<name>.pdf". Returns why it cannot
// print (no printer installed, the chosen one gone, an output file that cannot be written),
// or an empty text when it can.
QString PrepareToPrint(QPrinter *printer, const TWPCustomRtfEdit *editor);

// Prints the pages (all, or fromPage to toPage counted from 1) on a prepared printer;
// False with the reason in `errorString` when the printer is not there or fails.
bool PrintPages(const TWPCustomRtfEdit *editor, QPrinter *printer, int fromPage = 0, int toPage = 0,
    QString *errorString = nullptr);

// Prints every page of the editor's document on the named printer (the shared
// one for DefaultPrinterName or an empty name). False when printing failed, with the
// reason in `errorString`.
bool Print(const TWPCustomRtfEdit *editor, const QString &printerName = QString(), QString *errorString = nullptr);

// Asks for printer, page range and copies, then prints. False when cancelled or failed
// (`errorString` empty when cancelled).
bool PrintDialog(
    const TWPCustomRtfEdit *editor, const QString &printerName = QString(), QString *errorString = nullptr);

// Lets the user choose paper and printer settings of the shared printer.
bool PrinterSetup(QWidget *parent = nullptr);

// Writes every page into a PDF file; False for an empty name or when writing failed.
bool ExportPdf(const TWPCustomRtfEdit *editor, const QString &fileName);

// Asks for a file name, then writes the PDF. False when cancelled or failed.
bool ExportPdfDialog(const TWPCustomRtfEdit *editor);

// Opens one of the editor's dialogs (print, printer setup, save as, save as PDF)
// when the editor offers it. False when it is not offered, cancelled or failed.
bool OpenDialog(TWPCustomRtfEdit *editor, TWPCustomRtfEditDialog dialog);

} // namespace WPPrint
