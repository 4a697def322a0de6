// The image list of an HTML save, and the picture files written from the document's save
// events on the editor window's control.
#include "_QNWPHTMLWriter.h"
#include "_WPReportHelper.h"
#include "HTMLExportDocuments.h"

#include "FileErrors.h"
#include "PlatformExceptions.h"
#include "WPGraphicFormats.h"
#include "WPHtmlWriter.h"
#include "WPRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace htmlexport;

namespace {

// Lists plain files only, by name and in sorted order, so a folder that takes a picture's name
// never shows up in the result. A list compared with it has to be sorted the same way.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Encodes a 2 by 2 image to PNG in memory. The buffer writes straight into png.data, so the
// picture holds real PNG bytes that match its kind, and the save can write them under the
// extension png.
WPPicture pngPicture(QColor color)
{
    WPPicture png;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer(&png.data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png.kind = PictureKind::Png;
    png.sourceWidth = png.sourceHeight = 2;
    return png;
}

// A file that cannot be opened reads as empty, so comparing the result with text that is not empty
// also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here marks the running test as failed but returns only from this helper, and the
// caller goes on. The file is closed, and so written out, when the function returns.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// The message of the EFCreateError a save raises; empty when it raises none.
QString createErrorOf(const std::function<void()> &save)
{
    // Only EFCreateError is turned into text; any other exception leaves the test. The callers
    // compare the result with text that is not empty, so a save that raises nothing fails them as
    // well.
    try {
        save();
    } catch (const EFCreateError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each one with the slot
// of the same name ending in _data, running it once for each row. The first tests drive the image
// list alone; the later ones save through an Editor into temporary folders and look at the list,
// the files and the page. Each test builds its own objects, so none depends on what another left
// behind.
class tst__WPReportHelper : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other tests, so the writer's initialization has run
    // before any save that asks for the format TQNWPHTMLWriter.
    void initTestCase() { QNWPHTMLWriterInitialization(); }
    void newList();
    void clearKeepsSettings();
    void destFolder_data();
    void destFolder();
    void beforeSave();
    void graphicExtensions_data();
    void graphicExtensions();
    void threeBitmapsAndTiff_data();
    void threeBitmapsAndTiff();
    void secondSaveStartsAtZero();
    void rtfSaveWritesNoFiles();
    void destFolderHonoured();
    void failuresFailTheSave();
    void pictureNameTaken_data();
    void pictureNameTaken();
    void exportedPage();
};

void tst__WPReportHelper::newList()
{
    // An empty DestFolder is a working state, not an unset one: GetDestFolder then answers with
    // the path of the writer.
    const THTMLImages images;
    QVERIFY(images.CanClear);
    QVERIFY(images.SaveImages);
    QCOMPARE(images.Count(), 0);
    QVERIFY(images.DestFolder.isEmpty() && images.ImagePrefix.isEmpty() && images.Title.isEmpty());
}

// Clear drops the names and the prefix and leaves the folder, the title and both flags. It empties
// the list even while CanClear is false: that flag holds back the clearing at the start of an HTML
// save, not a direct call.
void tst__WPReportHelper::clearKeepsSettings()
{
    THTMLImages images;
    images.Add(QStringLiteral("img0.png"));
    images.DestFolder = QStringLiteral("/pictures");
    images.ImagePrefix = QStringLiteral("p");
    images.Title = QStringLiteral("t");
    // Both flags are set to the opposite of what a new list has, so a Clear that put the defaults
    // back would be noticed.
    images.CanClear = false;
    images.SaveImages = false;
    images.Clear();
    QCOMPARE(images.Count(), 0);
    QVERIFY(images.ImagePrefix.isEmpty());
    QCOMPARE(images.DestFolder, QStringLiteral("/pictures"));
    QCOMPARE(images.Title, QStringLiteral("t"));
    QVERIFY(!images.CanClear);
    QVERIFY(!images.SaveImages);
}

// A folder set on the list wins over the writer's path. Without one the path comes back unchanged,
// even when it is empty too.
void tst__WPReportHelper::destFolder_data()
{
    QTest::addColumn<QString>("destFolder");
    QTest::addColumn<QString>("writerPath");
    QTest::addColumn<QString>("result");
    QTest::newRow("no folder: the writer's") << ""
                                             << "/out"
                                             << "/out";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
    QTest::newRow("folder set") << "/pictures"
                                << "/out"
                                << "/pictures";
}

void tst__WPReportHelper::destFolder()
{
    QFETCH(QString, destFolder);
    QFETCH(QString, writerPath);
    QFETCH(QString, result);
    THTMLImages images;
    images.DestFolder = destFolder;
    QCOMPARE(images.GetDestFolder(writerPath), result);
}

// The caller owns the list through the unique_ptr. The first HTML writer creates it, later ones
// reuse the same object, and a writer of another format neither creates nor clears it.
void tst__WPReportHelper::beforeSave()
{
    WPDocument doc;
    std::unique_ptr<THTMLImages> images;
    WPRtfWriter rtf(&doc);
    HTMLImagesBeforeSaveToStream(images, &rtf);
    QVERIFY(!images); // other writers make no list
    TQNWPHTMLWriter derived(&doc);
    HTMLImagesBeforeSaveToStream(images, &derived);
    QVERIFY(images);
    // This raw pointer is good only as long as later calls keep the object instead of replacing
    // it, which the comparison with images.get() below checks.
    THTMLImages *made = images.get();
    made->Add(QStringLiteral("img0.png"));
    made->ImagePrefix = QStringLiteral("x");
    HTMLImagesBeforeSaveToStream(images, &rtf);
    QCOMPARE(made->Count(), 1); // the last HTML save's list stays readable
    // The built-in writer counts as an HTML writer just as TQNWPHTMLWriter does. CanClear is still
    // true here, so the name and the prefix set above are gone after the call.
    WPHTMLWriter html(&doc);
    HTMLImagesBeforeSaveToStream(images, &html);
    QCOMPARE(images.get(), made);
    QCOMPARE(made->Count(), 0);
    QVERIFY(made->ImagePrefix.isEmpty());
    made->Add(QStringLiteral("img0.png"));
    // With the flag off the next HTML save adds to the list instead of starting over, so the one
    // name stays.
    made->CanClear = false;
    HTMLImagesBeforeSaveToStream(images, &html);
    QCOMPARE(made->Count(), 1);
}

void tst__WPReportHelper::graphicExtensions_data()
{
    // The kind travels as an int, a type that test columns already know, and is cast back in the
    // test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("extension");
    QTest::newRow("PNG") << int(PictureKind::Png) << QByteArray("\x89PNG\r\n\x1a\n") << "png";
    QTest::newRow("JPEG") << int(PictureKind::Jpeg) << QByteArray("\xff\xd8\xff") << "jpg";
    // Forty zero bytes carry no signature, so the extension bmp can come only from the kind. The
    // rows of kind Unknown work the other way round: there the bytes decide.
    QTest::newRow("DIB") << int(PictureKind::Dib) << QByteArray(40, '\0') << "bmp";
    // The length is given because the data holds zero bytes; without it the array would end after
    // the first byte.
    QTest::newRow("WMF") << int(PictureKind::Wmf) << QByteArray("\x01\0\x09\0", 4) << "wmf";
    QTest::newRow("EMF") << int(PictureKind::Emf) << QByteArray(44, '\0') << "emf";
    QTest::newRow("GIF by content") << int(PictureKind::Unknown) << QByteArray("GIF89a") << "gif";
    QTest::newRow("BMP by content") << int(PictureKind::Unknown) << QByteArray("BM....") << "bmp";
    // No extension is the answer for a format that is not written as it stands. In
    // threeBitmapsAndTiff such a picture ends up as a jpg file.
    QTest::newRow("TIFF: none") << int(PictureKind::Unknown) << QByteArray("II*\0", 4) << "";
    QTest::newRow("unknown: none") << int(PictureKind::Unknown) << QByteArray("????") << "";
}

void tst__WPReportHelper::graphicExtensions()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, data);
    QFETCH(QString, extension);
    WPPicture pic;
    pic.kind = PictureKind(kind);
    pic.data = data;
    QCOMPARE(registeredGraphicExtension(graphicKindOf(pic)), extension);
}

// Both HTML formats have to give the same names, files and links, so the whole test runs once for
// each.
void tst__WPReportHelper::threeBitmapsAndTiff_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("built-in HTML") << "HTML";
    QTest::newRow("HTML with column grid") << "TQNWPHTMLWriter";
}

