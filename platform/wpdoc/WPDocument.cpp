/*
 * Keeps a word-processing document as a QTextDocument together with what lies beside the text:
 * fields, bookmarks, pictures, headers and footers, sections and extra data. A picture is tied to
 * the text by an id in the format of its object character; when the text asks for the image of
 * that name, the document finds the picture and decodes it. Fields and bookmarks hold cursors, so
 * they move with the text. Loading and saving pick a reader or writer by format name and hand it
 * this object. Picture ids hold within one document, so text taken from another has to be
 * renumbered.
 */
#include "WPDocument.h"
#include "WPDocumentIO.h"
#include "WPFormats.h"
#include "WPGraphicFormats.h"

#include <qnbuildconfig.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QtEndian>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>

namespace wp {

int defaultAnsiCodePage()
{
    // The build's code page name does not change: it is read once.
    static const int codePage = [] {
        const QByteArray name = QByteArray(QN_ANSI_CODEPAGE).toLower();
        static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
        const auto m = digits.match(QString::fromLatin1(name));
        const int cp = m.hasMatch() ? m.captured(1).toInt() : 0;
        return cp > 0 ? cp : 1252;
    }();
    return codePage;
}

// The first word, in upper or lower case, picks the type: mergefield "First Name" gives MergeField
// with the name First Name. An unlisted word gives NamedText with that word, as it was written,
// for a name. PAGE, DATE and the like leave the name empty. The name pointer may be null.
FieldType WPField::typeOfCode(const QString &code, QString *name)
{
    const QString trimmed = code.trimmed();
    const QString word = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
    QString rest =
        trimmed.mid(trimmed.indexOf(QLatin1Char(' ')) < 0 ? trimmed.size() : trimmed.indexOf(QLatin1Char(' ')))
            .trimmed();
    auto firstArgument = [&rest]() {
        if (rest.startsWith(QLatin1Char('"'))) {
            const int close = rest.indexOf(QLatin1Char('"'), 1);
            return rest.mid(1, close < 0 ? -1 : close - 1);
        }
        return rest.section(QLatin1Char(' '), 0, 0);
    };
    FieldType type = FieldType::NamedText;
    QString n;
    if (word == QLatin1String("PAGE"))
        type = FieldType::wpoPageNumber;
    else if (word == QLatin1String("NEXTPAGE"))
        type = FieldType::wpoNextPage;
    else if (word == QLatin1String("PRIORPAGE"))
        type = FieldType::wpoPriorPage;
    else if (word == QLatin1String("NUMPAGES"))
        type = FieldType::wpoNumPages;
    else if (word == QLatin1String("DATE"))
        type = FieldType::wpoDate;
    else if (word == QLatin1String("TIME"))
        type = FieldType::wpoTime;
    else if (word == QLatin1String("MERGEFIELD")) {
        type = FieldType::MergeField;
        n = firstArgument();
    } else if (word == QLatin1String("FORMTEXT"))
        type = FieldType::FormText;
    else if (word == QLatin1String("HYPERLINK")) {
        type = FieldType::Hyperlink;
        n = firstArgument();
    } else if (word.isEmpty())
        type = FieldType::Unknown;
    else
        n = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (name)
        *name = n;
    return type;
}

namespace {

// What is left of a length after cutting both ends. A negative cut adds space, at
// most the length itself; a cut that leaves nothing is not applied.
qint64 croppedLength(qint64 length, qint64 cutA, qint64 cutB)
{
    // A length of 1440 cut by 144 on one side gives 1296. Cut by 1000 and 600 nothing would be
    // left, so it stays 1440. A cut of -3000 counts as -1440, which doubles the length.
    const qint64 left = length - qMax(cutA, -length) - qMax(cutB, -length);
    return left > 0 ? left : length;
}

} // namespace

int WPPicture::widthTwips() const
{
    // Without a goal size the source's pixels count at 96 to the inch, 15 twips each. The crop
    // comes off before the scale: 2880 twips with 288 cut and a scale of 50 give 1296.
    const int goal = goalWidthTwips ? goalWidthTwips : sourceWidth * 15;
    return int(croppedLength(goal, cropLeftTwips, cropRightTwips) * scaleX / 100);
}

int WPPicture::heightTwips() const
{
    const int goal = goalHeightTwips ? goalHeightTwips : sourceHeight * 15;
    return int(croppedLength(goal, cropTopTwips, cropBottomTwips) * scaleY / 100);
}

TTextObjWrap WPShapeInfo::wrapOf(int kind, int side)
{
    if (kind != 2 && kind != 4) // above and below only, none, or through
        return wpwrNone;
    return side == 1 ? wpwrLeft : side == 2 ? wpwrRight : side == 3 ? wpwrAutomatic : wpwrBoth;
}

QString WPShapeInfo::property(QLatin1String name, const QString &def) const
{
    for (const auto &p : properties)
        if (p.first == name)
            return p.second;
    return def;
}

namespace {

// The relation a "posrelh" or "posrelv" property names: margin, page, column or paragraph;
// a character or line counts as its column or paragraph.
WPShapeInfo::Relation namedRelation(const QString &value, WPShapeInfo::Relation def)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok)
        return def;
    switch (v) {
    case 0: return WPShapeInfo::Margin;
    case 1: return WPShapeInfo::Page;
    case 2:
    case 3: return WPShapeInfo::ColumnOrParagraph;
    default: return def;
    }
}

} // namespace

