// Hostile input: every file of data/hostile loads without crashing or hanging, keeps
// memory within a small multiple of its size, and what it gives can be written and
// read again. Files the fuzzer found are kept in the same folder; those the round-trip
// fuzzer found ("roundtrip-") keep their text, paragraph formats and table shapes through our
// own output.
#include "WPDocument.h"
#include "WPParagraphView.h"
#include "WPRtf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <malloc.h>

using namespace wp;

namespace {
// Every grid place of every table lies in the cell the table gives for it.
QString tableGridFault(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child)) {
            for (int r = 0; r < t->rows(); ++r) {
                for (int c = 0; c < t->columns(); ++c) {
                    const QTextTableCell cell = t->cellAt(r, c);
                    if (cell.row() > r || cell.row() + cell.rowSpan() <= r || cell.column() > c ||
                        cell.column() + cell.columnSpan() <= c)
                        return QStringLiteral("row %1 column %2 gives the cell at %3,%4")
                            .arg(r)
                            .arg(c)
                            .arg(cell.row())
                            .arg(cell.column());
                }
            }
        }
        const QString inner = tableGridFault(child);
        if (!inner.isEmpty())
            return inner;
    }
    return QString();
}

// Each paragraph's text with the formats that show (alignment, indents, list and level,
// how deep in tables it stands), leaving out the cells that only fill a row.
QStringList paragraphFormats(const QTextDocument *doc)
{
    QStringList out;
    for (const QTextBlock &b : paragraphsWithoutFillers(doc)) {
        // The writer leaves out the paragraph that holds a table's start: only its text counts.
        if (holdsTableStart(b)) {
            out.append(QStringLiteral("holds a table's start"));
            continue;
        }
        const QTextBlockFormat bf = b.blockFormat();
        int depth = 0;
        for (QTextFrame *f = doc->frameAt(b.position()); f; f = f->parentFrame())
            depth += qobject_cast<QTextTable *>(f) ? 1 : 0;
        out.append(QStringLiteral("\"%1\" align %2 li %3 ri %4 fi %5 table %6 list %7 level %8")
                       .arg(b.text())
                       .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                       .arg(bf.leftMargin())
                       .arg(bf.rightMargin())
                       .arg(bf.textIndent())
                       .arg(depth)
                       .arg(b.textList() ? int(b.textList()->format().style()) : 0)
                       .arg(b.textList() ? b.textList()->format().intProperty(ListLevel) : -1));
    }
    return out;
}

// Each table's rows and columns and each cell's place and spans, in document order, and
// each cell's width in the same order; the cells that only fill a row are left out.
void tableShapes(QTextFrame *frame, QStringList *shapes, QList<int> *widths)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child)) {
            shapes->append(QStringLiteral("table %1x%2").arg(t->rows()).arg(t->columns()));
            for (int r = 0; r < t->rows(); ++r) {
                for (int c = 0; c < t->columns(); ++c) {
                    const QTextTableCell cell = t->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c || c >= rowCellsEnd(t, r))
                        continue;
                    shapes->append(QStringLiteral("cell %1,%2 spans %3x%4")
                                       .arg(r)
                                       .arg(c)
                                       .arg(cell.rowSpan())
                                       .arg(cell.columnSpan()));
                    widths->append(cell.format().intProperty(CellWidthTwips));
                }
            }
        }
        tableShapes(child, shapes, widths);
    }
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

class tst_WPRtfHostile : public QObject
{
    Q_OBJECT
private slots:
    void doesNotCrash_data();
    void doesNotCrash();
    void limits();
};

