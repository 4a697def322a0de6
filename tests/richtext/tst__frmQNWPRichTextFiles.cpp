// The editor window's roads to and from its file, driven as a user drives them: commands from
// the window's actions, typing into the text, the close box, and the questions and file dialogs
// answered as they come up.
#include "_frmQNWPRichText.h"

#include "_dWPRichText.h"
#include "FileErrors.h"
#include "ModalAnswers.h"
#include "PngData.h"
#include "WPDocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

ModalAnswers::Answer pressButton(QMessageBox::StandardButton which)
{
    return [which](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        box->button(which)->click();
    };
}

ModalAnswers::Answer pressText(const QString &text)
{
    return [text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == text) {
                b->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    };
}

ModalAnswers::Answer cancelFileDialog()
{
    return [](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->reject();
    };
}

ModalAnswers::Answer saveAs(const QString &fileName, const QString &filterStart)
{
    return [fileName, filterStart](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        for (const QString &filter : dialog->nameFilters())
            if (filter.startsWith(filterStart))
                dialog->selectNameFilter(filter);
        dialog->selectFile(fileName);
        static_cast<QDialog *>(dialog)->accept(); // as the dialog's own button does
    };
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QImage filled(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QString reread(const QString &path)
{
    TdWPRichText check;
    return check.LoadFromFile(path, true, QStringLiteral("RTF")) ? check.document()->toPlainText()
                                                                 : QStringLiteral("<unread>");
}

} // namespace

class tst__frmQNWPRichTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportWritesACopy();
    void yesThenCancelKeepsTheText_data();
    void yesThenCancelKeepsTheText();
    void failedSaveKeepsTheWindow();
    void listAtTheEndSurvivesTwoSaves();
    void textFileOpensAndSavesAsRtf_data();
    void textFileOpensAndSavesAsRtf();
    void otherFilesAreRefused();
    void emptyFileIsSavedInPlace();

private:
    // Opens `path` as "Edit" does and shows the window.
    void open(const QString &path);
    void run(const char *command);
    void type(const QString &text);

    TfrmQNWPRichText *m_form = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void tst__frmQNWPRichTextFiles::init()
{
    m_dir = new QTemporaryDir;
    m_form = new TfrmQNWPRichText(nullptr);
}

void tst__frmQNWPRichTextFiles::cleanup()
{
    // Whatever a test left, the window goes without asking.
    m_form->WPRichText1->SetModified(false);
    delete m_form;
    m_form = nullptr;
    delete m_dir;
}

void tst__frmQNWPRichTextFiles::open(const QString &path)
{
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    if (!QFileInfo(path).isFile())
        QVERIFY(m_form->SaveToFile(path));
    m_form->LoadFromFile(path);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->WPRichText1->setFocus();
}

void tst__frmQNWPRichTextFiles::run(const char *command)
{
    TBarItem *item = m_form->ItemForCommand(QString::fromLatin1(command));
    QVERIFY2(item && item->BoundAction(), command);
    TActionList::UpdateAllLists();
    QVERIFY2(item->BoundAction()->isEnabled(), command);
    item->BoundAction()->trigger();
}

void tst__frmQNWPRichTextFiles::type(const QString &text)
{
    QTest::keyClick(m_form->WPRichText1->viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_form->WPRichText1->viewport(), text);
}

// File › "Exportieren..." writes HTML beside the text; "Speichern" and the close question keep
// writing the RTF file, pictures included.
void tst__frmQNWPRichTextFiles::exportWritesACopy()
{
    const QString rtf = m_dir->filePath(QStringLiteral("welcome.rtf"));
    const QString html = m_dir->filePath(QStringLiteral("export.htm"));
    const QString png = m_dir->filePath(QStringLiteral("red.png"));
    QVERIFY(writeAll(png, pngData(filled(24, 16, Qt::red))));
    QVERIFY(writeAll(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Anfang\\par}"));
    open(rtf);
    type(QStringLiteral(" eins "));
    QVERIFY(m_form->WPRichText1->InsertGraphicDialog(png));

    {
        ModalAnswers answers({saveAs(html, QStringLiteral("HTML"))});
        run("XA_ExportFile");
        QVERIFY(answers.done());
    }
    QVERIFY2(readAll(html).contains("eins"), readAll(html).constData());
    // The export is a copy: the text still counts as changed, bound to its RTF file.
    QVERIFY(m_form->WPRichText1->Modified());
    QCOMPARE(m_form->WPRichText1->LastFileName(), rtf);
    QVERIFY(!readAll(rtf).contains("eins"));

    type(QStringLiteral("zwei "));
    {
        ModalAnswers none;
        run("XA_Save");
        QCOMPARE(none.seen(), QStringList());
    }
    QVERIFY(!m_form->WPRichText1->Modified());
    QVERIFY(readAll(rtf).startsWith("{\\rtf"));
    QVERIFY(!readAll(html).contains("zwei"));

    type(QStringLiteral("drei"));
    ModalAnswers yes({pressText(QStringLiteral("&Ja"))});
    QVERIFY(m_form->close());
    QCOMPARE(yes.seen(), QStringList{QStringLiteral("Bestätigen: Möchten Sie die Änderungen speichern?")});

    const QString text = reread(rtf);
    QVERIFY2(text.startsWith(QStringLiteral("Anfang")) && text.contains(QStringLiteral(" eins ")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("zwei drei")), qPrintable(text));
    QCOMPARE(text.count(QChar::ObjectReplacementCharacter), 1); // the picture
    QVERIFY(!readAll(html).contains("drei"));
}

void tst__frmQNWPRichTextFiles::yesThenCancelKeepsTheText_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("close the window") << "close";
    QTest::newRow("Neu") << "XA_New";
    QTest::newRow("Laden") << "XA_Load";
}

// A new text without a file: "Ja" to the question, then Cancel in the save-as dialog, keeps the
// window with its text and its changed state.
void tst__frmQNWPRichTextFiles::yesThenCancelKeepsTheText()
{
    QFETCH(QString, road);
    open(m_dir->filePath(QStringLiteral("old.rtf")));
    run("XA_New");
    QVERIFY(m_form->WPRichText1->LastFileName().isEmpty());
    type(QStringLiteral("Neuer Text"));
    QVERIFY(m_form->WPRichText1->Modified());

    if (road == QLatin1String("close")) {
        ModalAnswers answers({pressText(QStringLiteral("&Ja")), cancelFileDialog()});
        QVERIFY(!m_form->close());
        QVERIFY(answers.done());
        QCOMPARE(answers.count(), 2); // the question, then the save-as dialog
        QVERIFY(m_form->isVisible());
    } else {
        ModalAnswers answers({pressButton(QMessageBox::Yes), cancelFileDialog()});
        run(qPrintable(road));
        QVERIFY(answers.done());
        // No open dialog followed the cancelled save.
        QCOMPARE(answers.seen().size(), 2);
    }
    QCOMPARE(m_form->WPRichText1->document()->toPlainText(), QStringLiteral("Neuer Text"));
    QVERIFY(m_form->WPRichText1->Modified());
}

// A save that fails on closing shows why and keeps the window with its text.
void tst__frmQNWPRichTextFiles::failedSaveKeepsTheWindow()
{
    const QString folder = m_dir->filePath(QStringLiteral("gone"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("gone")));
    const QString rtf = folder + QStringLiteral("/text.rtf");
    open(rtf);
    type(QStringLiteral("Wichtig"));
    QVERIFY(QDir(folder).removeRecursively());
    ModalAnswers answers({pressText(QStringLiteral("&Ja")), pressButton(QMessageBox::Ok)});
    QVERIFY(!m_form->close());
    QVERIFY(answers.done());
    QVERIFY2(answers.seen().value(1).contains(QStringLiteral("Cannot create file \"%1\"").arg(rtf)),
        qPrintable(answers.seen().join('\n')));
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->WPRichText1->document()->toPlainText().contains(QStringLiteral("Wichtig")));
}