// Three sources in order: the shape's own relation, the posrelh property where the shape's own is
// to be ignored, and the position mode when neither gives one. Unlike the vertical relation, one
// found here is used in every position mode.
WPShapeInfo::Relation WPPicture::horizontalRelation() const
{
    WPShapeInfo::Relation r = shape.horizontal;
    if (shape.ignoreHorizontal)
        r = namedRelation(shape.property(QLatin1String("posrelh")), r);
    if (r != WPShapeInfo::NotGiven)
        return r;
    return position == wpotPage ? WPShapeInfo::Page : WPShapeInfo::ColumnOrParagraph;
}

WPShapeInfo::Relation WPPicture::verticalRelation() const
{
    WPShapeInfo::Relation r = shape.vertical;
    if (shape.ignoreVertical)
        r = namedRelation(shape.property(QLatin1String("posrelv")), r);
    // A relation that does not fit the position mode (the paragraph for a picture placed
    // on the page, page or margin for one placed at its paragraph) is not used.
    if (r != WPShapeInfo::NotGiven && (r == WPShapeInfo::ColumnOrParagraph) == (position != wpotPage))
        return r;
    return position == wpotPage ? WPShapeInfo::Page : WPShapeInfo::ColumnOrParagraph;
}

// The wrap mode alone cannot decide this: wrapOf gives wpwrNone for kind 1 as well as for kind 3,
// and a picture of kind 1 still makes room.
bool WPPicture::makesRoom() const
{
    return position != wpotChar && !underText && !(shape.wrapKind == 3 && wrap == wpwrNone);
}

QMargins WPPicture::wrapDistanceTwips() const
{
    // Files give the distances in EMU (914400 an inch); where a file gives none, an eighth of
    // an inch beside the picture and nothing above and below it, as other word processors
    // keep them too.
    auto twips = [this](const char *name, int def) {
        bool ok = false;
        const qint64 emu = shape.property(QLatin1String(name)).toLongLong(&ok);
        // 635 EMU make a twip, so 114300 gives 180. A distance below 0 counts as 0 and one above
        // 22 inches as 31680 twips. A given 0 stays 0 and does not take the default.
        return ok ? int(qBound<qint64>(0, emu, 914400LL * 22) / 635) : def;
    };
    return QMargins(twips("dxWrapDistLeft", 180), twips("dyWrapDistTop", 0), twips("dxWrapDistRight", 180),
        twips("dyWrapDistBottom", 0));
}

