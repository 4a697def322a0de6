#pragma once

#include "MenuModel.h"
#include "WPDocument.h"
#include "WPPageModel.h"
#include "WPRichTextEditing.h"
#include "WPSpellInterface.h"

#include <QBasicTimer>
#include <QColor>
#include <QGraphicsView>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QGraphicsScene;
class QIODevice;
#include <QMenu>
class QTextCursor;
#include <QTextDocument>
class TWPAccessibleNotifier;
class TWPBodyItem;
class TWPMouseEditing;
class TWPPageItem;
class TWPPlacedPictures;

// What the view shows besides the text.
enum TWPViewOption : unsigned
{
    wpShowCR = 1u << 0,
    wpShowFF = 1u << 1,
    wpShowNL = 1u << 2,
    wpShowSPC = 1u << 3,
    wpShowHardSPC = 1u << 4,
    wpShowTAB = 1u << 5,
    wpDrawPageMarginLines = 1u << 6,
    wpShowGridlines = 1u << 7,
    wpHideSelection = 1u << 8,
    wpTraditionalMisspellMarkers = 1u << 9,
    wpDisableMisspellMarkers = 1u << 10,
    wpDontGrayHeaderFooterInLayout = 1u << 11,
};
Q_DECLARE_FLAGS(TWPViewOptions, TWPViewOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPViewOptions)

// The dialogs an editor may open.
enum TWPCustomRtfEditDialog : unsigned
{
    wpStartPrint = 1u << 0,
    wpStartSave = 1u << 1,
    wpdiaLoad = 1u << 2,
    wpdiaCanClose = 1u << 3,
    wpStartNewDocument = 1u << 4,
    wpdiaThesaurus = 1u << 5,
    wpdiaFind = 1u << 6,
    wpdiaReplace = 1u << 7,
    wpdiaPrint = 1u << 8,
    wpdiaPrinterSetup = 1u << 9,
    wpdiaSaveAs = 1u << 10,
    wpdiaSaveAsPDF = 1u << 11,
    wpdiaSendByEMail = 1u << 12,
    wpdiaCreateNewStyle = 1u << 13,
    wpdiaEditCurrentStyle = 1u << 14,
    wpdiaPageSetup = 1u << 15,
};
Q_DECLARE_FLAGS(TWPCustomRtfEditDialogs, TWPCustomRtfEditDialog)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPCustomRtfEditDialogs)

enum class TWPLayoutMode
{
    wplayNormal,               // one endless page, no page breaks shown
    wplayShowManualPageBreaks, // one endless page with a line at every manual page break
    wplayPageGap,              // pages as sheets, one column
    wplayFullLayout,           // pages as sheets, Columns side by side
    wplayThumbnails,           // small pages, as many side by side as fit
};

enum class TWPAutoZoom
{
    wpAutoZoomOff,
    wpAutoZoomWidth,
    wpAutoZoomFullPage,
    wpAutoZoomAdjustColumnCount
};

// The preset zoom modes of SetZoomMode; any value above 0 is a zoom in percent.
namespace WPZoom {
constexpr int Normal = -10;
constexpr int PageLayout = -12;
constexpr int PageWidth = -13;
constexpr int FullPage = -14;
constexpr int DoublePage = -15;
constexpr int NormalManualPageBreaks = -18;
constexpr int Thumbnails = -19;
} // namespace WPZoom

// Standard actions and edit-box links: the messages an editor sends to the link collections
// it is in (WPEditBoxLink.h), and the action list whose word-processor actions act on it.
class TActionList;
enum TWPEditBoxLinkMsg
{
    wpBeforeClear,
    wpAfterClear,
    wpBeforeLoad,
    wpAfterLoad,
    wpBeforeSave,
    wpAfterSave,
    wpAfterGetFocus
};

