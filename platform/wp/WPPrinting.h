#pragma once

// Printing, printer setup and PDF output of an editor's pages through QPrinter,
// and the editor dialogs that the print preview opens. All editors of the
// process share one printer, so that the printer chosen in the setup is the one
// the next print goes to.

#include "WPRichText.h"

class QPrinter;
class QWidget;

namespace WPPrint {

// The name that stands for the printer currently chosen (the system's default
// until the user picks another one).
inline constexpr char DefaultPrinterName[] = "@@DEFAULT@@";

// The process's printer, made on first use.
QPrinter *SharedPrinter();

// Prints every page of the editor's document on the named printer (the shared
// one for DefaultPrinterName or an empty name). False when printing failed.
bool Print(const TWPCustomRtfEdit *editor, const QString &printerName = QString());

// Asks for printer, page range and copies, then prints. False when cancelled or failed.
bool PrintDialog(const TWPCustomRtfEdit *editor, const QString &printerName = QString());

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
