// Paints every page of a 200-page document in the print preview at "Page Width" and
// prints the time per page. With "--screenshots DIR" it also writes pictures of the
// preview at "Two Pages" and at "10%" into DIR.
//
//   QT_QPA_PLATFORM=offscreen bench_QNWPPrvFrm [--screenshots /tmp]

#include "_QNWPPrvFrm.h"
#include "WPPreviewDocuments.h"
#include "WPTestDocuments.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdio>

namespace {

constexpr int PageCount = 200;

// Opens a modeless 800 x 600 preview of the editor.
TQNWPPreviewForm *OpenPreview(TWPPreviewDlg &dialog, TWPCustomRtfEdit &editor)
{
    dialog.SetEditBox(&editor);
    dialog.SetModal(false);
    dialog.SetDefaultWidth(800);
    dialog.SetDefaultHeight(600);
    if (!dialog.Execute())
        return nullptr;
    TQNWPPreviewForm *form = dialog.PreviewForm();
    (void)QTest::qWaitForWindowExposed(form);
    return form;
}

int Benchmark()
{
    TWPCustomRichText editor;
    WPPreviewDocuments::FillPages(&editor, PageCount, 40);
    TWPPreviewDlg dialog;
    TQNWPPreviewForm *form = OpenPreview(dialog, editor);
    if (!form || form->WPPreview1->PageCount() != PageCount) {
        std::fprintf(stderr, "preview did not open with %d pages\n", PageCount);
        return 1;
    }
    form->cbxZoomModes->UserSelect(wpPvFullWidth);
    TWPPreview *preview = form->WPPreview1;
    QImage target(preview->viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    // One warm-up round lays out and caches what the first paint needs.
    preview->SetPageNumber(0);
    preview->viewport()->render(&target);

    // The first paint of a page shapes its text; a repaint finds the glyphs ready.
    QElapsedTimer timer;
    for (const char *pass : {"first paint", "repaint"}) {
        timer.start();
        for (int page = 0; page < PageCount; ++page) {
            preview->SetPageNumber(page);
            preview->viewport()->render(&target);
        }
        const double total = timer.nsecsElapsed() / 1e6;
        std::printf("preview at Page Width (%d%%), %dx%d view, %s: %d pages in %.1f ms, "
                    "%.3f ms per page\n",
            preview->CurrentZooming(), target.width(), target.height(), pass, PageCount, total, total / PageCount);
    }

    // The same pages drawn by the page model alone, for comparison.
    const qreal scale = preview->CurrentZooming() / 100.0;
    timer.restart();
    for (int page = 0; page < PageCount; ++page) {
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.scale(scale, scale);
        editor.pageModel()->drawPage(&painter, page, TWPPageModel::DrawBody | TWPPageModel::DrawHeaderFooter,
            QRectF(QPointF(0, 0), QSizeF(target.size()) / scale));
    }
    const double model = timer.nsecsElapsed() / 1e6;
    std::printf("page model alone, repaint: %.3f ms per page\n", model / PageCount);
    form->close();
    return 0;
}

bool Screenshots(const QString &folder)
{
    TWPCustomRichText editor;
    editor.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    editor.SetWordWrap(false);
    editor.SetHeader(WPTestDocuments::editorPage());
    WPTestDocuments::fill(editor.document(), 60, 0);
    editor.pageModel()->addHeaderFooter({TWPPagePropertyKind::wpIsHeader, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&editor, true)});
    editor.pageModel()->addHeaderFooter({TWPPagePropertyKind::wpIsFooter, TWPPagePropertyRange::wpraOnAllPages, 0,
        WPTestDocuments::pageLine(&editor, false)});
    editor.ReformatAll(true, false);

    TWPPreviewDlg dialog;
    TQNWPPreviewForm *form = OpenPreview(dialog, editor);
    if (!form)
        return false;
    const struct
    {
        int item;
        const char *file;
    } shots[] = {{wpPvDoublePage, "preview-two-pages.png"}, {wp10Percent, "preview-10-percent.png"}};
    bool ok = true;
    for (const auto &shot : shots) {
        form->cbxZoomModes->UserSelect(shot.item);
        QTest::qWait(150); // the zoom timer's tick
        const QString path = QDir(folder).filePath(QString::fromLatin1(shot.file));
        ok = form->grab().save(path) && ok;
        std::printf("%s: %s, %d pages, %s\n", qPrintable(path), qPrintable(form->cbxZoomModes->Text()),
            form->WPPreview1->PageCount(), qPrintable(form->dxStatusBar->Panel(0)->Text()));
    }
    form->close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int shots = args.indexOf(QStringLiteral("--screenshots"));
    if (shots > 0 && shots + 1 < args.size() && !Screenshots(args.at(shots + 1)))
        return 1;
    return Benchmark();
}
