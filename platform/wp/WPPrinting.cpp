/*
 * Sends an editor's laid-out pages to a printer or a PDF file and turns failures into a sentence
 * for the user. Print and PrintDialog fetch the process-wide printer, name the job after the
 * document and end in PrintPages, which checks the printer again before the page model draws on
 * it. PDF export uses a printer object of its own. OpenDialog maps an editor's dialog request onto
 * these routines.
 */
#include "WPPrinting.h"

#include "WPPlacedPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace WPPrint {

namespace {

// The function-local static is built on first call, and SharedPrinter can empty it while the
// application shuts down.
std::unique_ptr<QPrinter> &PrinterHolder()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// The page model lays pages out only in a paged layout; an editor in normal view
// prints as one long page otherwise.
const TWPPageModel *PagesOf(const TWPCustomRtfEdit *editor)
{
    if (!editor)
        return nullptr;
    // Pictures placed on pages the window has not shown since the last change find their
    // lines first.
    editor->placedPictures()->finishAlignment();
    return editor->pageModel();
}

// An empty function here means that the system's printer list is used.
PrinterNames &printerNamesSource()
{
    static PrinterNames source;
    return source;
}

// Where the printer prints to: its output file, else its name.
QString targetOf(const QPrinter *printer)
{
    return printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : printer->printerName();
}

QString failure(const QPrinter *printer, const QString &cause)
{
    // Without a file or printer name the message leaves the target out instead of showing empty
    // quotes.
    const QString target = targetOf(printer);
    if (target.isEmpty())
        return QStringLiteral("Printing failed: %1").arg(cause);
    return QStringLiteral("Printing on \"%1\" failed: %2").arg(target, cause);
}

// Why the printer could not take the document, once it refused it.
QString causeOfFailure(const QPrinter *printer)
{
    if (printer->outputFormat() != QPrinter::PdfFormat)
        return QStringLiteral("the printer did not accept the document");
    // The system's reason for the output file, without leaving a file behind.
    QFile file(printer->outputFileName());
    // Must be read before the open below, because opening for append creates a missing file.
    // Append also keeps the content of a file that was already there.
    const bool existed = file.exists();
    if (!file.open(QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return QStringLiteral("the file could not be written");
}

} // namespace

void SetPrinterNames(const PrinterNames &names)
{
    printerNamesSource() = names;
}

QStringList AvailablePrinterNames()
{
    if (const PrinterNames &names = printerNamesSource())
        return names();
    return QPrinterInfo::availablePrinterNames();
}

// The job name is set before any check, so it is in place even when a problem is returned. A PDF
// printer with an output file passes without a look at the printer list; any other printer must be
// found in it by name.
QString PrepareToPrint(QPrinter *printer, const TWPCustomRtfEdit *editor)
{
    if (!printer)
        return QStringLiteral("no printer is installed");
    // The bare name: the print dialog proposes the output file from it.
    printer->setDocName(editor ? QFileInfo(editor->LastFileName()).fileName() : QString());
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        if (!printer->outputFileName().isEmpty())
            return QString();
        // PDF output without a file has nowhere to go, so the printer list only decides which
        // reason is given.
        return AvailablePrinterNames().isEmpty() ? QStringLiteral("no printer is installed")
                                                 : QStringLiteral("no printer is chosen");
    }
    const QStringList names = AvailablePrinterNames();
    if (names.isEmpty())
        return QStringLiteral("no printer is installed");
    if (!names.contains(printer->printerName()))
        return QStringLiteral("the printer is not available");
    return QString();
}

// The first step that fails sets the text, and an empty text means success. `errorString` is
// therefore overwritten on success too, which clears an older message. Pages 0 and 0 stand for the
// whole document.
bool PrintPages(const TWPCustomRtfEdit *editor, QPrinter *printer, int fromPage, int toPage, QString *errorString)
{
    QString error;
    const TWPPageModel *pages = PagesOf(editor);
    if (!pages) {
        error = QStringLiteral("Printing failed: there is no text to print");
    } else if (const QString problem = PrepareToPrint(printer, editor); !problem.isEmpty()) {
        error = failure(printer, problem);
    } else if (!pages->print(printer, fromPage, toPage)) {
        error = failure(printer, causeOfFailure(printer));
    }
    if (errorString)
        *errorString = error;
    return error.isEmpty();
}

QPrinter *SharedPrinter()
{
    auto &printer = PrinterHolder();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Qt runs this routine while the application object is being destroyed; a plain static
        // would keep the printer until after that.
        qAddPostRoutine([] { PrinterHolder().reset(); });
    }
    return printer.get();
}