// A bulleted list whose last item ends the text keeps every bullet through two saves.
void tst__frmQNWPRichTextFiles::listAtTheEndSurvivesTwoSaves()
{
    const QString rtf = m_dir->filePath(QStringLiteral("list.rtf"));
    open(rtf);
    type(QStringLiteral("Einleitung"));
    QTest::keyClick(m_form->WPRichText1->viewport(), Qt::Key_Return);
    run("WPABullets1");
    for (const QString &item :
        {QStringLiteral("Erster Punkt"), QStringLiteral("Zweiter Punkt"), QStringLiteral("Dritter Punkt")}) {
        if (item != QLatin1String("Erster Punkt"))
            QTest::keyClick(m_form->WPRichText1->viewport(), Qt::Key_Return);
        QTest::keyClicks(m_form->WPRichText1->viewport(), item);
    }
    auto bullets = [](QTextDocument *doc) {
        QStringList listed;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.textList())
                listed << b.text();
        return listed;
    };
    const QStringList expected{
        QStringLiteral("Erster Punkt"), QStringLiteral("Zweiter Punkt"), QStringLiteral("Dritter Punkt")};
    QCOMPARE(bullets(m_form->WPRichText1->document()), expected);
    run("XA_Save");
    QByteArray first = readAll(rtf);
    for (int round = 0; round < 2; ++round) {
        TfrmQNWPRichText again(nullptr);
        again.SetFileMode(true);
        QVERIFY(again.LoadFromFile(rtf));
        QCOMPARE(bullets(again.WPRichText1->document()), expected);
        QCOMPARE(again.WPRichText1->document()->begin().text(), QStringLiteral("Einleitung"));
        QVERIFY(!again.WPRichText1->document()->begin().textList());
        // Saved again without a change: the same file.
        QVERIFY(again.SaveToFile(rtf));
        QCOMPARE(readAll(rtf), first);
    }
}

