// Benchmark: opening a generated 10 MB RTF file (text, headings, tables, pictures) in the
// rich-text control. Prints, in one run: the document's own load; the control's
// LoadFromFile until it returns with the first page laid out; until the pagination is
// complete; one full layout of a QTextDocument holding the same text at the same page size
// (the baseline); and "unrtf --text" on the same file.
// Run: QT_QPA_PLATFORM=offscreen build/benchmarks/platform/wp/bench_WPLoad [MB]
// With BENCH_FORCE set, the page count is asked for right after the load (the rest of the
// layout then runs at once instead of from the event loop).
#include "PngData.h"
#include "WPDocument.h"
#include "WPPageModel.h"
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextFrame>

#include <cstdio>

namespace {

QByteArray pictureHex(int seed)
{
    return pngData(seededImage(200, 150, seed)).toHex();
}

// About 10,000 paragraphs, 400 headings, 7 tables and 3 pictures in 10 MB.
QByteArray generate(qint64 targetBytes)
{
    static const char *const words[] = {"brand", "tile", "welcome", "partner", "content", "product", "start", "page",
        "link", "caption", "identifier", "editor", "format", "paragraph", "table", "picture", "text", "the", "and",
        "of", "to", "with", "for", "is", "on", "r\\'e9sum\\'e9", "gr\\'fc\\'dfe", "na\\'efve", "document"};
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(targetBytes + 100000);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n"
           "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}\\paperw11906\\paperh16838"
           "\\margl1440\\margr1440\\margt1440\\margb1440\n";
    // Paragraph size chosen so that 10 MB hold about 10,000 paragraphs.
    const int wordsPerParagraph = int(std::max<qint64>(20, targetBytes / 10000 / 9));
    const qint64 paragraphs = std::max<qint64>(50, targetBytes / (wordsPerParagraph * 9));
    int tables = 0, pictures = 0;
    for (qint64 p = 1; out.size() < targetBytes; ++p) {
        if (p % 25 == 0)
            out += "\\pard\\plain\\s1\\b\\f1\\fs32 Heading " + QByteArray::number(p / 25) + "\\par\n";
        if (tables < 7 && p % (paragraphs / 8) == 0) {
            ++tables;
            for (int r = 0; r < 20; ++r) {
                out += "\\trowd\\trgaph108\\cellx2200\\cellx4400\\cellx6600\\cellx9000\n";
                for (int c = 0; c < 4; ++c)
                    out += "\\pard\\plain\\intbl cell " + QByteArray::number(r) + "." + QByteArray::number(c) + " " +
                           words[rng.bounded(int(std::size(words)))] + "\\cell";
                out += "\\row\n";
            }
        }
        if (pictures < 3 && p % (paragraphs / 4) == 0)
            out += "\\pard\\plain\\qc{\\pict\\pngblip\\picw200\\pich150\\picwgoal3000\\pichgoal2250\n" +
                   pictureHex(++pictures) + "}\\par\n";
        out += "\\pard\\plain\\qj\\f0\\fs22 ";
        const int n = wordsPerParagraph / 2 + rng.bounded(wordsPerParagraph);
        for (int i = 0; i < n; ++i) {
            const int style = rng.bounded(40);
            const char *w = words[rng.bounded(int(std::size(words)))];
            if (style == 0)
                out += "{\\b " + QByteArray(w) + "}";
            else if (style == 1)
                out += "{\\i\\cf2 " + QByteArray(w) + "}";
            else
                out += w;
            out += ' ';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 10.0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rtf"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generate(qint64(megabytes * 1024 * 1024)));
    }
    std::printf("file: %.2f MB\n", QFileInfo(path).size() / (1024.0 * 1024.0));

    // unrtf --text on the same file
    double unrtfSeconds = -1;
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (!unrtf.isEmpty()) {
        QProcess proc;
        // unrtf drops the pictures it meets into its working folder.
        proc.setWorkingDirectory(dir.path());
        proc.setStandardOutputFile(QProcess::nullDevice());
        proc.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        proc.start(unrtf, {QStringLiteral("--text"), path});
        proc.waitForFinished(-1);
        unrtfSeconds = seconds(t);
    }

    // The document alone.
    wp::WPDocument doc;
    QElapsedTimer t;
    t.start();
    if (!doc.loadFromFile(path, QStringLiteral("RTF"))) {
        std::printf("load failed: %s\n", qPrintable(doc.errorString()));
        return 1;
    }
    const double documentLoad = seconds(t);
    std::printf("paragraphs: %d, tables: %d, pictures: %d\n", doc.textDocument()->blockCount(),
        int(doc.textDocument()->rootFrame()->childFrames().size()), int(doc.pictures().size()));

    // The control in page layout, as the editor window shows a file: LoadFromFile, then
    // ReformatAll as the editor's control does after every load.
    TWPRichText edit;
    edit.resize(900, 700);
    edit.SetWordWrap(false);
    edit.SetLayoutMode(TWPLayoutMode::wplayPageGap);
    t.restart();
    edit.LoadFromFile(path, true, QStringLiteral("RTF"));
    edit.ReformatAll(false, false);
    const double firstPage = seconds(t);
    // The first page on screen (painting needs no more of the layout for this file, which has
    // no headers or footers with page fields).
    edit.show();
    edit.viewport()->grab();
    const double firstPainted = seconds(t);
    const bool completeAtFirstPaint = edit.LayoutComplete();
    // The rest is laid out from the event loop.
    if (qEnvironmentVariableIsSet("BENCH_FORCE"))
        edit.PageCount();
    while (!edit.LayoutComplete())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int pages = edit.PageCount();
    const double complete = seconds(t);

    // Baseline: one full layout of a QTextDocument holding the same text at the same page
    // size and margins.
    QTextDocument *base = doc.textDocument();
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(TWPPageModel::LayoutDpi / 0.0254));
    device.setDotsPerMeterY(qRound(TWPPageModel::LayoutDpi / 0.0254));
    base->documentLayout()->setPaintDevice(&device);
    TWPPageModel model;
    model.setHeader(edit.Header());
    QTextFrameFormat ff = base->rootFrame()->frameFormat();
    ff.setLeftMargin(TWPPageModel::twipsToLayout(edit.Header().LeftMargin));
    ff.setRightMargin(TWPPageModel::twipsToLayout(edit.Header().RightMargin));
    ff.setTopMargin(TWPPageModel::DefaultPageGap + TWPPageModel::twipsToLayout(edit.Header().TopMargin));
    ff.setBottomMargin(TWPPageModel::twipsToLayout(edit.Header().BottomMargin));
    base->rootFrame()->setFrameFormat(ff);
    t.restart();
    base->setPageSize(QSizeF(model.paperWidth(), model.pagePitch()));
    const int basePages = base->documentLayout()->pageCount();
    const double baseline = seconds(t);

    std::printf("WPDocument::load:                        %7.3f s\n", documentLoad);
    std::printf("LoadFromFile, first page laid out:       %7.3f s\n", firstPage);
    std::printf("LoadFromFile, first page painted:       %7.3f s%s\n", firstPainted,
        completeAtFirstPaint ? " (the paint laid out every page)" : "");
    std::printf("LoadFromFile, pagination complete:       %7.3f s (%d pages)\n", complete, pages);
    std::printf("baseline, one layout of a QTextDocument: %7.3f s (%d pages)\n", baseline, basePages);
    if (unrtfSeconds >= 0)
        std::printf("unrtf --text:                            %7.3f s\n", unrtfSeconds);
    else
        std::printf("unrtf --text:                            not installed\n");
    if (unrtfSeconds > 0)
        std::printf("first page / unrtf:       %.2f (target <= 0.5)\n", firstPage / unrtfSeconds);
    std::printf("complete / baseline:      %.2f (target <= 1.5)\n", complete / baseline);
    return 0;
}
