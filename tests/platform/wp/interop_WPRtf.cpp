// Interoperability: our RTF output of a few fixtures, converted to text by an
// independent word processor running headless, gives the same words as our document.
#include "WPDocument.h"
#include "WPRtf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wp;

namespace {

// Words of a text; list labels and object characters are not compared.
QStringList words(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^(\\d+[.)]|[\\x{2022}\\x{F0B7}\\x{25AA}o\\-*])$"));
    QString t = text;
    t.remove(QChar::ObjectReplacementCharacter);
    t.remove(QChar(0xFEFF));
    QStringList out;
    for (const QString &w : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!label.match(w).hasMatch())
            out.append(w);
    return out;
}

} // namespace

class tst_WPRtfInterop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameText_data();
    void sameText();

private:
    QString m_soffice;
    QTemporaryDir m_dir;
    QHash<QString, QString> m_converted; // fixture -> converted text
    QHash<QString, QString> m_ours;
};

void tst_WPRtfInterop::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        QSKIP("soffice is not installed");
    QVERIFY(m_dir.isValid());
    const QDir fixtures(QStringLiteral(QN_TEST_DATA_DIR "/interop"));
    QStringList written;
    for (const QString &name : fixtures.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        WPDocument doc;
        QVERIFY(doc.loadFromFile(fixtures.filePath(name), QStringLiteral("RTF")));
        const QString out = m_dir.filePath(name);
        QVERIFY(doc.saveToFile(out, QStringLiteral("RTF")));
        m_ours.insert(name, doc.textDocument()->toPlainText());
        written.append(out);
    }
    QVERIFY(!written.isEmpty());
    // One run for all files, with a profile of its own so that nothing is shared with a
    // user's installation or another test run.
    QProcess proc;
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                     QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("txt"))};
    args += written;
    proc.start(m_soffice, args);
    QVERIFY(proc.waitForFinished(400000));
    for (const QString &name : m_ours.keys()) {
        QFile txt(m_dir.filePath(QStringLiteral("txt/") + QFileInfo(name).completeBaseName() + QStringLiteral(".txt")));
        QVERIFY2(txt.open(QIODevice::ReadOnly), qPrintable(proc.readAllStandardError()));
        m_converted.insert(name, QString::fromUtf8(txt.readAll()));
    }
}

void tst_WPRtfInterop::sameText_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : QDir(QStringLiteral(QN_TEST_DATA_DIR "/interop")).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_WPRtfInterop::sameText()
{
    QFETCH(QString, name);
    QVERIFY(m_converted.contains(name));
    QVERIFY(words(m_ours.value(name)).size() > 10);
    QCOMPARE(words(m_converted.value(name)), words(m_ours.value(name)));
}

QTEST_MAIN(tst_WPRtfInterop)
#include "interop_WPRtf.moc"
