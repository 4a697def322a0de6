// libFuzzer target for the RTF writer: read the input, write it as RTF, read that again.
// Our own output must read back with the text and the formats the first reading had:
// every paragraph's text, alignment, indents, list and table depth, every character's
// weight, slant, underline, strike-out, size, raise and colour, and every table's rows
// and columns with each cell's place and spans. A difference is a finding; the program
// stops with a description of the first one.
#include "FuzzApplication.h"
#include "WPDocument.h"
#include "WPParagraphView.h"
#include "WPRtf.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace wp;

int tableDepth(const QTextBlock &b)
{
    int depth = 0;
    for (QTextFrame *f = b.document()->frameAt(b.position()); f; f = f->parentFrame())
        if (qobject_cast<QTextTable *>(f))
            ++depth;
    return depth;
}

QString paragraphOf(const QTextBlock &b)
{
    // Only the text counts of the paragraph that holds a table's start.
    if (holdsTableStart(b))
        return QStringLiteral("holds a table's start");
    const QTextBlockFormat bf = b.blockFormat();
    QString out = QStringLiteral("align %1 li %2 ri %3 fi %4 table %5")
                      .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                      .arg(pixelsToTwips(bf.leftMargin()))
                      .arg(pixelsToTwips(bf.rightMargin()))
                      .arg(pixelsToTwips(bf.textIndent()))
                      .arg(tableDepth(b));
    if (const QTextList *list = b.textList())
        out += QStringLiteral(" list style %1 level %2")
                   .arg(int(list->format().style()))
                   .arg(list->format().intProperty(ListLevel));
    return out;
}

QString characterOf(const QTextCharFormat &cf)
{
    return QStringLiteral("b%1 i%2 u%3 s%4 size %5 va %6 up %7 colour %8")
        .arg(cf.fontWeight() >= QFont::DemiBold)
        .arg(cf.fontItalic())
        .arg(cf.fontUnderline() ||
             (cf.hasProperty(QTextFormat::TextUnderlineStyle) && cf.underlineStyle() != QTextCharFormat::NoUnderline))
        .arg(cf.fontStrikeOut())
        .arg(qRound(cf.fontPointSize() * 2))
        .arg(int(cf.verticalAlignment()))
        .arg(cf.intProperty(CharBaselineOffset))
        .arg(cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush
                 ? cf.foreground().color().name()
                 : QStringLiteral("auto"));
}

QString textOf(const QList<QTextBlock> &blocks)
{
    QStringList out;
    for (const QTextBlock &b : blocks)
        out.append(b.text());
    return out.join(QLatin1Char('\n'));
}

// Each table's rows and columns, and each cell's place and spans, in document order; the
// cells that only fill a row shorter than its table are left out, as writers leave them,
// and so are the columns only such cells take.
void tableShapes(QTextFrame *frame, QStringList *out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child)) {
            QStringList cells;
            int columns = 0;
            for (int r = 0; r < t->rows(); ++r) {
                const int end = rowCellsEnd(t, r);
                columns = qMax(columns, end);
                for (int c = 0; c < end; ++c) {
                    const QTextTableCell cell = t->cellAt(r, c);
                    if (cell.row() == r && cell.column() == c)
                        cells.append(QStringLiteral("cell %1,%2 spans %3x%4")
                                         .arg(r)
                                         .arg(c)
                                         .arg(cell.rowSpan())
                                         .arg(cell.columnSpan()));
                }
            }
            out->append(QStringLiteral("table %1x%2").arg(t->rows()).arg(columns));
            out->append(cells);
        }
        tableShapes(child, out);
    }
}

// The first difference between two readings, or an empty string.
QString difference(const QTextDocument *first, const QTextDocument *second)
{
    const QList<QTextBlock> pa = paragraphsWithoutFillers(first), pb = paragraphsWithoutFillers(second);
    const QString ta = textOf(pa), tb = textOf(pb);
    if (ta != tb) {
        qsizetype at = 0;
        while (at < ta.size() && at < tb.size() && ta[at] == tb[at])
            ++at;
        const qsizetype from = qMax<qsizetype>(0, at - 20);
        const auto shown = [from](const QString &t) {
            return t.mid(from, 60).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        };
        return QStringLiteral("text at %1: \"%2\" became \"%3\"").arg(at).arg(shown(ta), shown(tb));
    }
    for (int n = 0; n < pa.size() && n < pb.size(); ++n) {
        const QTextBlock &a = pa[n], &b = pb[n];
        if (a.text() != b.text())
            return QStringLiteral("paragraph %1: \"%2\" became \"%3\"").arg(n).arg(a.text(), b.text());
        if (paragraphOf(a) != paragraphOf(b))
            return QStringLiteral("paragraph %1 \"%2\": %3 became %4")
                .arg(n)
                .arg(a.text(), paragraphOf(a), paragraphOf(b));
        for (int i = 0; i < a.text().size(); ++i) {
            const QChar c = a.text().at(i);
            if (c == QChar::ObjectReplacementCharacter)
                continue; // pictures and kept groups take their own formats
            QTextCursor ca(a), cb(b);
            ca.setPosition(a.position() + i + 1);
            cb.setPosition(b.position() + i + 1);
            const QString fa = characterOf(ca.charFormat()), fb = characterOf(cb.charFormat());
            if (fa != fb)
                return QStringLiteral("paragraph %1 \"%2\" character %3: %4 became %5")
                    .arg(n)
                    .arg(a.text())
                    .arg(i)
                    .arg(fa, fb);
        }
    }
    if (pa.size() != pb.size())
        return QStringLiteral("the paragraph count changed");
    QStringList shapesA, shapesB;
    tableShapes(first->rootFrame(), &shapesA);
    tableShapes(second->rootFrame(), &shapesB);
    for (qsizetype i = 0; i < shapesA.size() || i < shapesB.size(); ++i)
        if (shapesA.value(i) != shapesB.value(i))
            return QStringLiteral("table shape %1: %2 became %3").arg(i).arg(shapesA.value(i), shapesB.value(i));
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    WPDocument doc;
    WPRtfReader reader;
    if (!reader.read(input, &doc))
        return 0;
    const QByteArray written = WPRtfWriter(&doc).toRtf();
    WPDocument again;
    if (!reader.read(written, &again))
        std::abort(); // our own output must always be RTF
    const QString diff = difference(doc.textDocument(), again.textDocument());
    if (!diff.isEmpty()) {
        std::fprintf(stderr, "RTF round trip: %s\n--- written:\n%s\n", qPrintable(diff.left(2000)),
            written.left(8000).constData());
        std::abort();
    }
    return 0;
}
