// The word-processor document: a QTextDocument for text, formats, lists, tables and
// pictures, and beside it the records QTextDocument cannot hold (sections, headers and
// footers, fields, bookmarks, picture data and placement, styles, RTF variables).
#pragma once

#include "WPTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <exception>

class QIODevice;

namespace wp {

class WPDocument;
class WPTextWriter;

struct WPFontInfo
{
    QString name;
    int charset = -1; // -1: not given, the document's code page applies
    QString family;   // "roman", "swiss", "modern", "script", "decor", "tech", "bidi" or empty
    int pitch = 0;
    bool operator==(const WPFontInfo &) const = default;
};

struct WPStyle
{
    enum Kind
    {
        Paragraph,
        Character,
        Table
    };
    int number = 0;
    Kind kind = Paragraph;
    QString name;
    int basedOn = -1;
    int next = -1;
    bool additive = false;
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
};

struct WPPageSetup
{
    int pageWidth = 12240;  // twips, 8.5 in
    int pageHeight = 15840; // twips, 11 in
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    int headerY = 720;
    int footerY = 720;
    bool landscape = false;
    int columns = 1;
    int columnSpace = 720;
    int gutter = 0;             // twips added to the binding side's margin
    bool mirrorMargins = false; // left and right margins swap on even pages
    bool gutterAtTop = false;   // the binding is at the top of the page
    // Values a file gave (PageGiven bits). A file writes the values given and those that
    // differ from the defaults above, so that other readers use their own defaults for
    // the rest.
    enum PageGiven
    {
        GivenPaperWidth = 1,
        GivenPaperHeight = 2,
        GivenMarginLeft = 4,
        GivenMarginRight = 8,
        GivenMarginTop = 16,
        GivenMarginBottom = 32,
        GivenHeaderY = 64,
        GivenFooterY = 128
    };
    int given = 0;
    // Equal page setups lay out alike, whatever of them a file gave.
    bool operator==(const WPPageSetup &o) const
    {
        return pageWidth == o.pageWidth && pageHeight == o.pageHeight && marginLeft == o.marginLeft &&
               marginRight == o.marginRight && marginTop == o.marginTop && marginBottom == o.marginBottom &&
               headerY == o.headerY && footerY == o.footerY && landscape == o.landscape && columns == o.columns &&
               columnSpace == o.columnSpace && gutter == o.gutter && mirrorMargins == o.mirrorMargins &&
               gutterAtTop == o.gutterAtTop;
    }
};

struct WPSection
{
    int id = 0; // section number; 0 is the section the document starts with
    WPPageSetup page;
    SectionBreak breakKind = SectionBreak::NewPage;
    int pageNumberStart = -1;                              // -1: numbering continues
    bool titlePage = false;                                // a distinct first-page header and footer
    NumberFormat pageNumberFormat = NumberFormat::Decimal; // decimal, roman or letters only
    int pageNumberX = 720;                                 // twips, from the right and from the top: where a page
    int pageNumberY = 720;                                 // number is shown that no field places
    SectionVerticalAlign verticalAlign = SectionVerticalAlign::Top;
    int lineNumberStep = 0;       // every n-th line shows its number; 0: no line numbers
    int lineNumberDistance = 360; // twips between the number and the text
    int lineNumberStart = 1;
    LineNumberRestart lineNumberRestart = LineNumberRestart::EachPage;
};

struct WPHeaderFooter
{
    enum Kind
    {
        Header,
        Footer
    };
    enum Range
    {
        All,
        First,
        Left,
        Right
    };
    Kind kind = Header;
    Range range = All;
    int sectionId = 0;
    QTextDocument *text = nullptr; // owned by the WPDocument
};

// A field inside another field's instruction stays in that instruction's code: the begin mark,
// its own code, the separator mark and its result, the end mark ("IF \x13PAGE\x141\x15 = 1 ...").
constexpr char16_t FieldBeginMark = 0x13;
constexpr char16_t FieldSeparatorMark = 0x14;
constexpr char16_t FieldEndMark = 0x15;

struct WPField
{
    FieldType type = FieldType::Unknown;
    QString code;       // the whole instruction as the file had it
    QString name;       // merge/form field name, hyperlink target, text field name
    QTextCursor result; // selection of the shown result in its QTextDocument
    // As the file gave them: the result is not to be worked out again (locked), is to be
    // worked out at the next print (dirty), or was edited by hand.
    bool locked = false, dirty = false, edited = false;

