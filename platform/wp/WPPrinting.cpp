#include "WPPrinting.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace WPPrint {

namespace {

std::unique_ptr<QPrinter> &PrinterHolder()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// The page model lays pages out only in a paged layout; an editor in normal view
// prints as one long page otherwise.
const TWPPageModel *PagesOf(const TWPCustomRtfEdit *editor)
{
    return editor ? editor->pageModel() : nullptr;
}

} // namespace

QPrinter *SharedPrinter()
{
    auto &printer = PrinterHolder();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine([] { PrinterHolder().reset(); });
    }
    return printer.get();
}

static QPrinter *PrinterNamed(const TWPCustomRtfEdit *editor, const QString &printerName)
{
    QPrinter *printer = SharedPrinter();
    if (!printerName.isEmpty() && printerName != QLatin1String(DefaultPrinterName))
        printer->setPrinterName(printerName);
    printer->setDocName(editor->LastFileName());
    return printer;
}

bool Print(const TWPCustomRtfEdit *editor, const QString &printerName)
{
    const TWPPageModel *pages = PagesOf(editor);
    return pages && pages->print(PrinterNamed(editor, printerName));
}

bool PrintDialog(const TWPCustomRtfEdit *editor, const QString &printerName)
{
    const TWPPageModel *pages = PagesOf(editor);
    if (!pages)
        return false;
    QPrinter *printer = PrinterNamed(editor, printerName);
    QPrintDialog dialog(printer, const_cast<TWPCustomRtfEdit *>(editor)->window());
    dialog.setMinMax(1, std::max(1, pages->pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool range = printer->printRange() == QPrinter::PageRange;
    return pages->print(printer, range ? printer->fromPage() : 0, range ? printer->toPage() : 0);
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(editor->LastFileName());
    printer.setCreator(QCoreApplication::applicationName());
    return pages->print(&printer);
}

bool ExportPdfDialog(const TWPCustomRtfEdit *editor)
{
    if (!editor)
        return false;
    QString fileName = QFileDialog::getSaveFileName(
        const_cast<TWPCustomRtfEdit *>(editor)->window(), QString(),
        QFileInfo(editor->LastFileName()).completeBaseName(), QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    return ExportPdf(editor, fileName);
}

bool OpenDialog(TWPCustomRtfEdit *editor, TWPCustomRtfEditDialog dialog)
{
    if (!editor || !editor->AvailableDialogs().testFlag(dialog))
        return false;
    switch (dialog) {
    case wpdiaPrint:
        return PrintDialog(editor);
    case wpdiaPrinterSetup:
        return PrinterSetup(editor->window());
    case wpdiaSaveAs:
        return editor->SaveAs();
    case wpdiaSaveAsPDF:
        return ExportPdfDialog(editor);
    default:
        return false;
    }
}

} // namespace WPPrint
