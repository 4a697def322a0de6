#include "WPRichText.h"

#include "FileErrors.h"
#include "SlotGuard.h"
#include "WPBodyItem.h"
#include "WPDocumentIO.h"
#include "WPFormats.h"
#include "WPMouseEditing.h"
#include "WPPageItem.h"
#include "WPPlacedPictures.h"
#include "WPRichTextAccessible.h"
#include "WPTableGridlines.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor DeskColor(0x8c, 0x8c, 0x8c);
constexpr qreal ViewMargin = 12;   // free desk around the sheets, in screen pixels
constexpr qreal NormalPadding = 4; // free paper around the text in the normal view, in layout pixels

QList<TWPCustomRtfEdit *> &liveEditors()
{
    static QList<TWPCustomRtfEdit *> list;
    return list;
}

QPointer<TWPCustomRtfEdit> &lastFocused()
{
    static QPointer<TWPCustomRtfEdit> editor;
    return editor;
}

} // namespace

TWPCustomRtfEdit::TWPCustomRtfEdit(QWidget *parent) : QGraphicsView(parent)
{
    m_availableDialogs = TWPCustomRtfEditDialogs(0xffffffffu);
    // The view is set up before it gets its scene, so that it works out its scroll range once.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setRenderHint(QPainter::TextAntialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // drawBackground fills every exposed pixel: the viewport needs no fill of its own first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_scene = new QGraphicsScene(this);
    // A handful of items (the body and the sheets): a search index costs more than it saves.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Until the scene rect is handed over (relayoutScene), the view has a point to show.
    m_scene->setSceneRect(QRectF(0, 0, 1, 1));
    setScene(m_scene);
    m_model = new TWPPageModel(this);
    m_mouseEditing = new TWPMouseEditing(this);
    m_body = new TWPBodyItem(this);
    m_scene->addItem(m_body);
    m_scene->setFocusItem(m_body);
    connect(m_model, &TWPPageModel::layoutChanged, this, qn::guarded(this, &TWPCustomRtfEdit::relayoutScene));
    // Undo and redo of a page setup bring the text's margins back: the document follows.
    connect(m_model, &TWPPageModel::headerChanged, this, qn::guarded([this] {
        const TWPPageHeader h = m_model->header();
        wp::WPPageSetup &ps = m_data->pageSetup();
        ps.marginLeft = h.LeftMargin;
        ps.marginRight = h.RightMargin;
        ps.marginTop = h.TopMargin;
        ps.marginBottom = h.BottomMargin;
    }));
    m_data = new wp::WPDocument(this);
    // Placed pictures are drawn with the body; their room is asked for only once the layout
    // of a load is through.
    m_placed = new TWPPlacedPictures(m_data, m_model, this);
    m_placed->setReady([this] { return !m_loading && LayoutComplete(); });
    m_model->setPageObjects(m_placed);
    m_model->setFieldSource([this](const QTextDocument *text) {
        QList<TWPPageFieldRange> list;
        for (const wp::WPField &f : m_data->fields()) {
            if (f.result.document() != text)
                continue;
            QString code;
            switch (f.type) {
            case wp::FieldType::wpoPageNumber: code = QStringLiteral("PAGE"); break;
            case wp::FieldType::wpoNextPage: code = QStringLiteral("NEXTPAGE"); break;
            case wp::FieldType::wpoPriorPage: code = QStringLiteral("PRIORPAGE"); break;
            case wp::FieldType::wpoNumPages: code = QStringLiteral("NUMPAGES"); break;
            case wp::FieldType::NamedText:
                if (f.name.compare(QLatin1String("SECTIONPAGES"), Qt::CaseInsensitive) != 0)
                    continue;
                code = QStringLiteral("SECTIONPAGES");
                break;
            default: continue;
            }
            list.append({f.result.selectionStart(), f.result.selectionEnd(), code});
        }
        return list;
    });
    // Hyperlink fields show in the link style, as anchors do.
    m_model->displayFormats()->setLinkSource([this](const QTextDocument *text) {
        QList<QPair<int, int>> list;
        for (const wp::WPField &f : m_data->fields())
            if (f.type == wp::FieldType::Hyperlink && f.result.document() == text)
                list.append({f.result.selectionStart(), f.result.selectionEnd()});
        return list;
    });
    // New display formats lay paragraphs out anew, which a load's layout has to start over for.
    connect(m_model->displayFormats(), &TWPDisplayFormats::changed, this, &TWPCustomRtfEdit::restartLazyLayout);
    m_model->setNumberingSource([this](int sectionId) {
        TWPPageNumbering numbering;
        if (const wp::WPSection *section = m_data->section(sectionId)) {
            numbering.StartAt = section->pageNumberStart;
            numbering.Format = section->pageNumberFormat;
        }
        return numbering;
    });
    // A new control's page: A4 with margins of an inch. The page model knows the view's
    // wrap width before it gets the text, so that the empty text is laid out once.
    SetHeader(TWPPageHeader());
    updateWrapWidth();
    // The text rests (a null page size) until the page model gives it its margins and size.
    m_data->textDocument()->setPageSize(QSizeF(0, 0));
    attachDocument(m_data->textDocument());
    m_accessibleNotifier = new TWPAccessibleNotifier(this, m_body);
    liveEditors().append(this);
    m_sceneRectHandedOver = true;
}