    static FieldType typeOfCode(const QString &code, QString *name);
};

struct WPBookmark
{
    QString name;
    QTextCursor range; // selection in its QTextDocument; may be empty
};

// How a placed picture's frame was given, beyond the placement a WPPicture models
// itself; kept so that it is written back as it came.
struct WPShapeInfo
{
    enum Relation
    {
        NotGiven = -1,
        Page = 0,
        Margin,
        ColumnOrParagraph
    };
    Relation horizontal = NotGiven; // what the left and right edges count from
    Relation vertical = NotGiven;   // what the top and bottom edges count from
    bool ignoreHorizontal = false;  // the edges' origin is named by a property instead
    bool ignoreVertical = false;
    int wrapKind = 0;  // wrap kind as given (1..5); 0: not given
    int wrapSide = -1; // side the text flows on (0..3); -1: not given
    int z = -1;        // stacking order; -1: not given
    int id = -1;       // the shape's number in its document; -1: not given
    int inHeader = -1; // anchored in a header or footer (0, 1); -1: not given
    bool lockAnchor = false;
    QList<QPair<QString, QString>> properties; // name and value, in the order they came

    // The wrap mode a wrap kind and side stand for.
    static TTextObjWrap wrapOf(int kind, int side);
    // A property the file gave ("dxWrapDistLeft" ...), else def.
    QString property(QLatin1String name, const QString &def = QString()) const;
};

struct WPPicture
{
    int id = 0;
    PictureKind kind = PictureKind::Unknown;
    QByteArray data;     // the picture as it came (PNG, JPEG, WMF, EMF, DIB bytes)
    int sourceWidth = 0; // in the picture's own units (pixels; metafiles: hundredths of mm)
    int sourceHeight = 0;
    int goalWidthTwips = 0; // intended size before scaling
    int goalHeightTwips = 0;
    int scaleX = 100; // per cent
    int scaleY = 100;
    int metafileMapMode = 8;
    int bitmapWidthBytes = 0; // \wbitmap rows
    TTextObjType position = wpotChar;
    TTextObjWrap wrap = wpwrAutomatic;
    bool underText = false;
    int offsetXTwips = 0; // placed pictures: offset from paragraph or page
    int offsetYTwips = 0;
    int cropLeftTwips = 0; // cut off each side before scaling; negative adds space
    int cropTopTwips = 0;
    int cropRightTwips = 0;
    int cropBottomTwips = 0;
    WPShapeInfo shape;
    QString FileName;   // file the picture was last written to (HTML output)
    QString StreamName; // name of the picture's stream inside a document

    int widthTwips() const; // shown size, cropped and scaled
    int heightTwips() const;
    // Placed pictures: what the offsets count from, the relations the file gave where they
    // fit the position mode, else the page for a picture placed on the page and the column
    // and paragraph for one placed at its paragraph.
    WPShapeInfo::Relation horizontalRelation() const;
    WPShapeInfo::Relation verticalRelation() const;
    // Whether the text makes room for the picture: a placed picture that is neither under the
    // text nor one the file let the text run through (no wrapping, in front of it).
    bool makesRoom() const;
    // The free space kept between the picture and the text beside it, above and below it,
    // in twips (left, top, right, bottom).
    QMargins wrapDistanceTwips() const;
    QImage decode() const; // the shown part: cropped
    // The part of the decoded image that is shown, in its pixels (may reach beyond it
    // where a crop is negative); the whole image when the crop leaves nothing.
    QRect cropRect(const QSize &imageSize) const;
    static QString resourceName(int id);
};

// The document information (title, author ...), as the document properties show it.
struct WPDocumentInfo
{
    QString title;
    QString subject;
    QString author;
    QString keywords;
    QString comments;
    bool operator==(const WPDocumentInfo &) const = default;
};

struct WPExtraDataItem
{
    QString Name;
    QString Text;
    QByteArray Data;
    TWPRTFExtraDataMode Mode = wpxText;
    int SubType = 0;
    TWPRTFExtraDataOptions Options;
};

// The text part. Pictures are shown from the document's picture records on demand.
class WPTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit WPTextDocument(WPDocument *owner);
    WPDocument *owner() const { return m_owner; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    WPDocument *m_owner;
};

class WPDocument : public QObject
{
    Q_OBJECT
public:
    explicit WPDocument(QObject *parent = nullptr);
    ~WPDocument() override;