void tst__WPReportHelper::threeBitmapsAndTiff()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    Editor editor;
    editor.add(bitmapPicture(Qt::red));
    editor.add(bitmapPicture(Qt::green));
    editor.add(tiffPicture(5, 2));
    editor.add(bitmapPicture(Qt::blue));
    // Declared outside the block because its bytes are compared with the written file at the end.
    // The block closes the buffer before the picture goes to the editor.
    WPPicture png;
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QBuffer buffer(&png.data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        png.kind = PictureKind::Png;
        png.sourceWidth = png.sourceHeight = 2;
    }
    editor.add(png);
    const QString htmlFile = dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(editor.rich.SaveToFile(htmlFile, false, format));

    // One counter runs over all pictures whatever their extension: the TIFF picture is third and
    // becomes img2.jpg, and the bitmap after it goes on with img3.bmp.
    const QStringList names{QStringLiteral("img0.bmp"), QStringLiteral("img1.bmp"), QStringLiteral("img2.jpg"),
        QStringLiteral("img3.bmp"), QStringLiteral("img4.png")};
    QVERIFY(editor.images);
    QCOMPARE(editor.images->List(), names); // in text order
    QStringList expectedFiles = names;
    expectedFiles << QStringLiteral("page.htm");
    // Sorted to match filesIn. The comparison is exact, so a stray temporary file in the folder
    // would fail it too.
    expectedFiles.sort();
    QCOMPARE(filesIn(dir.path()), expectedFiles);

    // Bitmaps as bitmaps of their colour, the TIFF picture converted to JPEG, the PNG as it came.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("img0.bmp"))).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("img3.bmp"))).pixelColor(1, 1), QColor(Qt::blue));
    QFile jpeg(dir.filePath(QStringLiteral("img2.jpg")));
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    const QByteArray jpegData = jpeg.readAll();
    QVERIFY(jpegData.startsWith("\xff\xd8\xff"));
    // The size is the 5 by 2 the TIFF picture was made with, so the conversion kept its
    // dimensions.
    QCOMPARE(QImage::fromData(jpegData, "JPEG").size(), QSize(5, 2));
    QFile pngFile(dir.filePath(QStringLiteral("img4.png")));
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    QCOMPARE(pngFile.readAll(), png.data);

    QFile html(htmlFile);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    for (const QString &name : names)
        QVERIFY2(page.contains(QStringLiteral("<img src=\"%1\"").arg(name).toUtf8()), qPrintable(name));
    // The page links to its pictures by bare file name and embeds none, unlike a save to a stream.
    QVERIFY(!page.contains("data:image"));
    // No file name may stay behind on the document's pictures once the save is over.
    for (const WPPicture &pic : editor.rich.RTFData()->pictures())
        QVERIFY(pic.StreamName.isEmpty());
}