TWPCustomRtfEdit::~TWPCustomRtfEdit()
{
    liveEditors().removeAll(this);
    delete m_accessibleNotifier;
    m_accessibleNotifier = nullptr;
    // The items refer to this control; they go before it.
    disconnect(m_model, nullptr, this, nullptr);
    m_model->setPageObjects(nullptr);
    m_scene->clear();
    m_pages.clear();
    m_body = nullptr;
    delete m_mouseEditing;
}

TWPCustomRtfEdit *TWPCustomRtfEdit::GlobalCurrentEditor()
{
    if (lastFocused())
        return lastFocused();
    return liveEditors().isEmpty() ? nullptr : liveEditors().first();
}

QTextDocument *TWPCustomRtfEdit::document() const
{
    return m_doc;
}

void TWPCustomRtfEdit::attachDocument(QTextDocument *doc)
{
    m_doc = doc;
    m_body->setDocument(doc);
    // The page model lays the text out and tells of it; the scene follows once, below.
    m_relayouting = true;
    applyDisplaySettings();
    m_model->setDocument(doc);
    m_model->setHeader(Header());
    m_relayouting = false;
    // A change of the text while a load's layout runs on ends the document layout's run: it
    // passes over the paragraphs still waiting without laying them out. The run starts again.
    connect(doc, &QTextDocument::contentsChanged, this, qn::guarded(this, &TWPCustomRtfEdit::restartLazyLayout));
    connect(doc, &QTextDocument::contentsChanged, this, qn::guarded(this, &TWPCustomRtfEdit::Change));
    connect(doc, &QTextDocument::contentsChange, this, qn::guarded(this, &TWPCustomRtfEdit::checkUnbreakableWords));
    connect(doc, &QTextDocument::modificationChanged, this, qn::guarded(this, &TWPCustomRtfEdit::ModificationChanged));
    // Rows keep their minimum heights on screen as their cells change: with undo, in the step
    // of the change (an undo brings the padding back with the text); without, at once.
    connect(doc, &QTextDocument::undoCommandAdded, this, qn::guarded(this, &TWPCustomRtfEdit::keepRowHeights));
    connect(doc, &QTextDocument::contentsChanged, this, qn::guarded([this] {
        if (m_doc && !m_doc->isUndoRedoEnabled())
            keepRowHeights();
    }));
    // The body item repaints what changes in its own coordinates; the sheets follow here.
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, this, qn::guarded([this](const QRectF &r) {
        if (!m_multi || m_pages.isEmpty())
            return;
        const int first = shownPageAt(r.top());
        const int last = shownPageAt(std::min(r.bottom(), 1e12));
        for (int p = first; p <= last; ++p)
            m_pages[p]->update();
    }));
    m_breakAnywhere = false;
    checkUnbreakableWords(-1, 0, 0);
    applyTextOptions();
    relayoutScene();
}

QTextCursor TWPCustomRtfEdit::textCursor() const
{
    return m_body->textCursor();
}

void TWPCustomRtfEdit::setTextCursor(const QTextCursor &cursor)
{
    m_body->setTextCursor(cursor);
    ensureCursorVisible();
    if (m_multi) {
        restartCaret();
        viewport()->update();
    }
}

static int lastLaidOutBlock(QTextDocument *doc);

void TWPCustomRtfEdit::suspendLayout()
{
    m_accessibleNotifier->beginReset();
    m_loading = true;
    m_lazyLayout = false;
    m_lazyLayoutTimer.stop();
    // Without a page size the text's layout rests; the page model lets go of the text until
    // it is complete.
    m_model->setDocument(nullptr);
    m_doc->setPageSize(QSizeF(0, 0));
}

void TWPCustomRtfEdit::resumeLayout()
{
    // The page model sets margins and page size: the text is laid out once, the first part
    // at once and the rest from the event loop (or as soon as anything asks for the pages).
    // How lines break is settled before, while the layout still rests.
    checkUnbreakableWords(-1, 0, 0);
    applyDisplaySettings();
    m_model->setDocument(m_doc);
    m_model->setHeader(Header());
    m_loading = false;
    m_lazyLayout = true;
    m_freshLayout = true;
    QTimer::singleShot(0, this, qn::guarded([this] { m_freshLayout = false; }));
    // The first lines, so that the first page can be shown.
    m_doc->documentLayout()->blockBoundingRect(m_doc->begin());
    relayoutScene();
    checkLazyLayout();
    if (m_lazyLayout)
        m_lazyLayoutTimer.start(0, this);
    m_accessibleNotifier->endReset();
}

void TWPCustomRtfEdit::restartLazyLayout()
{
    // Not while the page model sets new margins (the layout rests meanwhile without a page size).
    if (!m_lazyLayout || m_loading || LayoutComplete() || m_doc->pageSize().isNull())
        return;
    const QSizeF size = m_doc->pageSize();
    const bool relayouting = m_relayouting;
    m_relayouting = true;
    m_doc->setPageSize(QSizeF(0, 0));
    m_doc->setPageSize(size);
    m_relayouting = relayouting;
    relayoutScene();
    if (!m_lazyLayoutTimer.isActive())
        m_lazyLayoutTimer.start(0, this);
}

