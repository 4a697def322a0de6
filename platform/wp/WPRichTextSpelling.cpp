/*
 * Keeps the one spell checker the program has installed and draws its misspellings over the text.
 * StartSpellCheck turns marking as you type on or off and hands the request on to the checker.
 * While marking is on, paintMisspellMarks walks the paragraphs that reach into the painted area,
 * asks the checker for their bad words, and passes one stretch per text line to drawMark. Without
 * a checker nothing is marked.
 */
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

TWPSpellInterface *&installedSpell()
{
    static TWPSpellInterface *spell = nullptr;
    return spell;
}

const QColor MarkColor(0xe0, 0x10, 0x10);

// One period of the traditional wave, drawn once and tiled under each word.
const QPixmap &wavePixmap()
{
    // Built on first use and not at load time, because a QPixmap needs a running QGuiApplication.
    static const QPixmap pixmap = [] {
        QPixmap p(4, 3);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setPen(MarkColor);
        painter.drawPoint(0, 2);
        painter.drawPoint(1, 1);
        painter.drawPoint(2, 0);
        painter.drawPoint(3, 1);
        return p;
    }();
    return pixmap;
}

// The traditional mark is a red wave under the word, the other a dotted red line.
void drawMark(QPainter *painter, qreal x0, qreal x1, qreal y, bool wave)
{
    if (x1 <= x0)
        return;
    if (wave) {
        // In screen pixels, whatever the zoom.
        const QTransform t = painter->worldTransform();
        // Both ends are mapped before the transform is reset, so the zoom changes the place and
        // length of the wave but not its height.
        const QPointF a = t.map(QPointF(x0, y));
        const QPointF b = t.map(QPointF(x1, y));
        const QPixmap &tile = wavePixmap();
        painter->save();
        painter->resetTransform();
        painter->drawTiledPixmap(
            QRectF(std::round(a.x()), std::round(a.y()) - 1, std::round(b.x() - a.x()), tile.height()), tile);
        painter->restore();
        return;
    }
    QPen pen(MarkColor, 0);
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->drawLine(QPointF(x0, y), QPointF(x1, y));
}

} // namespace

TWPSpellInterface *TWPSpellInterface::Installed()
{
    return installedSpell();
}

// Stores the bare pointer without taking ownership, so the checker has to outlive its use here;
// null takes it out again.
void TWPSpellInterface::Install(TWPSpellInterface *spell)
{
    installedSpell() = spell;
}

void TWPCustomRtfEdit::StartSpellCheck(TWPStartSpellCheckMode mode)
{
    TWPSpellInterface *spell = TWPSpellInterface::Installed();
    if (mode == wpStartSpellAsYouGo || mode == wpStopSpellAsYouGo) {
        // Asking to start with no checker installed leaves marking off.
        const bool on = mode == wpStartSpellAsYouGo && spell;
        if (m_spellAsYouGo != on) {
            m_spellAsYouGo = on;
            viewport()->update();
        }
    }
    if (spell)
        spell->StartSpellCheck(this, mode);
}

void TWPCustomRtfEdit::paintMisspellMarks(QPainter *painter, const QRectF &area)
{
    TWPSpellInterface *spell = TWPSpellInterface::Installed();
    QTextDocument *doc = document();
    if (!m_spellAsYouGo || !spell || !doc || (m_viewOptions & wpDisableMisspellMarkers) || area.isEmpty())
        return;
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    const bool wave = m_viewOptions & wpTraditionalMisspellMarkers;
    // The first paragraph on screen, and any before it whose lines reach down into the area.
    const int hit = dl->hitTest(area.topLeft(), Qt::FuzzyHit);
    // A miss gives -1, which is raised to 0 so that the walk starts at the first paragraph.
    QTextBlock block = doc->findBlock(std::max(hit, 0));
    while (block.previous().isValid()) {
        const QTextBlock prev = block.previous();
        if (dl->blockBoundingRect(prev).bottom() < area.top())
            break;
        block = prev;
    }
    painter->save();
    for (; block.isValid(); block = block.next()) {
        const QRectF br = dl->blockBoundingRect(block);
        if (br.top() > area.bottom()) {
            // The cells of a table row side by side start above the ones below them.
            if (QTextCursor(block).currentTable())
                continue;
            break;
        }
        const QTextLayout *layout = block.layout();
        if (!block.isVisible() || !layout || layout->lineCount() == 0 || br.bottom() < area.top())
            continue;
        const QList<TWPMisspelling> marks = spell->Misspellings(this, block);
        for (const TWPMisspelling &m : marks) {
            // A hidden word is not shown, nor is its mark.
            if (m_model->displayFormats()->isHiddenAt(block.position() + m.Start))
                continue;
            // Start counts from the paragraph's first character and end is one past the word. A
            // word at 8 with length 6 ends at 14; if a line breaks at 10, it gets one mark for 8
            // to 10 and another for 10 to 14.
            const int end = m.Start + m.Length;
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int lineStart = line.textStart();
                const int lineEnd = lineStart + line.textLength();
                if (end <= lineStart || m.Start >= lineEnd)
                    continue;
                const qreal x0 = line.cursorToX(std::max(m.Start, lineStart));
                const qreal x1 = line.cursorToX(std::min(end, lineEnd));
                // Half the descent below the baseline, and at least 1.5: a descent of 4 gives 2,
                // one of 2 gives 1.5.
                const qreal y = br.top() + line.y() + line.ascent() + std::max<qreal>(1.5, line.descent() / 2);
                // In right-to-left text x0 can exceed x1, and drawMark drops a span that runs
                // backwards.
                drawMark(painter, br.left() + std::min(x0, x1), br.left() + std::max(x0, x1), y, wave);
            }
        }
    }
    painter->restore();
}