QRect WPPicture::cropRect(const QSize &imageSize) const
{
    const QRect whole(QPoint(0, 0), imageSize);
    if (imageSize.isEmpty() || !(cropLeftTwips || cropTopTwips || cropRightTwips || cropBottomTwips))
        return whole;
    // Crops are twips of the picture's intended size; the image may have another.
    const qint64 goalW = goalWidthTwips ? goalWidthTwips : sourceWidth ? sourceWidth * 15 : imageSize.width() * 15;
    const qint64 goalH = goalHeightTwips ? goalHeightTwips : sourceHeight ? sourceHeight * 15 : imageSize.height() * 15;
    const qint64 w = imageSize.width(), h = imageSize.height();
    auto toPixels = [](qint64 twips, qint64 pixels, qint64 goal) {
        return qMax(-pixels, twips * pixels / qMax<qint64>(1, goal));
    };
    // An image 200 pixels wide with a goal of 1500 twips loses 20 pixels for a crop of 150. A
    // negative crop adds at most the image's own size on each side, as in croppedLength, and makes
    // the rectangle reach outside the image, which decode has to handle.
    const qint64 l = toPixels(cropLeftTwips, w, goalW), r = toPixels(cropRightTwips, w, goalW);
    const qint64 t = toPixels(cropTopTwips, h, goalH), b = toPixels(cropBottomTwips, h, goalH);
    // A crop that leaves nothing on one axis is dropped on both.
    if (w - l - r <= 0 || h - t - b <= 0)
        return whole;
    return QRect(int(l), int(t), int(w - l - r), int(h - t - b));
}

// WPTextDocument::loadResource takes this name apart again, with the text before the colon as the
// URL scheme and the rest as the id, so the two have to change together.
QString WPPicture::resourceName(int id)
{
    return QStringLiteral("qnwp-picture:%1").arg(id);
}

QImage WPPicture::decode() const
{
    QImage image;
    switch (kind) {
    case PictureKind::Png: image.loadFromData(data, "PNG"); break;
    case PictureKind::Jpeg: image.loadFromData(data, "JPEG"); break;
    case PictureKind::Dib:
        // A DIB is a BMP file without its file header.
        image.loadFromData(graphicFileData(*this), "BMP");
        break;
    default: image.loadFromData(data); break;
    }
    if (!image.isNull()) {
        const QRect shown = cropRect(image.size());
        if (shown != image.rect()) {
            // QImage::copy fills what lies outside the image with zero pixels, and those are
            // transparent only in a format with an alpha channel.
            if (!image.rect().contains(shown)) // added space stays transparent
                image = image.convertToFormat(QImage::Format_ARGB32);
            image = image.copy(shown);
        }
    } else {
        // Pictures Qt cannot draw (metafiles) show as a framed placeholder.
        const int w = qBound(8, widthTwips() / 15, 4096);
        const int h = qBound(8, heightTwips() / 15, 4096);
        image = QImage(w, h, QImage::Format_ARGB32);
        image.fill(QColor(240, 240, 240));
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, 0, 0xFF909090);
            image.setPixel(x, h - 1, 0xFF909090);
        }
        for (int y = 0; y < h; ++y) {
            image.setPixel(0, y, 0xFF909090);
            image.setPixel(w - 1, y, 0xFF909090);
        }
    }
    return image;
}

WPTextDocument::WPTextDocument(WPDocument *owner) : QTextDocument(owner), m_owner(owner) {}

QVariant WPTextDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("qnwp-picture")) {
        // A path that is no number gives 0, and ids start at 1, so such a name goes on to Qt's own
        // lookup. addResource keeps the decoded image, which saves decoding it at the next
        // request; a picture changed after that needs its resource replaced too.
        if (const WPPicture *pic = m_owner->picture(name.path().toInt())) {
            const QImage image = pic->decode();
            addResource(type, name, image);
            return image;
        }
    }
    return QTextDocument::loadResource(type, name);
}

WPDocument::WPDocument(QObject *parent)
    : QObject(parent), m_text(new WPTextDocument(this)), m_ansiCodePage(defaultAnsiCodePage())
{
    // What clear() leaves, but on a text that is empty already.
    m_sections = {WPSection()};
}

WPDocument::~WPDocument() = default;

