#include "Screenshot.h"
#include "WPRichText.h"
#include "WPSpellCheckDlg.h"
#include "WPSpellController.h"
#include "WPSpellSetupDlg.h"
#include "WPThesaurus.h"
#include "WPThesaurusDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Answers the next modal dialog of type T with answer, once it shows.
template <typename T> void answerDialog(std::function<void(T *)> answer)
{
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(qobject_cast<T *>(QApplication::activeModalWidget()));
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // A failing check leaves the answer early: the dialog closes all the same.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        answer(dialog);
    });
}

} // namespace

class tst_WPSpellDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void spellCheckChangeAndIgnore();
    void spellCheckButtons_data();
    void spellCheckButtons();
    void spellCheckStartsAtTheCursorAndWraps();
    void thesaurusLookup_data();
    void thesaurusLookup();
    void thesaurusReplaces();
    void setupShowsAndKeeps();
    void setupOfALockedController();

private:
    void setText(const QString &text);
    QTemporaryDir m_dir;
    TWPSpellController *m_controller = nullptr;
    TWPRichText *m_edit = nullptr;
};

void tst_WPSpellDialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    m_controller = new TWPSpellController(this);
    m_controller->SetRegistryPath(QStringLiteral("Software\\Quorra Tests\\WPSpell"));
    for (const char *name : {"de_DE", "de_AT", "en_US"})
        QVERIFY(
            m_controller->LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/%1.DCT").arg(QLatin1String(name))) >= 0);
    m_controller->SetActive(true);
    m_edit = new TWPRichText;
    m_edit->resize(600, 300);
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit));
}

void tst_WPSpellDialogs::init()
{
    const QString user = m_dir.filePath(QStringLiteral("user%1").arg(QTest::currentDataTag()));
    QDir().mkpath(user);
    m_controller->SetInitialDirectory(user);
    m_controller->SetCurrentLanguage(1031);
    m_controller->SetLocked(false);
}

void tst_WPSpellDialogs::setText(const QString &text)
{
    m_edit->document()->setPlainText(text);
    m_edit->SetCPPosition(0);
    m_edit->SetModified(false);
}

void tst_WPSpellDialogs::spellCheckChangeAndIgnore()
{
    setText(QStringLiteral("Das Hauss ist ein Hauss am Bahnhoff."));
    QStringList seen;
    answerDialog<TWPSpellCheckDlg>([&](TWPSpellCheckDlg *dlg) {
        seen << dlg->CurrentWord();
        QCOMPARE(seen.last(), QStringLiteral("Hauss"));
        auto *suggestions = dlg->findChild<QListWidget *>(QStringLiteral("lbSuggestions"));
        QVERIFY(suggestions->count() > 0);
        QCOMPARE(suggestions->item(0)->text(), QStringLiteral("Haus"));
        QCOMPARE(m_edit->textCursor().selectedText(), QStringLiteral("Hauss"));
        screenshot(dlg, QStringLiteral("wp-spell-dialog"));
        dlg->Ignore();
        seen << dlg->CurrentWord();
        dlg->findChild<QLineEdit *>(QStringLiteral("edChangeTo"))->setText(QStringLiteral("Haus"));
        dlg->Change();
        seen << dlg->CurrentWord();
        dlg->findChild<QLineEdit *>(QStringLiteral("edChangeTo"))->setText(QStringLiteral("Bahnhof"));
        dlg->Change();
        QVERIFY(dlg->Finished());
        dlg->reject();
    });
    m_edit->StartSpellCheck(wpStartSpellCheck);
    QCOMPARE(seen, (QStringList{"Hauss", "Hauss", "Bahnhoff"}));
    QCOMPARE(m_edit->document()->toPlainText(), QStringLiteral("Das Hauss ist ein Haus am Bahnhof."));
    QVERIFY(m_edit->Modified());
    // The changes are edits like any other.
    m_edit->document()->undo();
    m_edit->document()->undo();
    QCOMPARE(m_edit->document()->toPlainText(), QStringLiteral("Das Hauss ist ein Hauss am Bahnhoff."));
}