void tst_WPRtfHostile::doesNotCrash_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(QN_TEST_DATA_DIR "/hostile"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 20);
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_WPRtfHostile::doesNotCrash()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    const size_t before = heapInUse();
    size_t peak = before;
    {
        WPDocument doc;
        WPRtfReader reader;
        reader.read(data, &doc); // the result does not matter, only that it returns
        peak = qMax(peak, heapInUse());
        const QString fault = tableGridFault(doc.textDocument()->rootFrame());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        WPRtfWriter writer(&doc);
        const QByteArray written = writer.toRtf();
        QVERIFY(written.startsWith("{\\rtf1"));
        WPDocument again;
        QVERIFY(reader.read(written, &again));
        // Files the round-trip fuzzer found keep their text, paragraph formats and table
        // shapes through our own output.
        if (QFileInfo(path).fileName().startsWith(QLatin1String("roundtrip-"))) {
            // (Each paragraph with its text; the cells that only fill a row are none of the
            // document's, and how many there are depends on the order the grid was built in.)
            QCOMPARE(paragraphFormats(again.textDocument()), paragraphFormats(doc.textDocument()));
            QStringList shapes, shapesAgain;
            QList<int> widths, widthsAgain;
            tableShapes(doc.textDocument()->rootFrame(), &shapes, &widths);
            tableShapes(again.textDocument()->rootFrame(), &shapesAgain, &widthsAgain);
            QCOMPARE(shapesAgain, shapes);
            // A cell the file gave no width has the grid's in our copy; edges at the widest
            // width we read move in by a twip for each edge after them.
            for (qsizetype i = 0; i < widths.size(); ++i)
                if (widths[i] <= 0 || (widths[i] > RtfWidestTwips - 1024 && qAbs(widthsAgain[i] - widths[i]) < 1024))
                    widthsAgain[i] = widths[i];
            QCOMPARE(widthsAgain, widths);
            QCOMPARE(WPRtfWriter(&again).toRtf(), written);
        }
        // Pictures are shown cropped; absurd crops neither fail nor blow up the image.
        for (const WPPicture &pic : doc.pictures()) {
            const QImage whole = QImage::fromData(pic.data);
            if (whole.isNull())
                continue;
            const QImage shown = pic.decode();
            QVERIFY(shown.width() <= 3 * whole.width() && shown.height() <= 3 * whole.height());
        }
    }
    // The loaded document stays within a small multiple of the input.
    const size_t grown = peak > before ? peak - before : 0;
    QVERIFY2(grown < size_t(data.size()) * 40 + 24 * 1024 * 1024,
        qPrintable(QStringLiteral("grew by %1 bytes for %2 input bytes").arg(grown).arg(data.size())));
}

void tst_WPRtfHostile::limits()
{
    // Groups past the depth limit share the deepest state; tables past the nesting
    // limit flow into the deepest table; rows past the cell budget join the last row.
    WPRtfReader reader;
    reader.limits.maxGroupDepth = 8;
    reader.limits.maxTableDepth = 2;
    WPDocument doc;
    QVERIFY(reader.read(QByteArray("{\\rtf1 {{{{{{{{{{{{\\b deep}}}}}}}}}}}} after}"), &doc));
    QCOMPARE(doc.textDocument()->toPlainText(), QStringLiteral("deep after"));

    QByteArray nested("{\\rtf1");
    for (int i = 1; i <= 5; ++i)
        nested += "\\pard\\intbl\\itap" + QByteArray::number(i) + " x" + QByteArray::number(i);
    nested += "\\nestcell\\nestrow\\cell\\row}";
    QVERIFY(reader.read(nested, &doc));
    int tables = 0;
    for (QTextFrame *f : doc.textDocument()->rootFrame()->childFrames())
        tables += 1 + int(f->childFrames().size());
    QCOMPARE(tables, 2);
    QVERIFY(doc.textDocument()->toPlainText().contains(QStringLiteral("x5")));

    // A table well within the cell budget keeps every column a late row brings, however
    // many rows were made ahead for it.
    QByteArray tall("{\\rtf1");
    for (int r = 0; r < 100; ++r)
        tall += "\\trowd\\cellx200\\pard\\intbl y\\cell\\row";
    tall += "\\trowd";
    for (int c = 0; c < 40; ++c)
        tall += "\\cellx" + QByteArray::number(200 + c * 100);
    for (int c = 0; c < 40; ++c)
        tall += "\\pard\\intbl z" + QByteArray::number(c) + "\\cell";
    tall += "\\row}";
    WPRtfReader plain;
    QVERIFY(plain.read(tall, &doc));
    auto *table = qobject_cast<QTextTable *>(doc.textDocument()->rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->rows(), 101);
    QCOMPARE(table->columns(), 40);
    QCOMPARE(table->cellAt(100, 39).firstCursorPosition().block().text(), QStringLiteral("z39"));
}

QTEST_MAIN(tst_WPRtfHostile)
#include "tst_WPRtfHostile.moc"