bool TWPCustomRtfEdit::LayoutComplete() const
{
    if (!m_lazyLayout)
        return true;
    // Paragraphs of hidden text get no lines.
    const QTextBlock last = TWPPageModel::lastShownBlock(m_doc);
    return !last.isValid() || (last.layout() && last.layout()->lineCount() > 0);
}

void TWPCustomRtfEdit::checkLazyLayout()
{
    if (!m_lazyLayout)
        return;
    // Laid out on in pieces of about 20 ms whenever the event loop is idle, so that the
    // window answers in between.
    if (!m_loading && m_lazyLayoutTimer.isActive()) {
        QElapsedTimer clock;
        clock.start();
        const int last = m_doc->blockCount() - 1;
        int next = 0;
        while (clock.elapsed() < 20 && !LayoutComplete()) {
            next = std::min(last, std::max(next, lastLaidOutBlock(m_doc)) + 100);
            m_doc->documentLayout()->blockBoundingRect(m_doc->findBlockByNumber(next));
        }
    }
    const bool complete = LayoutComplete();
    if (complete) {
        m_lazyLayout = false;
        m_lazyLayoutTimer.stop();
        showLoadedRowHeights();
        // The placed pictures' room can be worked out now that the whole text is laid out.
        m_placed->realign();
    }
    relayoutScene();
    if (complete)
        viewport()->update();
}

// The last block that has lines while a load's layout runs on (the layout runs from the
// top); -1 before the first.
static int lastLaidOutBlock(QTextDocument *doc)
{
    int low = 0, high = doc->blockCount() - 1, found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const QTextBlock b = doc->findBlockByNumber(mid);
        if (b.layout() && b.layout()->lineCount() > 0) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

// The laid-out height of the text while a load's layout runs on.
static qreal laidOutHeight(QTextDocument *doc)
{
    const int found = lastLaidOutBlock(doc);
    if (found < 0)
        return 0;
    return doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(found)).bottom();
}

bool TWPCustomRtfEdit::Modified() const
{
    return m_doc && m_doc->isModified();
}

void TWPCustomRtfEdit::SetModified(bool value)
{
    if (m_doc)
        m_doc->setModified(value);
}

void TWPCustomRtfEdit::SetReadOnly(bool value)
{
    m_readOnly = value;
    m_body->setTextInteractionFlags(
        value ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::TextEditorInteraction);
    m_body->setGhost(m_body->isGhost());
}

void TWPCustomRtfEdit::SetWordWrap(bool value)
{
    if (m_wordWrap == value)
        return;
    m_wordWrap = value;
    relayoutScene();
}

void TWPCustomRtfEdit::SetPaperColor(const QColor &color)
{
    m_model->setPaperColor(color);
    m_scene->update();
    viewport()->update();
}

int TWPCustomRtfEdit::CPPosition() const
{
    return textCursor().position();
}

QRect TWPCustomRtfEdit::cursorRect() const
{
    return mapFromScene(documentToScene(cursorRectInDocument())).boundingRect();
}

QRect TWPCustomRtfEdit::documentRectToViewport(const QRectF &rect) const
{
    const QRectF scene = documentToScene(rect);
    return scene.isNull() ? QRect() : mapFromScene(scene).boundingRect();
}

int TWPCustomRtfEdit::positionAtViewportPoint(const QPoint &point) const
{
    if (!m_doc)
        return -1;
    const QPointF scenePos = mapToScene(point);
    if (m_multi && sheetNear(scenePos) < 0)
        return -1;
    return m_doc->documentLayout()->hitTest(sceneToDocument(scenePos), Qt::ExactHit);
}

void TWPCustomRtfEdit::SetLastFileName(const QString &name)
{
    m_lastFileName = name;
    // The control's accessible name follows the file's.
    m_accessibleNotifier->fileNameChanged();
}

void TWPCustomRtfEdit::SetCPPosition(int position)
{
    QTextCursor c(m_doc);
    c.setPosition(std::clamp(position, 0, std::max(0, m_doc->characterCount() - 1)));
    setTextCursor(c);
}

void TWPCustomRtfEdit::SetViewOptions(TWPViewOptions options)
{
    m_viewOptions = options;
    applyDisplaySettings();
    applyTextOptions();
    m_scene->update();
}

void TWPCustomRtfEdit::applyTextOptions()
{
    if (!m_doc)
        return;
    QTextOption opt = m_doc->defaultTextOption();
    QTextOption::Flags flags = opt.flags();
    flags.setFlag(QTextOption::ShowTabsAndSpaces, m_viewOptions & (wpShowSPC | wpShowTAB | wpShowHardSPC));
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, m_viewOptions & (wpShowCR | wpShowNL));
    const QTextOption::WrapMode wrap =
        m_breakAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (flags != opt.flags() || wrap != opt.wrapMode()) {
        opt.setFlags(flags);
        opt.setWrapMode(wrap);
        m_doc->setDefaultTextOption(opt);
    }
}

namespace {

// More characters than any line holds, without a place to break between them. Lines break at
// word boundaries, and a word wider than the line where it must; the text layout finds that
// out anew for every line of such a word by measuring the rest of the word, so that a word of
// n characters costs n squared (300,000 characters: about ten seconds). A text with a word this
// long breaks its lines anywhere instead, which costs n (and looks the same for that word).
constexpr int UnbreakableWordLength = 10000;

bool hasUnbreakableWord(const QTextBlock &first, const QTextBlock &last)
{
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.size() > UnbreakableWordLength) {
            QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
            int previous = 0;
            for (int at = lines.toNextBoundary(); at >= 0; at = lines.toNextBoundary()) {
                if (at - previous > UnbreakableWordLength)
                    return true;
                previous = at;
            }
        }
        if (block == last)
            break;
    }
    return false;
}

} // namespace