void WPDocument::clear()
{
    m_fields.clear();
    m_bookmarks.clear();
    for (WPHeaderFooter &hf : m_headersFooters)
        delete hf.text;
    m_headersFooters.clear();
    m_text->clear();
    m_pictures.clear();
    m_nextPictureId = 1;
    m_fonts.clear();
    m_styles.clear();
    m_defaultFont = 0;
    std::fill(std::begin(m_scriptFonts), std::end(m_scriptFonts), -1);
    m_facingPages = false;
    m_pageSetup = WPPageSetup();
    m_sections = {WPSection()};
    m_lastSectionId = 0;
    m_info = WPDocumentInfo();
    m_keptRtfWords.clear();
    m_ansiCodePage = defaultAnsiCodePage();
    // Items without wpxDoNotRemoveOnClear go entirely, even with wpxDoNotClear. One that stays
    // loses its text and data but keeps its name, mode and options, unless it has wpxDoNotClear as
    // well.
    m_extraData.erase(std::remove_if(m_extraData.begin(), m_extraData.end(),
                          [](const WPExtraDataItem &i) { return !i.Options.testFlag(wpxDoNotRemoveOnClear); }),
        m_extraData.end());
    for (WPExtraDataItem &item : m_extraData) {
        if (!item.Options.testFlag(wpxDoNotClear)) {
            item.Text.clear();
            item.Data.clear();
        }
    }
}

const WPStyle *WPDocument::style(int number, WPStyle::Kind kind) const
{
    for (const WPStyle &s : m_styles)
        if (s.number == number && s.kind == kind)
            return &s;
    return nullptr;
}

WPSection *WPDocument::section(int id)
{
    for (WPSection &s : m_sections)
        if (s.id == id)
            return &s;
    return nullptr;
}

QTextDocument *WPDocument::createSubText()
{
    // With this document as owner, pictures in the sub text are looked up in the same m_pictures.
    // The owner is also the QObject parent, so the text is freed with the document at the latest.
    auto *doc = new WPTextDocument(this);
    doc->setUndoRedoEnabled(false);
    return doc;
}

QTextDocument *WPDocument::headerFooter(
    WPHeaderFooter::Kind kind, WPHeaderFooter::Range range, int sectionId, bool create)
{
    for (const WPHeaderFooter &hf : m_headersFooters)
        if (hf.kind == kind && hf.range == range && hf.sectionId == sectionId)
            return hf.text;
    if (!create)
        return nullptr;
    WPHeaderFooter hf;
    hf.kind = kind;
    hf.range = range;
    hf.sectionId = sectionId;
    hf.text = createSubText();
    m_headersFooters.append(hf);
    return hf.text;
}

WPField &WPDocument::insertField(
    QTextCursor &cursor, const QString &code, const QString &result, const QTextCharFormat &format)
{
    WPField field;
    field.code = code;
    field.type = WPField::typeOfCode(code, &field.name);
    const int start = cursor.position();
    cursor.insertText(result, format);
    field.result = QTextCursor(cursor.document());
    // The anchor lies at the start of the result and the position at its end. Keeping the position
    // on insert means that text added right behind the field does not become part of its result.
    field.result.setKeepPositionOnInsert(true);
    field.result.setPosition(start);
    field.result.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    m_fields.append(field);
    return m_fields.last();
}

int WPDocument::addPicture(WPPicture picture)
{
    // The id the picture came with is overwritten, so one taken from another document cannot
    // displace a picture here. Numbers are not used again until clear.
    picture.id = m_nextPictureId++;
    m_pictures.insert(picture.id, picture);
    return picture.id;
}

WPPicture *WPDocument::picture(int id)
{
    auto it = m_pictures.find(id);
    return it == m_pictures.end() ? nullptr : &it.value();
}

const WPPicture *WPDocument::picture(int id) const
{
    auto it = m_pictures.constFind(id);
    return it == m_pictures.constEnd() ? nullptr : &it.value();
}

void WPDocument::insertPicture(QTextCursor &cursor, const WPPicture &picture, const QTextCharFormat &format)
{
    const int id = addPicture(picture);
    const WPPicture &pic = m_pictures[id];
    QTextImageFormat image;
    // The given format goes in first, so that the name, size and id set below win over those of an
    // image format passed in.
    image.merge(format);
    image.setName(WPPicture::resourceName(id));
    image.setWidth(twipsToPixels(pic.widthTwips()));
    image.setHeight(twipsToPixels(pic.heightTwips()));
    image.setProperty(CharPictureId, id);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), image);
}

