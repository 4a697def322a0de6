// Benchmark: load (parse and build the document) and save of a generated RTF file that
// is mostly text, with tables and a few pictures. Prints MB/s, the ratio to
// "unrtf --text" on the same file, and the memory the loaded document takes.
#include "PngData.h"
#include "WPDocument.h"
#include "WPRtf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

using namespace wp;

namespace {

// Sums the bytes in use on the heap and in separately mapped blocks. Large allocations bypass the
// heap, so without hblkhd a big text or picture buffer would go uncounted.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QByteArray pictureHex(int seed)
{
    return pngData(seededImage(160, 120, seed)).toHex();
}

// Builds the text paragraph by paragraph until targetBytes is reached. The size is tested only
// between paragraphs, so the result runs slightly over; a target of 0 gives just the header and
// the closing brace.
QByteArray generate(qint64 targetBytes)
{
    static const char *const words[] = {"brand", "tile", "welcome", "partner", "content", "product", "start", "page",
        "link", "caption", "identifier", "editor", "format", "paragraph", "table", "picture", "text", "the", "and",
        "of", "to", "with", "for", "is", "on", "r\\'e9sum\\'e9", "gr\\'fc\\'dfe", "\\u8364?", "na\\'efve", "document"};
    // The fixed seed makes runs of equal size parse identical bytes. Adding or reordering calls to
    // rng changes the file and so the figures.
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(targetBytes + 100000);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
           "{\\f2\\fmodern Courier "
           "New;}}{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue160;}\n"
           "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}\\paperw11906\\paperh16838\n";
    int paragraph = 0;
    int pictures = 0;
    while (out.size() < targetBytes) {
        ++paragraph;
        if (paragraph % 40 == 0) {
            out += "\\pard\\s1\\b\\fs32 Section " + QByteArray::number(paragraph / 40) + "\\par\n";
        }
        // Paragraph 120 is a multiple of both 40 and 60, so it gets heading "Section 3" and then a
        // table.
        if (paragraph % 60 == 0) {
            for (int r = 0; r < 6; ++r) {
                // Each \cellx gives a cell's right edge in twips, so the second cell is 4500 -
                // 2000 = 2500 wide. The four edges must match the four \cell marks written below.
                out += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs"
                       "\\brdrw10\\cellx4500"
                       "\\cellx7000\\cellx9000\n";
                for (int c = 0; c < 4; ++c)
                    out += "\\pard\\intbl cell " + QByteArray::number(r) + "." + QByteArray::number(c) + " " +
                           words[rng.bounded(int(std::size(words)))] + "\\cell";
                out += "\\row\n";
            }
        }
        // Pictures come at paragraphs 2500, 5000 and so on, six at most; a shorter file has none.
        if (paragraph % 2500 == 0 && pictures < 6) {
            // The goal size is in twips, 15 to a pixel at 96 dpi: 160 * 15 = 2400 and 120 * 15 =
            // 1800.
            out += "\\pard\\qc{\\pict\\pngblip\\picw160\\pich120\\picwgoal2400\\pichgoal1800\n" +
                   pictureHex(++pictures) + "}\\par\n";
        }
        // \pard resets only paragraph properties; without \plain the bold of a preceding heading
        // would run on into the body text.
        out += "\\pard\\plain\\qj\\f0\\fs24 ";
        // Gives 60 to 139 words.
        const int n = 60 + rng.bounded(80);
        for (int i = 0; i < n; ++i) {
            // Values 0 to 2 of 40 put about 7.5% of the words in a group, whose closing brace
            // restores the outer formatting.
            const int style = rng.bounded(40);
            const char *w = words[rng.bounded(int(std::size(words)))];
            if (style == 0)
                out += "{\\b " + QByteArray(w) + "}";
            else if (style == 1)
                out += "{\\i\\cf2 " + QByteArray(w) + "}";
            else if (style == 2)
                out += "{\\f2\\fs20 " + QByteArray(w) + "}";
            else
                out += w;
            out += ' ';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double megabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 10.0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rtf"));
    {
        // The scope closes the file, flushing it before its size is read and unrtf opens it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generate(qint64(megabytes * 1024 * 1024)));
    }
    const qint64 size = QFileInfo(path).size();
    const double mb = size / (1024.0 * 1024.0);
    std::printf("file: %.2f MB\n", mb);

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
        // Started before the process, so the unrtf figure includes its launch.
        t.start();
        proc.start(unrtf, {QStringLiteral("--text"), path});
        proc.waitForFinished(-1);
        unrtfSeconds = t.nsecsElapsed() / 1e9;
    }

    // load: read the file, parse, build the document
    const size_t heapBefore = heapInUse();
    // Constructed between the two heap readings, so its own allocations count as document memory.
    WPDocument doc;
    QElapsedTimer t;
    t.start();
    const bool ok = doc.loadFromFile(path, QStringLiteral("RTF"));
    const double loadSeconds = t.nsecsElapsed() / 1e9;
    // Read before the save, whose output buffer would otherwise be counted.
    const size_t heapLoaded = heapInUse();
    if (!ok) {
        std::printf("load failed\n");
        return 1;
    }

    // save: write the document as RTF into memory
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    t.restart();
    doc.save(&out, QStringLiteral("RTF"));
    const double saveSeconds = t.nsecsElapsed() / 1e9;

    // The sizes are unsigned: a heap that shrank would wrap to a huge number, so it counts as 0.
    const double docMemory = double(heapLoaded > heapBefore ? heapLoaded - heapBefore : 0);
    std::printf("load:  %7.3f s  %7.2f MB/s\n", loadSeconds, mb / loadSeconds);
    // The rate uses the size of the loaded file, not of the output, so load and save speeds share
    // one basis.
    std::printf("save:  %7.3f s  %7.2f MB/s  (%.2f MB written)\n", saveSeconds, mb / saveSeconds,
        out.data().size() / (1024.0 * 1024.0));
    if (unrtfSeconds > 0) {
        std::printf("unrtf: %7.3f s  %7.2f MB/s\n", unrtfSeconds, mb / unrtfSeconds);
        // The file size cancels out of the speed ratio, leaving the inverse ratio of times: unrtf
        // 4 s and load 1 s give 4.00x.
        std::printf("load speed / unrtf speed: %.2fx (target >= 2)\n", unrtfSeconds / loadSeconds);
    } else {
        std::printf("unrtf: not installed\n");
    }
    std::printf("save speed / load speed: %.2fx (target >= 1)\n", loadSeconds / saveSeconds);
    std::printf("loaded document memory: %.1f MB = %.2fx file size (target < 5)\n", docMemory / (1024.0 * 1024.0),
        docMemory / double(size));
    std::printf("characters: %d, blocks: %d, pictures: %d\n", doc.textDocument()->characterCount(),
        doc.textDocument()->blockCount(), int(doc.pictures().size()));
    return 0;
}