void TWPCustomRtfEdit::checkUnbreakableWords(int position, int removed, int added)
{
    // A load is checked as a whole when it is complete (position -1).
    if (!m_doc || (m_loading && position >= 0))
        return;
    bool breakAnywhere = m_breakAnywhere;
    if (position < 0 || (m_breakAnywhere && removed > 0)) {
        // The whole text: after a load, or when such a word may have gone.
        breakAnywhere = hasUnbreakableWord(m_doc->begin(), m_doc->lastBlock());
    } else if (!m_breakAnywhere && added > UnbreakableWordLength / 2) {
        // Only a long insertion can make such a word (a short one joins a long word at most by
        // as much as it adds, checked once the word has grown past a long insertion's size).
        breakAnywhere = hasUnbreakableWord(m_doc->findBlock(position), m_doc->findBlock(position + added));
    } else if (!m_breakAnywhere && added > 0) {
        const QTextBlock block = m_doc->findBlock(position);
        breakAnywhere = block.length() > UnbreakableWordLength && hasUnbreakableWord(block, block);
    }
    if (breakAnywhere == m_breakAnywhere)
        return;
    m_breakAnywhere = breakAnywhere;
    applyTextOptions();
}

void TWPCustomRtfEdit::SetLayoutMode(TWPLayoutMode mode)
{
    m_layoutMode = mode;
    relayoutScene();
}

void TWPCustomRtfEdit::SetAutoZoom(TWPAutoZoom zoom)
{
    m_autoZoom = zoom;
    relayoutScene();
}

void TWPCustomRtfEdit::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    relayoutScene();
}

void TWPCustomRtfEdit::SetZooming(int percent)
{
    m_zoom = std::clamp(percent, 1, 1000);
    relayoutScene();
}

void TWPCustomRtfEdit::SetZoomMode(int mode)
{
    const int page = CurrentPage();
    switch (mode) {
    case WPZoom::Normal:
    case WPZoom::NormalManualPageBreaks:
        m_layoutMode = mode == WPZoom::Normal ? TWPLayoutMode::wplayNormal : TWPLayoutMode::wplayShowManualPageBreaks;
        m_columns = 1;
        m_zoom = 100;
        m_autoZoom = TWPAutoZoom::wpAutoZoomOff;
        m_wordWrap = true;
        break;
    case WPZoom::PageLayout:
        m_layoutMode = TWPLayoutMode::wplayPageGap;
        m_columns = 1;
        m_zoom = 100;
        m_autoZoom = TWPAutoZoom::wpAutoZoomOff;
        m_wordWrap = false;
        break;
    case WPZoom::PageWidth:
    case WPZoom::FullPage:
        m_layoutMode = TWPLayoutMode::wplayPageGap;
        m_columns = 1;
        m_autoZoom = mode == WPZoom::PageWidth ? TWPAutoZoom::wpAutoZoomWidth : TWPAutoZoom::wpAutoZoomFullPage;
        m_wordWrap = false;
        break;
    case WPZoom::DoublePage:
        m_layoutMode = TWPLayoutMode::wplayFullLayout;
        m_columns = 2;
        m_autoZoom = TWPAutoZoom::wpAutoZoomFullPage;
        m_wordWrap = false;
        break;
    case WPZoom::Thumbnails:
        m_layoutMode = TWPLayoutMode::wplayThumbnails;
        m_zoom = 10;
        m_autoZoom = TWPAutoZoom::wpAutoZoomAdjustColumnCount;
        m_wordWrap = false;
        break;
    default:
        if (mode > 0) {
            m_zoom = std::clamp(mode, 1, 1000);
            m_autoZoom = TWPAutoZoom::wpAutoZoomOff;
        }
        break;
    }
    relayoutScene();
    if (m_layoutMode != TWPLayoutMode::wplayNormal && m_layoutMode != TWPLayoutMode::wplayShowManualPageBreaks)
        ShowPage(page);
    else
        ensureCursorVisible();
}

void TWPCustomRtfEdit::ReformatAll(bool Initialize, bool Repaint)
{
    if (!m_doc)
        return;
    applyDisplaySettings();
    // Changes made to the document's page setup take effect here; Initialize also lays out
    // the headers and footers anew. Right after a load the text's one layout is under way
    // already: there is nothing to lay out a second time.
    m_model->setHeader(Header());
    if (Initialize)
        m_model->setHeadersFooters(m_model->headersFooters());
    if (m_freshLayout && !Initialize) {
        m_freshLayout = false;
    } else {
        m_freshLayout = false;
        m_doc->markContentsDirty(0, m_doc->characterCount());
        m_model->apply();
    }
    if (Repaint)
        viewport()->repaint();
    else
        viewport()->update();
}

void TWPCustomRtfEdit::Refresh(bool Full)
{
    if (Full) {
        applyDisplaySettings();
        m_model->setHeader(Header());
    }
    m_scene->update();
    viewport()->update();
}

