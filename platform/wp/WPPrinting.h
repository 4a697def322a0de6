#pragma once

// Printing and PDF output of a document's pages through QPrinter. All editors
// and previews of the process share one printer, so that a printer chosen in
// the printer setup is the one the next print goes to.

#include "WPPageSource.h"

class QPrinter;
class QWidget;

namespace WPPrint {

// The name that stands for the printer currently chosen (the system's default
// until the user picks another one).
inline constexpr char DefaultPrinterName[] = "@@DEFAULT@@";

// The process's printer, made on first use.
QPrinter *SharedPrinter();

// Paints pages fromPage..toPage (1-based, inclusive; 0 for all) on the printer,
// whose page size follows each page's paper. False when nothing could be painted.
bool PrintPages(const TWPPageSource &pages, QPrinter *printer, int fromPage = 0, int toPage = 0);

// Prints every page on the named printer (DefaultPrinterName: the shared one).
bool Print(const TWPPageSource &pages, const TWPPrintParameter &parameter,
           const QString &printerName = QString::fromLatin1(DefaultPrinterName));

// Asks for printer, range and copies, then prints. False when cancelled or failed.
bool PrintDialog(const TWPPageSource &pages, const TWPPrintParameter &parameter,
                 QWidget *parent = nullptr);

// Lets the user choose paper and printer settings of the shared printer.
bool PrinterSetup(QWidget *parent = nullptr);

// Writes every page into a PDF file.
bool ExportPdf(const TWPPageSource &pages, const QString &fileName,
               const TWPPrintParameter &parameter = {});

// Asks for a file name, then writes the PDF. False when cancelled or failed.
bool ExportPdfDialog(const TWPPageSource &pages, const TWPPrintParameter &parameter,
                     QWidget *parent = nullptr);

} // namespace WPPrint