void tst_WPSpellDialogs::spellCheckButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("change all") << "Hauss und Hauss, Hauss."
                                << "change all"
                                << "Haus und Haus, Haus." << QStringList{"Hauss"};
    QTest::newRow("ignore all") << "Hauss und Hauss, Quarkx."
                                << "ignore all"
                                << "Hauss und Hauss, Quarkx." << QStringList{"Hauss", "Quarkx"};
    QTest::newRow("change in a read-only text") << "Das Hausst."
                                                << "read-only change"
                                                << "Das Hausst." << QStringList{"Hausst"};
    QTest::newRow("add") << "Quorrix und Quorrix."
                         << "add"
                         << "Quorrix und Quorrix." << QStringList{"Quorrix"};
    QTest::newRow("all right") << "Das Haus."
                               << "ignore"
                               << "Das Haus." << QStringList{};
    QTest::newRow("empty") << ""
                           << "ignore"
                           << "" << QStringList{};
}

void tst_WPSpellDialogs::spellCheckButtons()
{
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, after);
    QFETCH(QStringList, stops);
    setText(text);
    m_edit->SetReadOnly(button == QLatin1String("read-only change"));
    const auto writable = qScopeGuard([this] { m_edit->SetReadOnly(false); });
    TWPSpellCheckDlg dlg(m_controller, m_edit);
    QStringList seen;
    for (int guard = 0; !dlg.Finished() && guard < 10; ++guard) {
        seen << dlg.CurrentWord();
        if (button == QLatin1String("read-only change")) {
            QVERIFY(!dlg.findChild<QPushButton *>(QStringLiteral("btnChange"))->isEnabled());
            dlg.Change();
            QCOMPARE(dlg.CurrentWord(), seen.last());
            dlg.Ignore();
        } else if (button == QLatin1String("change all")) {
            dlg.findChild<QLineEdit *>(QStringLiteral("edChangeTo"))->setText(QStringLiteral("Haus"));
            dlg.ChangeAll();
        } else if (button == QLatin1String("ignore all")) {
            dlg.IgnoreAll();
        } else if (button == QLatin1String("add")) {
            dlg.AddToDictionary();
        } else {
            dlg.Ignore();
        }
    }
    QVERIFY(dlg.Finished());
    QCOMPARE(dlg.CurrentWord(), QString());
    QCOMPARE(seen, stops);
    QCOMPARE(m_edit->document()->toPlainText(), after);
    if (button == QLatin1String("add")) {
        QFile words(m_controller->UserDictionaryPath());
        QVERIFY(words.open(QIODevice::ReadOnly));
        QCOMPARE(words.readAll(), QByteArray("Quorrix\n"));
    }
}

void tst_WPSpellDialogs::spellCheckStartsAtTheCursorAndWraps()
{
    setText(QStringLiteral("Erstes Hausss.\nZweites Bahnhoff.\nDrittes Quarkz."));
    // The cursor inside "Bahnhoff": the word is checked whole, then on to the end, then
    // from the start back to where it began.
    m_edit->SetCPPosition(m_edit->document()->toPlainText().indexOf(QStringLiteral("hoff")));
    TWPSpellCheckDlg dlg(m_controller, m_edit);
    QStringList seen;
    for (int guard = 0; !dlg.Finished() && guard < 10; ++guard) {
        seen << dlg.CurrentWord();
        dlg.findChild<QLineEdit *>(QStringLiteral("edChangeTo"))->setText(seen.last() + QStringLiteral("x"));
        dlg.Change();
    }
    QCOMPARE(seen.join(QLatin1Char(',')), QStringLiteral("Bahnhoff,Quarkz,Hausss"));
    QCOMPARE(
        m_edit->document()->toPlainText(), QStringLiteral("Erstes Hausssx.\nZweites Bahnhoffx.\nDrittes Quarkzx."));
}

void tst_WPSpellDialogs::thesaurusLookup_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("synonym");
    QTest::newRow("schnell") << 1031 << "schnell"
                             << "rasch";
    QTest::newRow("Schnell at a sentence start") << 1031 << "Schnell"
                                                 << "rasch";
    QTest::newRow("schnell in Austria") << 3079 << "schnell"
                                        << "rasch";
    QTest::newRow("quick") << 1033 << "quick"
                           << "speedy";
    QTest::newRow("unknown word") << 1031 << "Quorrix"
                                  << "";
}