bool TWPCustomRtfEdit::multiColumn() const
{
    return m_layoutMode == TWPLayoutMode::wplayThumbnails ||
           (m_layoutMode == TWPLayoutMode::wplayFullLayout && effectiveColumns() > 1);
}

int TWPCustomRtfEdit::effectiveColumns() const
{
    if (m_layoutMode == TWPLayoutMode::wplayThumbnails || m_autoZoom == TWPAutoZoom::wpAutoZoomAdjustColumnCount) {
        const qreal scale = m_zoom / 100.0 * logicalDpiX() / TWPPageModel::LayoutDpi;
        const qreal avail = (viewport()->width() - 2 * ViewMargin) / scale - m_model->pageGap();
        return std::max(1, int(avail / (m_model->paperWidth() + m_model->pageGap())));
    }
    return m_layoutMode == TWPLayoutMode::wplayFullLayout ? m_columns : 1;
}

void TWPCustomRtfEdit::updateWrapWidth()
{
    const bool paged =
        m_layoutMode != TWPLayoutMode::wplayNormal && m_layoutMode != TWPLayoutMode::wplayShowManualPageBreaks;
    m_model->setPaged(paged);
    if (!paged) {
        const qreal scale = m_zoom / 100.0 * logicalDpiX() / TWPPageModel::LayoutDpi;
        m_model->setWrapWidth(
            m_wordWrap ? std::max<qreal>(1, (viewport()->width() - 1) / scale - 2 * NormalPadding) : -1);
    }
}

void TWPCustomRtfEdit::relayoutScene()
{
    if (m_relayouting || m_loading || !m_doc || !m_body)
        return;
    m_relayouting = true;
    m_model->setHeader(Header()); // picks up changes made to the document's page setup
    updateWrapWidth();
    const bool paged = m_model->isPaged();
    const qreal gap = m_model->pageGap();
    const qreal pw = m_model->paperWidth();
    const qreal ph = m_model->paperHeight();
    const qreal dpiScale = logicalDpiX() / TWPPageModel::LayoutDpi;
    // While a load's layout runs on, the pages laid out so far (asking for the page count would
    // lay out the rest at once).
    const bool lazy = m_lazyLayout && !LayoutComplete();
    const int count = !paged ? 0
                      : lazy ? std::max(1, int(std::ceil(laidOutHeight(m_doc) / m_model->pagePitch())))
                             : m_model->pageCount();
    // No empty columns: a few small pages stand in the middle like one.
    const int columns = paged ? std::max(1, std::min(effectiveColumns(), count)) : 1;
    const bool multi = paged && multiColumn();

    // Zoom in force.
    qreal zoom = m_zoom / 100.0;
    if (paged && m_autoZoom != TWPAutoZoom::wpAutoZoomOff && m_autoZoom != TWPAutoZoom::wpAutoZoomAdjustColumnCount) {
        const qreal vw = std::max(10.0, viewport()->width() - 2 * ViewMargin) / dpiScale;
        const qreal vh = std::max(10.0, viewport()->height() - 2 * ViewMargin) / dpiScale;
        const qreal cols = multi ? effectiveColumns() : 1; // the zoom of a full row of pages
        const qreal byWidth = vw / (cols * pw + (cols + 1) * gap);
        zoom = m_autoZoom == TWPAutoZoom::wpAutoZoomWidth ? byWidth : std::min(byWidth, vh / (ph + 2 * gap));
    }
    zoom = std::clamp(zoom, 0.01, 10.0);
    const bool zoomChanged = !qFuzzyCompare(zoom, m_currentZoom);
    m_currentZoom = zoom;
    setTransform(QTransform::fromScale(zoom * dpiScale, zoom * dpiScale));

    // Sheets.
    while (m_pages.size() > count)
        delete m_pages.takeLast();
    while (m_pages.size() < count) {
        auto *item = new TWPPageItem(this, int(m_pages.size()));
        m_scene->addItem(item);
        m_pages.append(item);
    }
    QRectF sceneRect;
    if (multi) {
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            const int col = i % columns;
            m_pages[i]->setPos(gap + col * (pw + gap), gap + row * (ph + gap));
            m_pages[i]->setDrawBody(true);
        }
        const int rows = (count + columns - 1) / columns;
        sceneRect = QRectF(0, 0, columns * (pw + gap) + gap, rows * (ph + gap) + gap);
    } else if (paged) {
        for (int i = 0; i < count; ++i) {
            m_pages[i]->setPos(m_model->paperRect(i).topLeft());
            m_pages[i]->setDrawBody(false);
        }
        sceneRect = QRectF(-gap, 0, pw + 2 * gap, count * m_model->pagePitch() + gap);
    } else {
        // The space the page layout keeps above the first sheet is not shown.
        const QSizeF size =
            lazy ? QSizeF(m_doc->pageSize().width(), laidOutHeight(m_doc)) : m_doc->documentLayout()->documentSize();
        const qreal scale = zoom * dpiScale;
        const qreal top = gap - NormalPadding;
        sceneRect = QRectF(-NormalPadding, top, std::max(size.width() + 2 * NormalPadding, viewport()->width() / scale),
            std::max(size.height() - top + NormalPadding, viewport()->height() / scale));
    }
    if (multi != m_multi) {
        m_multi = multi;
        m_body->setGhost(multi);
        if (!multi && hasFocus())
            m_scene->setFocusItem(m_body);
        restartCaret();
    }
    const QColor background = paged ? DeskColor : m_model->paperColor();
    if (backgroundBrush() != QBrush(background))
        setBackgroundBrush(background);
    m_sceneRect = sceneRect;
    if (m_sceneRectHandedOver)
        m_scene->setSceneRect(sceneRect);
    m_relayouting = false;
    if (zoomChanged)
        emit ZoomChanged();
}