void tst__WPReportHelper::secondSaveStartsAtZero()
{
    QTemporaryDir dir;
    Editor editor;
    editor.add(bitmapPicture(Qt::red));
    editor.add(bitmapPicture(Qt::green));
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("a.htm")), false, QStringLiteral("HTML")));
    // The second save has to drop this prefix along with the old names. If it stayed, the files
    // would be called old0.bmp and old1.bmp.
    editor.images->ImagePrefix = QStringLiteral("old");
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("b.htm")), false, QStringLiteral("HTML")));
    // Numbering starts again at 0, so the second page uses the same two file names as the first,
    // and the folder holds two pictures for two pages.
    QCOMPARE(editor.images->List(), (QStringList{QStringLiteral("img0.bmp"), QStringLiteral("img1.bmp")}));
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"),
                                      QStringLiteral("img0.bmp"), QStringLiteral("img1.bmp")}));
}

void tst__WPReportHelper::rtfSaveWritesNoFiles()
{
    QTemporaryDir dir;
    Editor editor;
    editor.add(bitmapPicture(Qt::red));
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("a.rtf")), false, QStringLiteral("RTF")));
    // The list is created by the first HTML save, so after an RTF save alone the pointer is still
    // null.
    QVERIFY(!editor.images);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.rtf")});
    // A save to a stream has no folder to put pictures beside: none are written.
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("b.htm")), false, QStringLiteral("HTML")));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    QVERIFY(editor.rich.SaveToStream(&stream, QStringLiteral("HTML")));
    // The list from the file save held one name. The stream save cleared it and added none, and
    // the picture went into the page itself as base64 PNG data.
    QCOMPARE(editor.images->Count(), 0);
    QVERIFY(stream.data().contains("<img src=\"data:image/png;base64,"));
    // The three are a.rtf, b.htm and the img0.bmp of the file save; the stream save added nothing.
    QCOMPARE(filesIn(dir.path()).size(), 3);
}