// The rich-text editor control: a QTextDocument laid out by the page model and shown either as
// one endless page (normal view) or as sheets of paper on a grey desk (page layout), at any
// zoom. Loading and saving go through the format registry by format name.
class TWPCustomRtfEdit : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QColor PaperColor READ PaperColor WRITE SetPaperColor)
    Q_PROPERTY(int Zooming READ Zooming WRITE SetZooming)
    Q_PROPERTY(int CPPosition READ CPPosition WRITE SetCPPosition)
    Q_PROPERTY(bool OneClickHyperlink READ OneClickHyperlink WRITE SetOneClickHyperlink)
    Q_PROPERTY(QString LastFileName READ LastFileName WRITE SetLastFileName)

public:
    explicit TWPCustomRtfEdit(QWidget *parent = nullptr);
    ~TWPCustomRtfEdit() override;

    // The editor that commands act on when no other is named: the one that had the focus
    // last, else the one made first, while it lives.
    static TWPCustomRtfEdit *GlobalCurrentEditor();

    // The document data: text and the records beside it (page setup, headers and footers,
    // fields, RTF variables ...).
    wp::WPDocument *RTFData() const { return m_data; }
    QTextDocument *document() const;
    TWPPageModel *pageModel() const { return m_model; }
    // The pictures placed at their paragraph or on the page: where they stand, and the changes
    // of their placement.
    TWPPlacedPictures *placedPictures() const { return m_placed; }
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);

    // Loading and saving by format name ("RTF", "HTML", "ANSI", "WPTOOLS", ...). A load lays
    // the text out once: the first page before it returns, the rest from the event loop or
    // as soon as anything asks for the pages. Loading with WithClear False inserts the
    // document at the cursor with its pictures, fields and bookmarks. SaveToFile writes
    // through a temporary file: it raises EFCreateError when the target cannot be created and
    // EWriteError when writing or the final rename fails (an existing file stays as it was),
    // and returns False only when no writer serves the format.
    virtual bool LoadFromFile(const QString &FileName, bool WithClear = true, const QString &FormatName = QString());
    virtual bool LoadFromStream(QIODevice *Stream, const QString &FormatName = QString(), bool WithClear = true);
    virtual bool SaveToFile(const QString &FileName, bool SelectionOnly = false, const QString &FormatName = QString());
    virtual bool SaveToStream(QIODevice *Stream, const QString &FormatName = QString());
    // Writes the text back under the name it was loaded from or last saved as, else asks.
    bool Save(const QString &Filter = QString(), const QString &DefaultExt = QString());
    // Asks for a file name and format with the formats of the registry, then saves.
    bool SaveAs(const QString &Filter = QString(), const QString &DefaultExt = QString());
    QString LastFileName() const { return m_lastFileName; }
    void SetLastFileName(const QString &name);
    QString LastFormatName() const { return m_lastFormatName; }

    // --- Loading, saving and layout state ---
    // Why the last load failed ("No such file or directory", "not an RTF file" ...); empty
    // after a load that succeeded.
    QString LastLoadError() const { return m_lastLoadError; }
    // False while the text of a load is still being laid out from the event loop.
    bool LayoutComplete() const;
    // --- end of loading, saving and layout state ---

    bool Modified() const;
    void SetModified(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value) { m_wantTabs = value; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    QColor PaperColor() const { return m_model->paperColor(); }
    void SetPaperColor(const QColor &color);
    bool OneClickHyperlink() const { return m_oneClickHyperlink; }
    void SetOneClickHyperlink(bool value) { m_oneClickHyperlink = value; }
    int CPPosition() const;
    void SetCPPosition(int position);
    // The caret's rectangle in viewport coordinates, in every view.
    QRect cursorRect() const;
    // Where the text is shown, in every view, for assistive technology: a rectangle of the
    // text (document coordinates) in viewport coordinates, and the document position at a
    // viewport point (-1 where there is no text).
    QRect documentRectToViewport(const QRectF &rect) const;
    int positionAtViewportPoint(const QPoint &point) const;
    QSize sizeHint() const override;

    // Page size and margins in twips, read from and written to the document's page setup
    // (RTFData()->pageSetup()); the default margins are the control's own. SetHeader applies
    // them at once; changes made to the document's page setup directly take effect with the
    // next ReformatAll, Refresh, zoom or layout change.
    TWPPageHeader Header() const;
    void SetHeader(const TWPPageHeader &header);

    TWPViewOptions ViewOptions() const { return m_viewOptions; }
    void SetViewOptions(TWPViewOptions options);
    TWPCustomRtfEditDialogs AvailableDialogs() const { return m_availableDialogs; }
    void SetAvailableDialogs(TWPCustomRtfEditDialogs dialogs) { m_availableDialogs = dialogs; }

    TWPLayoutMode LayoutMode() const { return m_layoutMode; }
    void SetLayoutMode(TWPLayoutMode mode);
    TWPAutoZoom AutoZoom() const { return m_autoZoom; }
    void SetAutoZoom(TWPAutoZoom zoom);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    // Zoom in percent as set; CurrentZooming is the zoom in force after automatic zooming.
    int Zooming() const { return m_zoom; }
    void SetZooming(int percent);
    qreal CurrentZooming() const { return m_currentZoom; }
    // A preset (WPZoom) or a zoom in percent.
    void SetZoomMode(int mode);

    // Lays the whole text out anew. Initialize also resets the page model; Repaint paints at
    // once instead of on the next paint event.
    virtual void ReformatAll(bool Initialize = false, bool Repaint = false);
    // Repaints; Full also re-applies the page setup.
    void Refresh(bool Full = true);

    // Page handling for the views built on this control.
    int PageCount() const { return m_model->pageCount(); }
    int CurrentPage() const;
    void ShowPage(int page);

    // Copies what printing needs (page setup, paper colour, headers and footers).
    void AssignPrintProperties(const TWPCustomRtfEdit *source);

    // The context menus: the text menu, and the menu over a picture. Each pops up through its
    // Popup, so a menu that stands in for another can show that one instead.
    qn::PopupMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(qn::PopupMenu *menu) { m_popupMenu = menu; }
    qn::PopupMenu *GraphicPopupMenu() const { return m_graphicPopupMenu; }
    void SetGraphicPopupMenu(qn::PopupMenu *menu) { m_graphicPopupMenu = menu; }

    // Rulers: the paper of the page in view in viewport pixels (in the normal view the text's
    // own area, without margins), and the pixels a twip takes at the zoom in force.
    QRectF RulerPaperRect() const;
    qreal PixelsPerTwip() const;

    // --- Pictures and tables edited with the mouse (WPMouseEditing.cpp) ---
    // The object character of the picture the selection holds alone, -1 without one. Such a
    // picture shows its frame with handles (with wpObjectSelecting in the EditOptions).
    int SelectedObjectPosition() const;
    // The selected picture's rectangle in document coordinates (layout pixels, pages one
    // below the other as the page model places them); null without one.
    QRectF SelectedObjectRect() const;
    // Selects the picture whose object character is at position.
    void SelectObject(int position);
    // Where a point of the document shows in the viewport.
    QPoint DocumentToViewport(const QPointF &docPos) const;
    TWPMouseEditing *MouseEditing() const { return m_mouseEditing; }
    // For the ruler: the edges of the table columns around the caret in viewport x (the
    // dragged edge where it would go), and the text area of the caret's cell; False outside
    // a table.
    bool RulerTableColumns(QList<qreal> *edges, qreal *cellLeft, qreal *cellRight) const;
    // --- end of pictures and tables

    // Spelling: the dialogs and spell-as-you-go go through the installed spell interface.
    // The misspelt words are marked while the body text is painted, never in the document.
    void StartSpellCheck(TWPStartSpellCheckMode mode);
    bool SpellAsYouGo() const { return m_spellAsYouGo; }
    // Draws the marks of the misspelt words on screen within area (document coordinates).
    void paintMisspellMarks(QPainter *painter, const QRectF &area);

private:
    bool m_spellAsYouGo = false;

public:
    // Display of hidden text, field markers and hyperlinks (bodies in WPRichTextDisplay.cpp).
    // Draws the markers at the start and end of the text, merge and form fields within area
    // (document coordinates) in the insertion point's colour, unless InsertPointAttr().Hidden.
    // Screen only: the pages print without them.
    void paintFieldMarkers(QPainter *painter, const QRectF &area);

private:
    // Hands HiddenTextAttr and HyperlinkTextAttr to the page model's display formats.
    void applyDisplaySettings();
    // The hyperlink under a point of the viewport shows in its hot style; none when outside.
    void updateHotLink(const QPoint &viewportPos, bool inside);
    // After the caret moved from `from` (-1: it was put somewhere, e.g. by a click): a step
    // over hidden characters alone goes on over the next shown one, a caret among hidden
    // characters or in a paragraph left out stands at their edge in the direction it moved,
    // and text typed after hidden text is not hidden.
    void stepOverHidden(int from, bool forward);
    // Backspace and Delete take the shown character beside hidden text, not the hidden one.
    void stepToShownForDeletion(QKeyEvent *event);
    void fieldMarker(QPainter *painter, int position, bool opening, const QRectF &area) const;

public:
    // The after-load event of the control, fired after every load with the control as Sender.
    std::function<void(QObject *Sender)> AfterLoadText;

signals:
    // The text changed.
    void Change();
    // A hyperlink was clicked (with Ctrl, or alone when OneClickHyperlink is set).
    void HyperLinkEvent(const QString &text, const QString &url, int ignoredNumber);
    void ZoomChanged();
    void ModificationChanged(bool modified);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    // Runs the after-load event; the base fires AfterLoadText.
    virtual void DoAfterLoadTextBase();

private:
    friend class TWPBodyItem;
    friend class TWPPageItem;
    TWPMouseEditing *m_mouseEditing = nullptr;
    // Shows the pointer shape over the text (the body, or the sheets side by side).
    void setPointerShape(Qt::CursorShape shape);
    // Keeps the rows' minimum heights shown after an edit in a table.
    void keepRowHeights();
    // Shows the rows' minimum heights of a text just loaded, once it is laid out.
    void showLoadedRowHeights();
    bool m_keepingRowHeights = false;
    bool m_rowHeightsPending = false;
    void attachDocument(QTextDocument *doc);
    // Loading, saving and layout state.
    void takeRecordsFromDocument();
    void suspendLayout();
    void resumeLayout();
    void checkLazyLayout();
    void restartLazyLayout();
    bool m_loading = false;        // the scene waits while a load fills the text
    bool m_lazyLayout = false;     // a load's layout runs on from the event loop
    bool m_freshLayout = false;    // the layout of a load was just started: ReformatAll has nothing to add
    QBasicTimer m_lazyLayoutTimer; // runs the layout of a load on from the event loop
    QString m_lastLoadError;
    TWPPageHeader m_defaultMargins; // only the Default...Margin fields are used
    bool saveDocument(QIODevice *device, const QString &format, bool selectionOnly);
    void relayoutScene();
    void updateWrapWidth();
    void applyTextOptions();
    // Words no line can hold: while the text has one, lines break anywhere (see the .cpp).
    void checkUnbreakableWords(int position, int removed, int added);
    bool m_breakAnywhere = false;
    void ensureCursorVisible();
    // PageUp and PageDown: the caret moves a window's height, the view scrolls along.
    void moveByScreen(bool down, bool select);
    bool multiColumn() const;

    // The views with several pages side by side: the sheets show the text and take the pointer,
    // the body item keeps the cursor, the undo history and the input.
    QRectF cursorRectInDocument() const;
    int sheetNear(const QPointF &scenePos) const;
    QPointF sceneToDocument(const QPointF &scenePos) const;
    QRectF documentToScene(const QRectF &docRect) const;
    // The page at a document y among the sheets shown; unlike the page model's, it needs no
    // page count, which would lay out the rest of a text whose load's layout runs on.
    int shownPageAt(qreal y) const;
    bool forwardSheetEvent(QEvent *event);
    QAbstractTextDocumentLayout::PaintContext sheetPaintContext() const;
    bool caretShown() const;
    void restartCaret();
    void blinkCaret();
    void afterSheetInput();
    int effectiveColumns() const;
    bool hyperlinkAt(const QPointF &docPos, QString *text, QString *url) const;

    QGraphicsScene *m_scene = nullptr;
    TWPBodyItem *m_body = nullptr;
    QList<TWPPageItem *> m_pages;
    TWPPageModel *m_model = nullptr;
    wp::WPDocument *m_data = nullptr;
    TWPPlacedPictures *m_placed = nullptr;
    QPointer<QTextDocument> m_doc;
    QString m_savePath;
    TWPViewOptions m_viewOptions;
    TWPCustomRtfEditDialogs m_availableDialogs;
    TWPLayoutMode m_layoutMode = TWPLayoutMode::wplayNormal;
    TWPAutoZoom m_autoZoom = TWPAutoZoom::wpAutoZoomOff;
    int m_columns = 1;
    int m_zoom = 100;
    qreal m_currentZoom = 1.0;
    bool m_readOnly = false;
    bool m_wantTabs = true;
    bool m_wordWrap = true;
    bool m_oneClickHyperlink = false;
    bool m_relayouting = false;
    // The scene rect last laid out. A new control hands it to the scene (and so to the view's
    // scroll ranges) only from its first layout after construction on, which comes at the
    // latest as it is shown: the size a control has while it is made is not one it is shown at.
    QRectF m_sceneRect;
    bool m_sceneRectHandedOver = false;
    bool m_multi = false;
    bool m_caretOn = true;
    QBasicTimer m_caretTimer;
    QString m_lastFileName;
    QString m_lastFormatName;
    QPointer<qn::PopupMenu> m_popupMenu;
    QPointer<qn::PopupMenu> m_graphicPopupMenu;
    // Tells assistive technology of changes to the text, the caret and the selection
    // (WPRichTextAccessible.cpp).
    TWPAccessibleNotifier *m_accessibleNotifier = nullptr;

    // Standard actions and edit-box links (WPEditBoxLink.cpp).
public:
    // The action list whose word-processor actions act on this editor; none by default.
    TActionList *ActionList() const;
    void SetActionList(TActionList *list);
    // Tells the link collections this editor is in about `state`.
    void NotifyEditBoxLinks(TWPEditBoxLinkMsg state);

private:
    QPointer<QObject> m_actionList;
    // --- Editing operations and settings the word processor's commands use
    // (bodies in WPRichTextEditing.cpp).
public:
    // Asks whether to save a modified text (Yes saves, No drops, Cancel keeps the text);
    // True when the text may go.
    bool CanClose();
    // Empties the document: text, records, file name; the result is unmodified.
    void Clear();
    // Makes sure the text has a paragraph after a table at its end to type in.
    void CheckHasBody();
    // Asks for a file (RTF, HTML, text) and loads it; False when cancelled or not loaded.
    bool Load(const QString &Filter = QString(), const QString &DefaultExt = QString());
    // Types text at the insertion point; a form feed (12) is a page break.
    void InputString(const QString &text);
    // Inserts a field of a kind (page number, next and prior page, page count, date, time).
    void InputTextField(wp::FieldType type, const QString &text = QString());
    void InputTextFieldName(const QString &name, const QString &text = QString());
    void InputMergeField(const QString &name, const QString &text = QString(), int a = 0, int b = 0, int c = 0);
    void InputEditField(const QString &name, const QString &text = QString(), int a = 0, int b = 0, int c = 0);
    // Marks the selection (or the insertion point) as a bookmark of that name.
    void BookmarkInput(const QString &name, bool selectText = false);
    bool InTable() const;
    void SelectThisTable();
    // Splits the table before the row of the insertion point; False outside a table or on
    // its first row.
    bool SplitTable();
    // The picture that the selection holds alone, else none.
    std::optional<TWPTextObj> SelectedObject();
    TWPTextCursor &TextCursor() { return m_textCursor; }
    // The attribute new text starts with.
    QTextCharFormat DefaultAttr() const;
    TWPActivePar ActivePar();
    // Opens the search dialog (Replace: the replace dialog).
    void FindDialog(bool Replace = false);
    // Edits the hyperlink of the insertion point, or makes one of the selection.
    bool EditHyperlink(const QString &url = QString());
    // Inserts a picture file as character; asks for one when the name is empty.
    bool InsertGraphicDialog(const QString &FileName = QString(), const QString &Filter = QString());
    // Qt's font dialog on the selection.
    bool FontSelect();
    // Shows the document's headers and footers as they are after changes to their list.
    void UpdateHeadersFooters();
    // Fires OnOpenDialog; True when its handler took the request.
    bool OpenDialog(TWPCustomRtfEditDialog dialog);
    std::function<void(QObject *Sender, TWPCustomRtfEditDialog DialogType, bool &ResultValue)> OnOpenDialog;

    TWPEditOptions EditOptions() const { return m_editOptions; }
    void SetEditOptions(TWPEditOptions options);
    TWPFormatOptions FormatOptions() const { return m_formatOptions; }
    void SetFormatOptions(TWPFormatOptions options) { m_formatOptions = options; }
    TWPFormatOptionsEx2 FormatOptionsEx2() const { return m_formatOptionsEx2; }
    void SetFormatOptionsEx2(TWPFormatOptionsEx2 options) { m_formatOptionsEx2 = options; }
    TWPStoreOptions StoreOptions() const { return m_storeOptions; }
    void SetStoreOptions(TWPStoreOptions options) { m_storeOptions = options; }
    TWPAsWebpage AsWebpage() const { return m_asWebpage; }
    void SetAsWebpage(TWPAsWebpage value) { m_asWebpage = value; }
    // How the insertion points (the field markers), hyperlinks and hidden text are shown.
    // Field markers follow InsertPointAttr as they are painted; HyperlinkTextAttr and
    // HiddenTextAttr (Hidden: hidden text takes no room and is neither shown nor printed) take
    // effect when the control is shown and with the next load, ReformatAll, Refresh or
    // SetViewOptions.
    TWPTextStyleAttr &InsertPointAttr() { return m_insertPointAttr; }
    TWPTextStyleAttr &HyperlinkTextAttr() { return m_hyperlinkTextAttr; }
    TWPTextStyleAttr &HiddenTextAttr() { return m_hiddenTextAttr; }
    // The environment the word processor's dialogs ask on this editor; none: the global one.
    class TWPToolsEnviroment *Enviroment() const;
    void SetEnviroment(class TWPToolsEnviroment *environment);

private:
    friend class TWPEditingFilter;
    bool editingKey(QKeyEvent *event);
    void detectHyperlinkBefore(int position);
    TWPEditingFilter m_editingFilter{this};
    TWPTextCursor m_textCursor{this};
    TWPEditOptions m_editOptions =
        TWPEditOptions(wpActivateUndo | wpActivateUndoHotkey | wpActivateRedo | wpActivateRedoHotkey |
                       wpMoveCPOnPageUpDown | wpObjectSelecting | wpObjectDeletion);
    TWPFormatOptions m_formatOptions;
    TWPFormatOptionsEx2 m_formatOptionsEx2;
    TWPStoreOptions m_storeOptions = soWriteObjectsAsRTFBinary;
    TWPAsWebpage m_asWebpage;
    TWPTextStyleAttr m_insertPointAttr;
    TWPTextStyleAttr m_hyperlinkTextAttr;
    TWPTextStyleAttr m_hiddenTextAttr;
    QPointer<QObject> m_enviroment;
    // --- end of the editing operations
};

class TWPCustomRichText : public TWPCustomRtfEdit
{
    Q_OBJECT
public:
    using TWPCustomRtfEdit::TWPCustomRtfEdit;
};

class TWPRichText : public TWPCustomRichText
{
    Q_OBJECT
public:
    using TWPCustomRichText::TWPCustomRichText;
};
