#include "WPPrinting.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace WPPrint {

namespace {

std::unique_ptr<QPrinter> &PrinterHolder()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

QPageLayout LayoutFor(const QSizeF &paper)
{
    // Layout pixels are 1/96 inch; page sizes go in points (1/72 inch).
    const QSizeF points = paper * 72.0 / 96.0;
    const bool landscape = points.width() > points.height();
    const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(),
                         QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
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

bool PrintPages(const TWPPageSource &pages, QPrinter *printer, int fromPage, int toPage)
{
    const int count = pages.PageCount();
    if (!printer || count <= 0)
        return false;
    int first = fromPage > 0 ? fromPage - 1 : 0;
    int last = toPage > 0 ? qMin(toPage, count) - 1 : count - 1;
    if (first > last)
        return false;

    printer->setFullPage(true);
    printer->setPageLayout(LayoutFor(pages.PaperSize(first)));
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer->setPageLayout(LayoutFor(pages.PaperSize(page)));
            if (!printer->newPage()) {
                painter.end();
                return false;
            }
        }
        const qreal scale = printer->resolution() / 96.0;
        painter.save();
        painter.scale(scale, scale);
        pages.DrawPage(&painter, page, QRectF(), false);
        painter.restore();
    }
    return painter.end();
}

bool Print(const TWPPageSource &pages, const TWPPrintParameter &parameter,
           const QString &printerName)
{
    QPrinter *printer = SharedPrinter();
    if (!printerName.isEmpty() && printerName != QLatin1String(DefaultPrinterName))
        printer->setPrinterName(printerName);
    printer->setDocName(parameter.Title);
    printer->setCopyCount(qMax(1, parameter.Copies));
    return PrintPages(pages, printer);
}

bool PrintDialog(const TWPPageSource &pages, const TWPPrintParameter &parameter, QWidget *parent)
{
    QPrinter *printer = SharedPrinter();
    printer->setDocName(parameter.Title);
    QPrintDialog dialog(printer, parent);
    dialog.setMinMax(1, qMax(1, pages.PageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    int from = 0;
    int to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    return PrintPages(pages, printer, from, to);
}

bool PrinterSetup(QWidget *parent)
{
    QPageSetupDialog dialog(SharedPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ExportPdf(const TWPPageSource &pages, const QString &fileName,
               const TWPPrintParameter &parameter)
{
    if (fileName.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(parameter.Title);
    printer.setCreator(QCoreApplication::applicationName());
    return PrintPages(pages, &printer);
}

bool ExportPdfDialog(const TWPPageSource &pages, const TWPPrintParameter &parameter,
                     QWidget *parent)
{
    QString fileName = QFileDialog::getSaveFileName(parent, QString(), parameter.Title,
                                                    QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    return ExportPdf(pages, fileName, parameter);
}

} // namespace WPPrint