int TWPCustomRtfEdit::CurrentPage() const
{
    if (!m_model->isPaged())
        return 0;
    const QPointF center = mapToScene(viewport()->rect().center());
    if (multiColumn()) {
        int best = 0;
        qreal bestDist = 1e30;
        for (const TWPPageItem *item : m_pages) {
            const qreal d = QLineF(item->sceneBoundingRect().center(), center).length();
            if (d < bestDist) {
                bestDist = d;
                best = item->page();
            }
        }
        return best;
    }
    // Among the sheets shown: while a load's layout runs on, asking the model for its page
    // count would lay out the rest of the text at once.
    return shownPageAt(mapToScene(QPoint(viewport()->width() / 2, 0)).y() + m_model->pagePitch() / 3);
}

void TWPCustomRtfEdit::ShowPage(int page)
{
    if (!m_model->isPaged() || m_pages.isEmpty())
        return;
    // A page beyond the sheets laid out so far: the rest of the text first.
    if (page >= m_pages.size() && m_lazyLayout) {
        m_model->pageCount();
        checkLazyLayout();
    }
    page = std::clamp(page, 0, int(m_pages.size()) - 1);
    const QPointF top = m_pages[page]->pos() - QPointF(0, m_model->pageGap() / 2);
    const QPoint v = mapFromScene(top);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + v.y());
}

void TWPCustomRtfEdit::AssignPrintProperties(const TWPCustomRtfEdit *source)
{
    if (!source)
        return;
    SetHeader(source->Header());
    SetPaperColor(source->PaperColor());
    m_model->setHeadersFooters(source->m_model->headersFooters());
}

QRectF TWPCustomRtfEdit::cursorRectInDocument() const
{
    if (!m_doc)
        return QRectF();
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    if (!block.isValid() || !block.layout())
        return QRectF();
    const QRectF br = m_doc->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(c.positionInBlock());
    if (!line.isValid())
        return QRectF(br.left(), br.top(), 1, br.height());
    return QRectF(br.left() + line.cursorToX(c.positionInBlock()), br.top() + line.y(), 1, line.height());
}

void TWPCustomRtfEdit::ensureCursorVisible()
{
    const QRectF r = cursorRectInDocument();
    if (!r.isNull())
        ensureVisible(documentToScene(r), 16, 16);
}

void TWPCustomRtfEdit::moveByScreen(bool down, bool select)
{
    const QRectF caret = documentToScene(cursorRectInDocument());
    if (caret.isNull())
        return;
    const qreal step = mapToScene(QRect(0, 0, 1, viewport()->height())).boundingRect().height();
    const QPointF target = caret.center() + QPointF(0, down ? step : -step);
    QTextCursor c = textCursor();
    const int old = c.position();
    int pos = m_doc->documentLayout()->hitTest(sceneToDocument(target), Qt::FuzzyHit);
    const bool beyond = down ? target.y() > sceneRect().bottom() : target.y() < sceneRect().top();
    if (pos < 0 || pos == old || beyond)
        pos = down ? m_doc->characterCount() - 1 : 0;
    c.setPosition(pos, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_body->setTextCursor(c);
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (down ? 1 : -1) * viewport()->height());
}

int TWPCustomRtfEdit::sheetNear(const QPointF &scenePos) const
{
    int best = -1;
    qreal bestDistance = 0;
    for (int i = 0; i < m_pages.size(); ++i) {
        const QRectF r = m_pages[i]->mapRectToScene(QRectF(0, 0, m_model->paperWidth(), m_model->paperHeight()));
        const qreal dx = std::max({r.left() - scenePos.x(), 0.0, scenePos.x() - r.right()});
        const qreal dy = std::max({r.top() - scenePos.y(), 0.0, scenePos.y() - r.bottom()});
        const qreal d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (d == 0)
            break;
    }
    return best;
}

QPointF TWPCustomRtfEdit::sceneToDocument(const QPointF &scenePos) const
{
    if (!m_multi)
        return m_body->mapFromScene(scenePos);
    const int page = sheetNear(scenePos);
    if (page < 0)
        return QPointF();
    // A point beside the sheet counts as on its nearest edge.
    QPointF local = m_pages[page]->mapFromScene(scenePos);
    local.setX(std::clamp(local.x(), 0.0, m_model->paperWidth()));
    local.setY(std::clamp(local.y(), 0.0, m_model->paperHeight()));
    return local + m_model->paperRect(page).topLeft();
}

int TWPCustomRtfEdit::shownPageAt(qreal y) const
{
    return std::clamp(int(std::floor(y / m_model->pagePitch())), 0, std::max(0, int(m_pages.size()) - 1));
}

QRectF TWPCustomRtfEdit::documentToScene(const QRectF &docRect) const
{
    if (!m_multi || docRect.isNull())
        return m_body->mapRectToScene(docRect);
    const int page = std::max(0, int(std::floor(docRect.center().y() / m_model->pagePitch())));
    if (page >= m_pages.size())
        return QRectF();
    return m_pages[page]->mapRectToScene(docRect.translated(-m_model->paperRect(page).topLeft()));
}