int WPDocument::pictureIdAt(const QTextCharFormat &format)
{
    return format.isImageFormat() ? format.intProperty(CharPictureId) : 0;
}

WPExtraDataItem *WPDocument::findExtraData(const QString &name, TWPRTFExtraDataMode mode)
{
    for (WPExtraDataItem &item : m_extraData)
        if (item.Mode == mode && item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

bool WPDocument::load(QIODevice *device, const QString &formatName)
{
    m_errorString.clear();
    std::unique_ptr<WPTextReader> reader = WPFormatRegistry::readerFor(formatName);
    if (!reader) {
        m_errorString = QStringLiteral("no reader for the format \"%1\"").arg(formatName);
        return false;
    }
    if (!device)
        return false;
    if (!reader->read(device, this)) {
        // A failed read may have filled part of the document, so it is left empty, while an
        // unknown format or a null device leaves it as it was. The message can be set afterwards,
        // as clear does not touch it.
        clear();
        const QString name = formatName.toUpper();
        const bool vowel = !name.isEmpty() && QStringLiteral("AEFHILMNORSX").contains(name.at(0));
        m_errorString = QStringLiteral("not %1 %2 file").arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), name);
        return false;
    }
    return true;
}

bool WPDocument::save(QIODevice *device, const QString &formatName, const QString &savePath)
{
    m_errorString.clear();
    std::unique_ptr<WPTextWriter> writer = WPFormatRegistry::writerFor(formatName, this);
    if (!writer) {
        m_errorString = QStringLiteral("no writer for the format \"%1\"").arg(formatName);
        return false;
    }
    if (!device)
        return false;
    writer->setSavePath(savePath);
    emit beforeSaveToStream(writer.get(), savePath);
    // Exceptions must not pass through Qt's signal emission, so one kept in m_saveError is thrown
    // here, after the signal has returned and before the writer writes.
    raiseSaveError();
    return writer->write(device);
}

void WPDocument::raiseSaveError()
{
    // The exchange empties m_saveError before the throw; otherwise the next save would raise the
    // same error again.
    if (std::exception_ptr error = std::exchange(m_saveError, nullptr))
        std::rethrow_exception(error);
}

bool WPDocument::loadFromFile(const QString &fileName, const QString &formatName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    return load(&file, formatName);
}

bool WPDocument::saveToFile(const QString &fileName, const QString &formatName)
{
    if (!WPFormatRegistry::writerFor(formatName, this)) {
        m_errorString = QStringLiteral("no writer for the format \"%1\"").arg(formatName);
        return false;
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    QString saveError;
    const WPDocumentIO::WriteResult result = WPDocumentIO::writeFile(fileName, [&](QIODevice *device) {
        const bool ok = save(device, formatName, folder);
        saveError = m_errorString;
        return ok;
    });
    // Success clears the message. On failure the reason given by writeFile counts first, and where
    // it is empty the message of save is used, which the callback copied.
    m_errorString = result.ok() ? QString() : result.reason.isEmpty() ? saveError : result.reason;
    return result.ok();
}

void WPDocument::renamePictures(QTextDocument *text, const QHash<int, int> &newIds)
{
    if (newIds.isEmpty())
        return;
    // First found, then changed: a change of format may join fragments.
    QList<QPair<int, QTextImageFormat>> found;
    for (QTextBlock b = text->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int oldId = pictureIdAt(f.charFormat());
            if (!oldId || !newIds.contains(oldId))
                continue;
            QTextImageFormat image = f.charFormat().toImageFormat();
            image.setName(WPPicture::resourceName(newIds[oldId]));
            image.setProperty(CharPictureId, newIds[oldId]);
            // One entry per character, as a fragment can hold several object characters. Each
            // entry is the whole old format with two properties changed, because setCharFormat
            // replaces a format and does not merge.
            for (int i = 0; i < f.length(); ++i)
                found.append({f.position() + i, image});
        }
    }
    QTextCursor c(text);
    // Each position is written once, with an id worked out before, so overlapping ids do not run
    // on: with 1 to 2 and 2 to 3, a character of picture 1 ends at 2 and not at 3.
    for (const auto &[position, image] : std::as_const(found)) {
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(image);
    }
}