void tst__WPReportHelper::destFolderHonoured()
{
    QTemporaryDir dir;
    QTemporaryDir pictures;
    Editor editor;
    editor.add(bitmapPicture(Qt::red));
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("a.htm")), false, QStringLiteral("HTML")));
    // The list exists only after an HTML save, which is why a.htm is saved first. The folder set
    // here outlasts the clearing at the start of the next save.
    editor.images->DestFolder = pictures.path();
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("b.htm")), false, QStringLiteral("HTML")));
    QCOMPARE(filesIn(pictures.path()), QStringList{QStringLiteral("img0.bmp")});
    // The list holds the file name without the folder, wherever the picture was written.
    QCOMPARE(editor.images->List(), QStringList{QStringLiteral("img0.bmp")});
}

void tst__WPReportHelper::failuresFailTheSave()
{
    QTemporaryDir dir;
    Editor editor;
    editor.add(bitmapPicture(Qt::red));
    // This save succeeds and creates the list whose settings the failing saves below change.
    QVERIFY(editor.rich.SaveToFile(dir.filePath(QStringLiteral("a.htm")), false, QStringLiteral("HTML")));
    const QString cannot = QStringLiteral("Cannot create file \"%1\". ");

    // A folder that does not exist: the save fails with the picture's path, no HTML file is left.
    editor.images->DestFolder = dir.filePath(QStringLiteral("missing"));
    QString message = createErrorOf(
        [&] { editor.rich.SaveToFile(dir.filePath(QStringLiteral("b.htm")), false, QStringLiteral("HTML")); });
    // Only the start is compared, because the reason after the path comes from the system and
    // differs between platforms.
    QVERIFY2(message.startsWith(cannot.arg(dir.filePath(QStringLiteral("missing/img0.bmp")))), qPrintable(message));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.htm"))));

    // A prefix that would lead out of the folder is refused.
    editor.images->DestFolder.clear();
    // With the flag on, the start of the save would clear the prefix before it was used. The list
    // is therefore emptied by hand, and the prefix is set after Clear, which would wipe it.
    editor.images->CanClear = false;
    editor.images->Clear();
    editor.images->ImagePrefix = QStringLiteral("/../escaped");
    message = createErrorOf(
        [&] { editor.rich.SaveToFile(dir.filePath(QStringLiteral("c.htm")), false, QStringLiteral("HTML")); });
    QVERIFY2(message.endsWith(QLatin1String("leads into another folder.")), qPrintable(message));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("escaped0.bmp"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("c.htm"))));

    // A picture FreeImage cannot read cannot be converted.
    Editor other;
    // These bytes match no known format, so the picture is due for conversion and its name already
    // ends in jpg when that fails. The new editor brings its own list, so the number is 0 and the
    // folder is the page's.
    WPPicture junk;
    junk.data = QByteArray("not a picture at all");
    other.add(junk);
    message = createErrorOf(
        [&] { other.rich.SaveToFile(dir.filePath(QStringLiteral("d.htm")), false, QStringLiteral("HTML")); });
    QCOMPARE(message, cannot.arg(dir.filePath(QStringLiteral("img0.jpg"))) +
                          QStringLiteral("The picture cannot be converted to JPEG."));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d.htm"))));
}

// The pictures are written in the order img0.png to img3.png, so the name the folder takes decides
// how many files exist when the save fails. The folder itself is not in the expected files, since
// filesIn leaves folders out.
void tst__WPReportHelper::pictureNameTaken_data()
{
    QTest::addColumn<QString>("folder");    // the picture file name a folder takes
    QTest::addColumn<QString>("older");     // a picture file an earlier save left, or none
    QTest::addColumn<QStringList>("files"); // the files after the failed save
    QTest::newRow("the first picture's") << "img0.png"
                                         << "" << QStringList{QStringLiteral("page.htm")};
    // Here img0.png is written, img1.png fails, and img0.png has to go again, which leaves only
    // the older page.
    QTest::newRow("the second picture's: the first is removed again") << "img1.png"
                                                                      << "" << QStringList{QStringLiteral("page.htm")};
    // The save gets past img0.png and img1.png and fails at img2.png. Of these img1.png is new and
    // is removed, while img0.png was there before the save and has to remain.
    QTest::newRow("an earlier save's picture stays")
        << "img2.png"
        << "img0.png" << QStringList{QStringLiteral("img0.png"), QStringLiteral("page.htm")};
}