void tst__frmQNWPRichTextFiles::textFileOpensAndSavesAsRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("Hallo Welt\r\nZweite Zeile") << "Hallo Welt\nZweite Zeile";
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e\n")
                           << "Grüße\n";
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFMa\xC3\x9F") << "Maß";
    QTest::newRow("ANSI code page") << QByteArray("Gr\xFC\xDF"
                                                  "e \x80")
                                    << "Grüße €";
}

// A plain-text file opens as its text, bound to the file: "Speichern" writes RTF there.
void tst__frmQNWPRichTextFiles::textFileOpensAndSavesAsRtf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_dir->filePath(QStringLiteral("plain.rtf"));
    QVERIFY(writeAll(path, bytes));
    open(path);
    QCOMPARE(m_form->WPRichText1->document()->toPlainText(), text);
    QVERIFY(!m_form->WPRichText1->Modified());
    QCOMPARE(m_form->WPRichText1->LastFileName(), path);
    type(QStringLiteral("!"));
    ModalAnswers none;
    run("XA_Save");
    QCOMPARE(none.seen(), QStringList());
    QVERIFY(readAll(path).startsWith("{\\rtf"));
    QCOMPARE(reread(path), text + QLatin1Char('!'));
}

// A file that is neither RTF nor text is refused with its name and the reason, before anything
// is shown, and stays as it was; "Edit" shows the error and opens no window.
void tst__frmQNWPRichTextFiles::otherFilesAreRefused()
{
    const QString path = m_dir->filePath(QStringLiteral("bild.rtf"));
    const QByteArray png = pngData(filled(8, 8, Qt::blue));
    QVERIFY(writeAll(path, png));
    m_form->SetFileMode(true);
    QTextCursor(m_form->WPRichText1->document()).insertText(QStringLiteral("vorher"));
    m_form->WPRichText1->SetModified(false);
    try {
        m_form->LoadFromFile(path);
        QFAIL("the load did not raise");
    } catch (const EReadError &error) {
        QCOMPARE(error.message(),
            QStringLiteral("Cannot read file \"%1\". The file is neither an RTF file nor a text file.").arg(path));
    }
    QCOMPARE(m_form->WPRichText1->document()->toPlainText(), QStringLiteral("vorher"));
    QCOMPARE(readAll(path), png);
}

// An empty file opens as an empty text bound to it; "Speichern" writes RTF there at once.
void tst__frmQNWPRichTextFiles::emptyFileIsSavedInPlace()
{
    const QString path = m_dir->filePath(QStringLiteral("leer.rtf"));
    QVERIFY(writeAll(path, QByteArray()));
    open(path);
    QVERIFY(m_form->WPRichText1->document()->isEmpty());
    QCOMPARE(m_form->WPRichText1->LastFileName(), path);
    type(QStringLiteral("Erster Satz."));
    ModalAnswers none;
    run("XA_Save");
    QCOMPARE(none.seen(), QStringList());
    QVERIFY(readAll(path).startsWith("{\\rtf"));
    QCOMPARE(reread(path), QStringLiteral("Erster Satz."));
}

QTEST_MAIN(tst__frmQNWPRichTextFiles)
#include "tst__frmQNWPRichTextFiles.moc"