void tst_WPSpellDialogs::thesaurusLookup()
{
    QFETCH(int, language);
    QFETCH(QString, word);
    QFETCH(QString, synonym);
    const auto thesaurus = TWPThesaurus::forLanguage(language);
    QVERIFY(thesaurus);
    QStringList all;
    for (const TWPThesaurus::Meaning &m : thesaurus->Lookup(word))
        all << m.Synonyms;
    if (synonym.isEmpty())
        QVERIFY(all.isEmpty());
    else
        QVERIFY2(all.contains(synonym), qPrintable(all.join(QLatin1Char(','))));
    QVERIFY(!TWPThesaurus::forLanguage(1036));
    QVERIFY(!TWPThesaurus::forLanguage(1031, m_dir.filePath(QStringLiteral("nothing"))));
}

void tst_WPSpellDialogs::thesaurusReplaces()
{
    setText(QStringLiteral("Er läuft schnell nach Hause."));
    m_edit->SetCPPosition(11);
    answerDialog<TWPThesaurusDlg>([&](TWPThesaurusDlg *dlg) {
        QVERIFY(!dlg->Meanings().isEmpty());
        QVERIFY(dlg->Synonyms().contains(QStringLiteral("rasch")));
        dlg->SelectSynonym(int(dlg->Synonyms().indexOf(QStringLiteral("rasch"))));
        QCOMPARE(dlg->ReplaceWith(), QStringLiteral("rasch"));
        screenshot(dlg, QStringLiteral("wp-thesaurus"));
        QCOMPARE(dlg->Meanings().first(), QStringLiteral("schnell (Hauptform)"));
        dlg->SelectSynonym(int(dlg->Synonyms().indexOf(QStringLiteral("geschwind (veraltend)"))));
        QCOMPARE(dlg->ReplaceWith(), QStringLiteral("geschwind"));
        dlg->SelectSynonym(int(dlg->Synonyms().indexOf(QStringLiteral("rasch"))));
        dlg->Replace();
    });
    m_edit->StartSpellCheck(wpStartThesuarus);
    QCOMPARE(m_edit->document()->toPlainText(), QStringLiteral("Er läuft rasch nach Hause."));
}

void tst_WPSpellDialogs::setupShowsAndKeeps()
{
    answerDialog<TWPSpellSetupDlg>([&](TWPSpellSetupDlg *dlg) {
        auto *list = dlg->findChild<QTreeWidget *>(QStringLiteral("tvDictionaries"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("de_AT"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("German (Austria)"));
        auto *language = dlg->findChild<QComboBox *>(QStringLiteral("cbLanguage"));
        QCOMPARE(language->count(), 3);
        QCOMPARE(language->currentText(), QStringLiteral("German"));
        language->setCurrentIndex(language->findData(1033));
        dlg->findChild<QCheckBox *>(QStringLiteral("chkIgnoreWithDigits"))->setChecked(true);
        screenshot(dlg, QStringLiteral("wp-spell-setup"));
        dlg->accept();
    });
    m_edit->StartSpellCheck(wpShowSpellCheckSetup);
    QCOMPARE(m_controller->CurrentLanguage(), 1033);
    QCOMPARE(m_controller->OptionFlags(), WPSpellOption::IgnoreWithDigits);
    QSettings kept(QStringLiteral("Quorra Tests"), QStringLiteral("WPSpell"));
    QCOMPARE(kept.value(QStringLiteral("CurrentLanguage")).toInt(), 1033);
    m_controller->SetOptionFlags(0);

    // Cancel keeps everything.
    answerDialog<TWPSpellSetupDlg>([&](TWPSpellSetupDlg *dlg) {
        auto *language = dlg->findChild<QComboBox *>(QStringLiteral("cbLanguage"));
        language->setCurrentIndex(language->findData(1031));
        dlg->reject();
    });
    m_edit->StartSpellCheck(wpShowSpellCheckSetup);
    QCOMPARE(m_controller->CurrentLanguage(), 1033);
}

void tst_WPSpellDialogs::setupOfALockedController()
{
    m_controller->SetLocked(true);
    TWPSpellSetupDlg dlg(m_controller);
    auto *language = dlg.findChild<QComboBox *>(QStringLiteral("cbLanguage"));
    QVERIFY(!language->isEnabled());
    QVERIFY(!dlg.findChild<QCheckBox *>(QStringLiteral("chkIgnoreAllCaps"))->isEnabled());
    language->setCurrentIndex(language->findData(1033));
    dlg.accept();
    QCOMPARE(m_controller->CurrentLanguage(), 1031);
}

QTEST_MAIN(tst_WPSpellDialogs)
#include "tst_WPSpellDialogs.moc"