void tst__WPReportHelper::pictureNameTaken()
{
    // A folder stands where a picture file goes: the save ends there with the picture's path
    // and the system's reason, an older page of the same name stays as it was, and no picture
    // file this save made is left.
    QFETCH(QString, folder);
    QFETCH(QString, older);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray olderPage = "<html><body>the older page</body></html>";
    writeAll(page, olderPage);
    if (!older.isEmpty())
        writeAll(dir.filePath(older), "older picture");
    // A directory cannot be opened as a file for writing, even by a user whom file permissions do
    // not stop, so the failure comes at exactly this picture.
    QVERIFY(QDir(dir.path()).mkdir(folder));
    Editor editor;
    for (const QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)})
        editor.add(pngPicture(color));

    const QString message = createErrorOf([&] { editor.rich.SaveToFile(page, false, QStringLiteral("HTML")); });
    const QString named = QStringLiteral("Cannot create file \"%1\". ").arg(dir.filePath(folder));
    // The size check requires some reason to follow the path, whatever its wording.
    QVERIFY2(message.startsWith(named) && message.size() > named.size(), qPrintable(message));
    QCOMPARE(readAll(page), olderPage);
    QCOMPARE(filesIn(dir.path()), files);
    // Removing the files of the failed save must not take the folder with it.
    QVERIFY(QFileInfo(dir.filePath(folder)).isDir());
    // The failed save left no folder behind: a save to a stream writes no files there.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    QVERIFY(editor.rich.SaveToStream(&stream, QStringLiteral("RTF")));
    QCOMPARE(filesIn(dir.path()), files);

    // Without the folder the next save writes every picture from 0.
    QVERIFY(QDir(dir.path()).rmdir(folder));
    QVERIFY(editor.rich.SaveToFile(page, false, QStringLiteral("HTML")));
    // The failed save had already begun counting. The list is cleared at the start of this one, so
    // the four pictures are img0.png to img3.png and the last link in the page is img3.png.
    QCOMPARE(editor.images->Count(), 4);
    QVERIFY(readAll(page).contains("<img src=\"img3.png\""));
}

void tst__WPReportHelper::exportedPage()
{
    // A page with a merged-cell table and two pictures, as the editor exports it.
    Editor editor;
    loadExportPage(editor);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.htm"));
    QVERIFY(editor.rich.SaveToFile(file, false, TQNWPHTMLWriter::className()));
    QCOMPARE(editor.images->List(), (QStringList{QStringLiteral("img0.bmp"), QStringLiteral("img1.jpg")}));
    QFile html(file);
    QVERIFY(html.open(QIODevice::ReadOnly));
    // Only the span tags are removed, not the text inside them, so the checks below can match
    // cells without their character formatting.
    const QByteArray page =
        QString::fromUtf8(html.readAll()).remove(QRegularExpression(QStringLiteral("<span[^>]*>|</span>"))).toUtf8();
    // 160, 80 and 160 pixels; the merged cell spans the first two, the tall one two rows.
    QVERIFY2(page.contains("<col width=\"80\" />\r\n<col width=\"80\" />\r\n<col width=\"80\" />\r\n"
                           "<col width=\"160\" />\r\n</colgroup>"),
        page.constData());
    // The grid has four columns of 80, 80, 80 and 160 pixels. The cell of 160 takes the first two,
    // because the last row has a cell edge at 80 that divides them.
    QVERIFY2(page.contains("<tr><td colspan=\"2\">one</td><td>two</td><td>three</td></tr>"), page.constData());
    // The merged cell is 160 + 80 = 240 pixels wide, which is three grid columns of 80.
    QVERIFY2(page.contains("<td colspan=\"3\">merged one and two</td><td rowspan=\"2\">tall</td>"), page.constData());
    // Cell a takes 80 pixels and b takes 80 + 80. The fourth column is filled by the tall cell
    // from the row above, so this row has only two cells.
    QVERIFY2(page.contains("<tr><td>a</td><td colspan=\"2\">b</td></tr>"), page.constData());
    // Every row and cell opened is closed, but the grid row's "<td ... />".
    QCOMPARE(page.count("<tr"), page.count("</tr>"));
    // Line ends of the form "/>" belong to the col tags and to the grid row's cells, so taking
    // away the col tags leaves the cells that have no closing tag. With 4 col tags and 4 grid
    // cells that is 8 - 4 = 4, to be subtracted from all "<td". The space in "<col " keeps
    // "<colgroup>" out of the count.
    QCOMPARE(page.count("<td") - page.count("\" />\r\n") + page.count("<col "), page.count("</td>"));
}

// The test class is declared in a source file, so its moc output has to be included after it;
// without that the members Q_OBJECT declares would have no definition.
QTEST_MAIN(tst__WPReportHelper)
#include "tst__WPReportHelper.moc"