    QTextDocument *textDocument() const { return m_text; }

    // Empties text and records; items marked wpxDoNotRemoveOnClear stay.
    void clear();

    // Load and save by format name ("RTF", "ANSI", "TXT", "HTML", ...). A load that is
    // not of the named format leaves an empty document and returns false. Files are written
    // through a temporary file beside the target, so that a failed save leaves an existing
    // file as it was.
    bool load(QIODevice *device, const QString &formatName);
    bool save(QIODevice *device, const QString &formatName, const QString &savePath = QString());
    bool loadFromFile(const QString &fileName, const QString &formatName);
    bool saveToFile(const QString &fileName, const QString &formatName);
    // Why the last load or save failed (the system's error text, "not an RTF file" ...);
    // empty after one that succeeded.
    QString errorString() const { return m_errorString; }

    // Inserts another document's text at the cursor with what belongs to it: its pictures
    // (taking new ids in this document), fields and bookmarks; lists and tables come with
    // the text. The cursor ends after the inserted text.
    void insertDocument(QTextCursor &cursor, const WPDocument &other);
    // The pictures this document's text names that are source's pictures (text copied from
    // source) become pictures of this document, under ids of its own.
    void adoptPictures(const WPDocument &source);

    // Document-wide settings.
    int ansiCodePage() const { return m_ansiCodePage; }
    void setAnsiCodePage(int cp) { m_ansiCodePage = cp; }
    int defaultLanguage() const { return m_defaultLanguage; }
    void setDefaultLanguage(int lang) { m_defaultLanguage = lang; }
    QList<WPFontInfo> &fonts() { return m_fonts; }
    const QList<WPFontInfo> &fonts() const { return m_fonts; }
    int defaultFont() const { return m_defaultFont; }
    void setDefaultFont(int index) { m_defaultFont = index; }
    // Default fonts by script, as indexes into fonts() (-1: none given): that of
    // complex-script text, and those the style sheet gives by kind of character.
    enum ScriptFont
    {
        ComplexDefault = 0,
        StyleEastAsian,
        StyleLowAnsi,
        StyleHighAnsi,
        StyleComplex,
        ScriptFonts
    };
    int scriptFont(ScriptFont kind) const { return m_scriptFonts[kind]; }
    void setScriptFont(ScriptFont kind, int index) { m_scriptFonts[kind] = index; }
    QList<WPStyle> &styles() { return m_styles; }
    const QList<WPStyle> &styles() const { return m_styles; }
    const WPStyle *style(int number, WPStyle::Kind kind) const;

    // Page setup and sections.
    WPPageSetup &pageSetup() { return m_pageSetup; }
    const WPPageSetup &pageSetup() const { return m_pageSetup; }
    bool facingPages() const { return m_facingPages; }
    void setFacingPages(bool on) { m_facingPages = on; }
    QList<WPSection> &sections() { return m_sections; }
    const QList<WPSection> &sections() const { return m_sections; }
    WPSection *section(int id);
    int LastSectionID() const { return m_lastSectionId; }
    void setLastSectionID(int id) { m_lastSectionId = id; }

    // Headers and footers (their texts are owned by this document).
    QList<WPHeaderFooter> &headersFooters() { return m_headersFooters; }
    const QList<WPHeaderFooter> &headersFooters() const { return m_headersFooters; }
    QTextDocument *headerFooter(WPHeaderFooter::Kind kind, WPHeaderFooter::Range range, int sectionId, bool create);