// A name given here stays set on the shared printer, so later calls with the default name go to it
// as well. The result of PrepareToPrint is dropped on purpose of order: only the job name is
// needed now, and PrintPages repeats the check and reports it.
static QPrinter *PrinterNamed(const TWPCustomRtfEdit *editor, const QString &printerName)
{
    QPrinter *printer = SharedPrinter();
    if (!printerName.isEmpty() && printerName != QLatin1String(DefaultPrinterName))
        printer->setPrinterName(printerName);
    PrepareToPrint(printer, editor);
    return printer;
}

bool Print(const TWPCustomRtfEdit *editor, const QString &printerName, QString *errorString)
{
    // Leaves before the shared printer is created or renamed.
    if (!editor) {
        if (errorString)
            *errorString = QStringLiteral("Printing failed: there is no text to print");
        return false;
    }
    return PrintPages(editor, PrinterNamed(editor, printerName), 0, 0, errorString);
}

bool PrintDialog(const TWPCustomRtfEdit *editor, const QString &printerName, QString *errorString)
{
    // Cleared first, so that a cancelled dialog returns False with an empty text.
    if (errorString)
        errorString->clear();
    const TWPPageModel *pages = PagesOf(editor);
    if (!pages)
        return false;
    QPrinter *printer = PrinterNamed(editor, printerName);
    QPrintDialog dialog(printer, const_cast<TWPCustomRtfEdit *>(editor)->window());
    // A document of no pages still gives the dialog a valid range, 1 to 1.
    dialog.setMinMax(1, std::max(1, pages->pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The page numbers count only when the user chose a range: pages 2 to 3 are passed as 2 and 3,
    // any other choice as 0 and 0.
    const bool range = printer->printRange() == QPrinter::PageRange;
    return PrintPages(editor, printer, range ? printer->fromPage() : 0, range ? printer->toPage() : 0, errorString);
}

bool PrinterSetup(QWidget *parent)
{
    QPageSetupDialog dialog(SharedPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ExportPdf(const TWPCustomRtfEdit *editor, const QString &fileName)
{
    const TWPPageModel *pages = PagesOf(editor);
    if (!pages || fileName.isEmpty())
        return false;
    // A separate printer keeps the output format and file name out of the shared one, where they
    // would affect the next print.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(QFileInfo(editor->LastFileName()).fileName());
    printer.setCreator(QCoreApplication::applicationName());
    return pages->print(&printer);
}

bool ExportPdfDialog(const TWPCustomRtfEdit *editor)
{
    if (!editor)
        return false;
    // Only the last suffix is dropped for the proposal: "letter.v2.rtf" is offered as "letter.v2".
    QString fileName = QFileDialog::getSaveFileName(const_cast<TWPCustomRtfEdit *>(editor)->window(), QString(),
        QFileInfo(editor->LastFileName()).completeBaseName(), QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    // "report" becomes "report.pdf", while "Report.PDF" stays as typed.
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    return ExportPdf(editor, fileName);
}

// The print and PDF branches pass no error text on, so a caller cannot tell a cancelled dialog
// from a failure. Offered dialogs without a case here also return False.
bool OpenDialog(TWPCustomRtfEdit *editor, TWPCustomRtfEditDialog dialog)
{
    if (!editor || !editor->AvailableDialogs().testFlag(dialog))
        return false;
    switch (dialog) {
    case wpdiaPrint: return PrintDialog(editor);
    case wpdiaPrinterSetup: return PrinterSetup(editor->window());
    case wpdiaSaveAs: return editor->SaveAs();
    case wpdiaSaveAsPDF: return ExportPdfDialog(editor);
    default: return false;
    }
}

} // namespace WPPrint
