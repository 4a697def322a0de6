// Interoperability: the editor's HTML export of a page with a merged-cell table and two
// pictures, rendered by an independent word processor running headless (HTML to PDF, then
// PDF to an image), shows the page's text in its table and both pictures.
#include "_QNWPHTMLWriter.h"
#include "HTMLExportDocuments.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace htmlexport;

class interop__QNWPHTMLWriter : public QObject
{
    Q_OBJECT
private slots:
    void rendered();
};

void interop__QNWPHTMLWriter::rendered()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (soffice.isEmpty() || pdftotext.isEmpty() || pdftoppm.isEmpty())
        QSKIP("soffice or poppler-utils are not installed");
    QNWPHTMLWriterInitialization();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Editor editor;
    loadExportPage(editor);
    const QString page = dir.filePath(QStringLiteral("export.htm"));
    QVERIFY(editor.rich.SaveToFile(page, false, TQNWPHTMLWriter::className()));

    // A profile of its own, so that nothing is shared with a user's installation.
    QProcess proc;
    proc.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--infilter=HTML (StarWriter)"), QStringLiteral("--convert-to"),
                            QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("--outdir"), dir.path(), page});
    QVERIFY(proc.waitForFinished(400000));
    const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
    QVERIFY2(QFile::exists(pdf), qPrintable(proc.readAllStandardError()));

    proc.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(proc.waitForFinished(60000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    for (const char *words : {"Before the table", "one", "two", "three", "merged one and two", "tall",
             "After the table", "A red bitmap:", "and a converted TIFF picture:"})
        QVERIFY2(text.contains(QLatin1String(words)), words);

    proc.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(proc.waitForFinished(60000));
    const QImage image(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!image.isNull());
    // Both pictures show: the bitmap in red, the converted TIFF picture in its blue.
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 240 && c.green() < 16 && c.blue() < 16)
                ++red;
            if (qAbs(c.red() - 0x20) < 16 && qAbs(c.green() - 0x80) < 16 && qAbs(c.blue() - 0xE0) < 16)
                ++blue;
        }
    QVERIFY2(red > 500, qPrintable(QString::number(red)));
    QVERIFY2(blue > 500, qPrintable(QString::number(blue)));
}

QTEST_MAIN(interop__QNWPHTMLWriter)
#include "interop__QNWPHTMLWriter.moc"