    // Fields and bookmarks, in the main text or in a header or footer.
    QList<WPField> &fields() { return m_fields; }
    const QList<WPField> &fields() const { return m_fields; }
    WPField &insertField(QTextCursor &cursor, const QString &code, const QString &result,
        const QTextCharFormat &format = QTextCharFormat());
    QList<WPBookmark> &bookmarks() { return m_bookmarks; }
    const QList<WPBookmark> &bookmarks() const { return m_bookmarks; }

    // Pictures: records by id; the text holds an object character naming the id.
    int addPicture(WPPicture picture);
    WPPicture *picture(int id);
    const WPPicture *picture(int id) const;
    const QHash<int, WPPicture> &pictures() const { return m_pictures; }
    void insertPicture(
        QTextCursor &cursor, const WPPicture &picture, const QTextCharFormat &format = QTextCharFormat());
    static int pictureIdAt(const QTextCharFormat &format);

    // Document information.
    WPDocumentInfo &info() { return m_info; }
    const WPDocumentInfo &info() const { return m_info; }

    // Document-wide RTF words the document does not model (footnote and endnote
    // numbering), as the file gave them ("\\ftnstart5\\ftnnar"); written back.
    QByteArray &keptRtfWords() { return m_keptRtfWords; }
    const QByteArray &keptRtfWords() const { return m_keptRtfWords; }

    // RTF variables.
    QList<WPExtraDataItem> &extraData() { return m_extraData; }
    const QList<WPExtraDataItem> &extraData() const { return m_extraData; }
    WPExtraDataItem *findExtraData(const QString &name, TWPRTFExtraDataMode mode);

    // Owned text of a header or footer, made by this document.
    QTextDocument *createSubText();

signals:
    // Fired just before a writer writes the document (savePath: folder of the target).
    void beforeSaveToStream(wp::WPTextWriter *writer, const QString &savePath);
    // Fired by writers for each picture before they write it; a handler may set
    // *dontSave to keep the writer from writing the picture.
    void prepareImageForSaving(wp::WPTextWriter *writer, wp::WPPicture *picture, bool *dontSave);

public:
    // A handler of the two signals above whose error must end the save hands it here instead
    // of raising it through the signal; the save raises it once the signal has returned.
    void FailSave(std::exception_ptr error) { m_saveError = std::move(error); }
    // Raises an error a handler handed over, if any.
    void raiseSaveError();

private:
    std::exception_ptr m_saveError;
    WPTextDocument *m_text;
    int m_ansiCodePage;
    int m_defaultLanguage = 1033;
    int m_defaultFont = 0;
    int m_scriptFonts[ScriptFonts] = {-1, -1, -1, -1, -1};
    bool m_facingPages = false;
    QList<WPFontInfo> m_fonts;
    QList<WPStyle> m_styles;
    WPPageSetup m_pageSetup;
    QList<WPSection> m_sections;
    int m_lastSectionId = 0;
    QList<WPHeaderFooter> m_headersFooters;
    QList<WPField> m_fields;
    QList<WPBookmark> m_bookmarks;
    QHash<int, WPPicture> m_pictures;
    int m_nextPictureId = 1;
    QList<WPExtraDataItem> m_extraData;
    QString m_errorString;
    // Renames the picture characters of text by oldId -> newId.
    static void renamePictures(QTextDocument *text, const QHash<int, int> &newIds);
    WPDocumentInfo m_info;
    QByteArray m_keptRtfWords;
};

// Named integer values among the RTF variables: the first wpxData item of that name
// (letter case ignored); up to 4 bytes, least significant first, over the default.
qint32 GetExtraDataInteger(WPDocument *data, const QString &name, qint32 defaultValue);
int SetExtraDataInteger(WPDocument *data, const QString &name, qint32 value);

// The code page number the build's ANSI setting names ("windows-1252" gives 1252).
int defaultAnsiCodePage();

} // namespace wp