// Passes a sheet's pointer event on to the body item in document coordinates.
bool TWPCustomRtfEdit::forwardSheetEvent(QEvent *event)
{
    // What every passed-on event carries over, its position mapped into the text.
    auto place = [this](auto &e, const auto *src) {
        e.setWidget(src->widget());
        e.setScenePos(src->scenePos());
        e.setScreenPos(src->screenPos());
        e.setPos(sceneToDocument(src->scenePos()));
        e.setModifiers(src->modifiers());
        e.setAccepted(src->isAccepted());
    };
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick: {
        auto *src = static_cast<QGraphicsSceneMouseEvent *>(event);
        QGraphicsSceneMouseEvent e(event->type());
        place(e, src);
        e.setLastScenePos(src->lastScenePos());
        e.setLastScreenPos(src->lastScreenPos());
        e.setLastPos(sceneToDocument(src->lastScenePos()));
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            e.setButtonDownScenePos(b, src->buttonDownScenePos(b));
            e.setButtonDownScreenPos(b, src->buttonDownScreenPos(b));
            e.setButtonDownPos(b, sceneToDocument(src->buttonDownScenePos(b)));
        }
        e.setButtons(src->buttons());
        e.setButton(src->button());
        e.setFlags(src->flags());
        m_body->deliver(&e);
        src->setAccepted(e.isAccepted());
        // Selecting by dragging scrolls along.
        if (event->type() == QEvent::GraphicsSceneMouseMove && (src->buttons() & Qt::LeftButton))
            ensureCursorVisible();
        afterSheetInput();
        return true;
    }
    case QEvent::GraphicsSceneContextMenu: {
        auto *src = static_cast<QGraphicsSceneContextMenuEvent *>(event);
        QGraphicsSceneContextMenuEvent e(event->type());
        place(e, src);
        e.setReason(src->reason());
        m_body->deliver(&e);
        src->setAccepted(e.isAccepted());
        return true;
    }
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDragMove:
    case QEvent::GraphicsSceneDragLeave:
    case QEvent::GraphicsSceneDrop: {
        auto *src = static_cast<QGraphicsSceneDragDropEvent *>(event);
        QGraphicsSceneDragDropEvent e(event->type());
        place(e, src);
        e.setButtons(src->buttons());
        e.setPossibleActions(src->possibleActions());
        e.setProposedAction(src->proposedAction());
        e.setDropAction(src->dropAction());
        e.setMimeData(src->mimeData());
        e.setSource(src->source());
        m_body->deliver(&e);
        src->setDropAction(e.dropAction());
        src->setAccepted(e.isAccepted());
        afterSheetInput();
        return true;
    }
    default: return false;
    }
}

QAbstractTextDocumentLayout::PaintContext TWPCustomRtfEdit::sheetPaintContext() const
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    const QTextCursor c = textCursor();
    // A selected picture shows its frame instead of the selection's colour.
    const bool objectSelected = (m_editOptions & wpObjectSelecting) && SelectedObjectPosition() >= 0;
    if (c.hasSelection() && !objectSelected && (hasFocus() || !(m_viewOptions & wpHideSelection))) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = c;
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        ctx.selections.append(selection);
    }
    return ctx;
}

bool TWPCustomRtfEdit::caretShown() const
{
    return m_multi && m_caretOn && hasFocus() &&
           (m_body->textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard));
}

// The caret of the sheets blinks at the platform's rate while the control has the focus;
// every input shows it at once.
void TWPCustomRtfEdit::restartCaret()
{
    m_caretOn = true;
    const int flash = QApplication::cursorFlashTime();
    if (m_multi && hasFocus() && flash > 0)
        m_caretTimer.start(flash / 2, this);
    else
        m_caretTimer.stop();
}

void TWPCustomRtfEdit::blinkCaret()
{
    m_caretOn = !m_caretOn;
    const QRectF r = documentToScene(cursorRectInDocument());
    if (!r.isNull())
        m_scene->update(r.adjusted(-2, -2, 2, 2));
}

void TWPCustomRtfEdit::afterSheetInput()
{
    restartCaret();
    viewport()->update();
}

void TWPCustomRtfEdit::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    relayoutScene();
}

void TWPCustomRtfEdit::keyPressEvent(QKeyEvent *event)
{
    const int from = textCursor().position();
    const int revision = m_doc ? m_doc->revision() : 0;
    stepToShownForDeletion(event);
    const bool next = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
    const bool previous =
        event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage);
    if (next || previous) {
        moveByScreen(next, event->modifiers() & Qt::ShiftModifier);
        event->accept();
    } else if (m_multi) {
        m_body->deliver(event);
    } else {
        QGraphicsView::keyPressEvent(event);
    }
    // A key that moved the caret without changing the text.
    const int to = textCursor().position();
    if (m_doc && m_doc->revision() == revision && to != from)
        stepOverHidden(from, to > from);
    ensureCursorVisible();
    if (m_multi)
        afterSheetInput();
}

void TWPCustomRtfEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (m_multi)
        m_body->deliver(event);
    else
        QGraphicsView::keyReleaseEvent(event);
}

void TWPCustomRtfEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!m_multi) {
        QGraphicsView::inputMethodEvent(event);
        return;
    }
    m_body->deliver(event);
    ensureCursorVisible();
    afterSheetInput();
}

QVariant TWPCustomRtfEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!m_multi)
        return QGraphicsView::inputMethodQuery(query);
    QVariant value = m_body->queryInput(query);
    if (value.userType() == QMetaType::QRectF)
        value = mapFromScene(documentToScene(value.toRectF())).boundingRect();
    else if (value.userType() == QMetaType::QPointF)
        value = mapFromScene(documentToScene(QRectF(value.toPointF(), QSizeF(1, 1))).topLeft());
    return value;
}

QSize TWPCustomRtfEdit::sizeHint() const
{
    // As the view's own size hint, from the scene rect laid out (which a new control has not
    // handed to the scene yet).
    const QSizeF size = transform().mapRect(m_sceneRect).size() + QSizeF(2 * frameWidth(), 2 * frameWidth());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return (screen ? size.boundedTo((3 * screen->virtualSize()) / 4) : size).toSize();
}

void TWPCustomRtfEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_lazyLayoutTimer.timerId())
        checkLazyLayout();
    else if (event->timerId() == m_caretTimer.timerId())
        blinkCaret();
    else
        QGraphicsView::timerEvent(event);
}

bool TWPCustomRtfEdit::focusNextPrevChild(bool next)
{
    // The scene holds no other focus item: focus moves on among the window's widgets.
    return QWidget::focusNextPrevChild(next);
}

bool TWPCustomRtfEdit::event(QEvent *event)
{
    // The size a hidden control is shown at (its resize is delivered as it is shown): the
    // scene is laid out for the viewport of that size before the scroll area places its scroll
    // bars, which it does by the scroll ranges it has. Those are still the ranges of the size
    // before, so that otherwise the bars would be shown, the text laid out again for the
    // narrower viewport and the bars hidden again.
    // Display settings made before the control is shown come into force as it is shown.
    if (event->type() == QEvent::Show)
        applyDisplaySettings();
    if (event->type() == QEvent::Resize && !isVisible()) {
        viewport()->setGeometry(contentsRect().marginsRemoved(viewportMargins()));
        resizeEvent(static_cast<QResizeEvent *>(event));
    }
    // Shortcuts the text wants (undo, copy ...) reach it before the window's actions.
    if (event->type() == QEvent::ShortcutOverride && m_multi)
        return m_body->deliver(event);
    // Without WantTabs, Tab and Backtab move the focus instead of reaching the text.
    if (event->type() == QEvent::KeyPress && !m_wantTabs) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void TWPCustomRtfEdit::focusInEvent(QFocusEvent *event)
{
    lastFocused() = this;
    QGraphicsView::focusInEvent(event);
    NotifyEditBoxLinks(wpAfterGetFocus);
    if (m_multi) {
        setAttribute(Qt::WA_InputMethodEnabled, true);
        afterSheetInput();
    } else {
        m_scene->setFocusItem(m_body);
    }
    if (m_viewOptions & wpHideSelection)
        viewport()->update();
}

void TWPCustomRtfEdit::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView::focusOutEvent(event);
    restartCaret();
    if (m_multi || (m_viewOptions & wpHideSelection))
        viewport()->update();
}

void TWPCustomRtfEdit::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, m_model->isPaged() ? DeskColor : m_model->paperColor());
}

void TWPCustomRtfEdit::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_layoutMode != TWPLayoutMode::wplayShowManualPageBreaks || !m_doc)
        return;
    // A dotted line across the window at every manual page break.
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    const int start = layout->hitTest(QPointF(0, rect.top()), Qt::FuzzyHit);
    painter->save();
    painter->setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine));
    for (QTextBlock b = m_doc->findBlock(std::max(0, start)); b.isValid(); b = b.next()) {
        const QRectF br = layout->blockBoundingRect(b);
        if (br.top() > rect.bottom())
            break;
        const auto policy = b.blockFormat().pageBreakPolicy();
        if (policy & QTextFormat::PageBreak_AlwaysBefore)
            painter->drawLine(QPointF(rect.left(), br.top() - 1), QPointF(rect.right(), br.top() - 1));
        if (policy & QTextFormat::PageBreak_AlwaysAfter)
            painter->drawLine(QPointF(rect.left(), br.bottom() + 1), QPointF(rect.right(), br.bottom() + 1));
    }
    painter->restore();
}

void TWPCustomRtfEdit::DoAfterLoadTextBase()
{
    if (AfterLoadText)
        AfterLoadText(this);
}

bool TWPCustomRtfEdit::hyperlinkAt(const QPointF &docPos, QString *text, QString *url) const
{
    if (!m_doc)
        return false;
    const int pos = m_doc->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return false;
    for (const wp::WPField &f : m_data->fields()) {
        if (f.type != wp::FieldType::Hyperlink || f.result.document() != m_doc)
            continue;
        if (pos >= f.result.selectionStart() && pos < f.result.selectionEnd()) {
            *url = f.name;
            *text = f.result.selectedText();
            return !url->isEmpty();
        }
    }
    const QTextBlock block = m_doc->findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length() && f.charFormat().isAnchor()) {
            *url = f.charFormat().anchorHref();
            *text = f.text();
            return !url->isEmpty();
        }
    }
    return false;
}