// Expects a main text whose picture ids are still those of source. A picture used several times is
// copied once, and an id that source does not have stays in the text unchanged. Headers and
// footers are not walked.
void WPDocument::adoptPictures(const WPDocument &source)
{
    if (&source == this)
        return;
    QHash<int, int> newIds;
    for (QTextBlock b = m_text->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const int id = pictureIdAt(it.fragment().charFormat());
            if (id && !newIds.contains(id))
                if (const WPPicture *pic = source.picture(id))
                    newIds.insert(id, addPicture(*pic));
        }
    }
    renamePictures(m_text, newIds);
}

void WPDocument::insertDocument(QTextCursor &cursor, const WPDocument &other)
{
    if (cursor.document() != m_text || &other == this)
        return;
    // The other document's pictures get ids of this document; their object characters are
    // renamed in a copy of the text before it is inserted.
    QHash<int, int> newIds;
    for (auto it = other.m_pictures.cbegin(); it != other.m_pictures.cend(); ++it)
        newIds.insert(it.key(), addPicture(it.value()));
    std::unique_ptr<QTextDocument> copy(other.m_text->clone());
    renamePictures(copy.get(), newIds);
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // Taken after the selection is removed, as that can move the cursor. Removal and insertion
    // share one edit block and so make one undo step.
    const int start = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(copy.get()));
    cursor.endEditBlock();
    const int end = cursor.position();
    auto mapped = [&](const QTextCursor &range) {
        QTextCursor c(m_text);
        // Position 0 of the other text lands at start, so a range from 10 to 15 inserted at 100
        // becomes 110 to 115. The clamp keeps a range from reaching past the inserted text into
        // what follows.
        c.setPosition(std::clamp(start + range.selectionStart(), start, end));
        c.setPosition(std::clamp(start + range.selectionEnd(), start, end), QTextCursor::KeepAnchor);
        return c;
    };
    // Fields and bookmarks of the other document's main text; those of its headers and
    // footers stay behind with them.
    for (const WPField &f : other.m_fields) {
        if (f.result.document() != other.m_text)
            continue;
        WPField field = f;
        field.result = mapped(f.result);
        field.result.setKeepPositionOnInsert(true);
        m_fields.append(field);
    }
    for (const WPBookmark &b : other.m_bookmarks) {
        if (b.range.document() != other.m_text)
            continue;
        WPBookmark bookmark = b;
        bookmark.range = mapped(b.range);
        bookmark.range.setKeepPositionOnInsert(true);
        m_bookmarks.append(bookmark);
    }
}

qint32 GetExtraDataInteger(WPDocument *data, const QString &name, qint32 defaultValue)
{
    const WPExtraDataItem *item = data ? data->findExtraData(name, wpxData) : nullptr;
    if (!item)
        return defaultValue;
    char bytes[4];
    // The default's bytes are laid down first and the item's go over them, so a short item changes
    // only the low bytes: a single byte 5 over a default of -1 gives 0xFFFFFF05, which is -251. An
    // empty item gives the default, and bytes after the fourth are ignored.
    qToLittleEndian<qint32>(defaultValue, bytes);
    std::memcpy(bytes, item->Data.constData(), size_t(qMin<qsizetype>(4, item->Data.size())));
    return qFromLittleEndian<qint32>(bytes);
}

int SetExtraDataInteger(WPDocument *data, const QString &name, qint32 value)
{
    if (!data)
        return 0;
    WPExtraDataItem *item = data->findExtraData(name, wpxData);
    if (!item) {
        WPExtraDataItem fresh;
        fresh.Name = name;
        fresh.Mode = wpxData;
        // Only an item made here gets these options, so that the number is written to RTF and read
        // back; one already there keeps its own.
        fresh.Options = TWPRTFExtraDataOptions(wpxSaveToRTF) | wpxLoadFromRTF;
        data->extraData().append(fresh);
        item = &data->extraData().last();
    }
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    item->Data = QByteArray(bytes, 4);
    return 4;
}

} // namespace wp
