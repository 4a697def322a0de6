// The command module's language switch reaches every dialog form of the word processor: each
// form is walked in English, in German and in English again.
#include "_dmQNWPActions.h"

#include "WPBulletDlg.h"
#include "WPDocProperties.h"
#include "WPEditHyperlink.h"
#include "WPLanguageControl.h"
#include "WPManageHeaderFooter.h"
#include "WPOneStyleDlg.h"
#include "WPPagePropDlg.h"
#include "WPParagraphBorderDlg.h"
#include "WPParagraphPropDlg.h"
#include "WPReportBandsDialog.h"
#include "WPRichText.h"
#include "WPSearchReplaceDlg.h"
#include "WPSpellCheckDlg.h"
#include "WPSpellController.h"
#include "WPSpellSetupDlg.h"
#include "WPStyleDlg.h"
#include "WPSymbolDlgEx.h"
#include "WPTabDlg.h"
#include "WPTableDlg.h"
#include "WPThesaurus.h"
#include "WPThesaurusDlg.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// What a form is made on.
struct Fixture
{
    // Shared by all rows and owned by neither the fixture nor a test. The language set on it
    // outlives a row.
    TdmQNWPActions *module = nullptr;
    // Made by init and deleted by cleanup, so a change a form makes to the text does not reach the
    // next row.
    TWPRichText *editor = nullptr;
    TWPSpellController *spell = nullptr;
};

// One dialog form: its .ui file, how the program makes it, and what it shows that is data
// (object names of controls holding data, and texts that are names: styles, papers).
struct FormRow
{
    // Names the data row and, with its spaces turned into hyphens, the screenshot: "page setup"
    // becomes page-setup.png.
    const char *name;
    // The bare file name without a folder, as everyFormHasARow compares it with directory entries.
    // Two rows may name the same file, as "search" and "replace" do.
    const char *ui;
    // Called twice in one row, first in English and then in German, so it has to return a new
    // dialog at each call. The caller owns the result.
    std::function<QDialog *(Fixture &)> make;
    QStringList data;
};

QStringList paperNames()
{
    return {QPageSize(QPageSize::A4).name(), QPageSize(QPageSize::Letter).name()};
}

// The list is built at the first call and then kept. Test rows carry an index into it, so the data
// function and the test must see the same order.
const QList<FormRow> &formRows()
{
    static const QList<FormRow> rows =
        {
            {"bullets", "WPBulletDlg.ui", [](Fixture &) { return new TWPBulletForm; }, {}},
            {"document properties", "WPDocProperties.ui", [](Fixture &f) { return new TWPDocProperties(f.editor); },
                {}},
            {"hyperlink", "WPEditHyperlink.ui",
                [](Fixture &) {
        auto *form = new TWPHyperlinkForm;
        form->setValues(QStringLiteral("Quorra"), QStringLiteral("https://www.example.com/"));
        return form;
             },
                {}},
            {"header and footer", "WPManageHeaderFooter.ui",
                [](Fixture &f) {
        auto *form = new TWPManageHeaderFooter;
        form->SetEditor(f.editor);
        // This runs twice on the same editor within a row, once for each form made.
        form->addHeaderFooter();
        return form;
             },
                {}},
                                {"one style", "WPOneStyleDlg.ui",
                                    [](Fixture &) {
        auto *form = new TWPOneStyleForm;
        // The same three names stand in this row's data list, which keeps them out of the
        // comparison with the language table.
        form->setStyleNames({QStringLiteral("Default"), QStringLiteral("Headline_1"), QStringLiteral("Headline_2")});
        TWPStyleItem style;
        style.Name = QStringLiteral("Headline_1");
        form->setStyle(style);
        return form;
                                 },
                                    {"Default", "Headline_1", "Headline_2"}},
        {"page setup", "WPPagePropDlg.ui",
            [](Fixture &) {
        // These sizes must match paperNames(). A paper added here alone would have its name
        // reported as a text that no table holds.
        return new TWPPagePropForm({QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}, true);
         },
            paperNames()},
        {"borders", "WPParagraphBorderDlg.ui", [](Fixture &) { return new TWPParagraphBord2; }, {}},
        {"paragraph", "WPParagraphPropDlg.ui", [](Fixture &) { return new TWPParagraphPropForm; }, {}},
        {"report bands", "WPReportBandsDialog.ui", [](Fixture &) { return new TWPReportBandsForm; }, {}},
        {"search", "WPSearchReplaceDlg.ui", [](Fixture &f) { return new TWPSearchReplaceForm(f.editor, false); }, {}},
        {"replace", "WPSearchReplaceDlg.ui",
            [](Fixture &f) {
        auto *form = new TWPSearchReplaceForm(f.editor, true);
        // The editor's text holds no "xyz", so the search fails and leaves a status message, which
        // must be a text of the table like the others.
        form->setSearchText(QStringLiteral("xyz"));
        form->findNext(); // the status line says so
        return form;
         },
            {}},
        {"styles", "WPStyleDlg.ui",
            [](Fixture &f) {
        // The style dialog component belongs to the module and serves every row, while the editor
        // is new. It has to be given the current editor before a form is built on it.
        f.module->WPStyleDlg1->SetEditBox(f.editor);
        return new TWPStyleForm(f.module->WPStyleDlg1);
         },
            {}},
        {"symbol", "WPSymbolDlgEx.ui", [](Fixture &) { return new TWPSymbolForm; },
            {"SymbolFont", "SymbolPreview", "SymbolCode", "SymbolName"}},
        {"tab stops", "WPTabDlg.ui",
            [](Fixture &) {
        auto *form = new TWPTabForm;
        form->setTabs({TWPTabStop{96, QTextOption::RightTab, wp::TabLeader::Dots}});
        return form;
         },
            {}},
        {"table", "WPTableDlg.ui", [](Fixture &) { return new TWPTableForm; }, {}},
        {"spelling", "WPSpellCheckDlg.ui", [](Fixture &f) { return new TWPSpellCheckDlg(f.spell, f.editor); }, {}},
        {"spell setup", "WPSpellSetupDlg.ui", [](Fixture &f) { return new TWPSpellSetupDlg(f.spell); }, {}},
        {"thesaurus", "WPThesaurusDlg.ui",
            [](Fixture &f) { return new TWPThesaurusDlg(TWPThesaurus::forLanguage(1031), f.editor); }, {}},
        };
    return rows;
}

// The texts a form shows, each with where it shows: title, labels, buttons, check boxes,
// group titles, tabs, combo items, column titles, spin-box texts and tool tips. Font names
// and what `data` names are left out.
QStringList shownTexts(QWidget *form, const QStringList &data)
{
    QStringList shown;
    // Entries have the form "where = text", and foreign() cuts them at the first " = ". Empty
    // texts and texts named in `data` are dropped here.
    auto add = [&](const QString &where, const QString &text) {
        if (!text.isEmpty() && !data.contains(text))
            shown << where + QStringLiteral(" = ") + text;
    };
    add(QStringLiteral("title"), form->windowTitle());
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // isVisibleTo() leaves out controls on tab pages that are not in front, as Qt hides those.
        // The font combo must be refused here, because it would pass the QComboBox cast below.
        if (!w->isVisibleTo(form) || data.contains(w->objectName()) || qobject_cast<QFontComboBox *>(w))
            continue;
        const QString where = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        add(where + QStringLiteral(" tool tip"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            add(where, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(where, button->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(where, group->title());
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // The titles of all tabs are taken, also of those whose pages were passed over above.
            for (int i = 0; i < tabs->count(); ++i)
                add(where + QStringLiteral(" tab"), tabs->tabText(i));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(where + QStringLiteral(" item"), combo->itemText(i));
        } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            if (!tree->isHeaderHidden())
                for (int i = 0; i < tree->columnCount(); ++i)
                    add(where + QStringLiteral(" column"), tree->headerItem()->text(i));
        } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
            // isVisible() is true only while the form is on screen, so callers show the form and
            // wait for it before they collect texts. A column without a header item gives a null
            // pointer and is passed over.
            if (table->horizontalHeader()->isVisible())
                for (int i = 0; i < table->columnCount(); ++i)
                    if (QTableWidgetItem *item = table->horizontalHeaderItem(i))
                        add(where + QStringLiteral(" column"), item->text());
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            add(where + QStringLiteral(" special value"), spin->specialValueText());
        }
    }
    // Sorted, so that two forms compare equal whatever the order of their child widgets.
    shown.sort();
    return shown;
}

// The values of a loaded language table: whole, as the entries of a list ("a|b"), and, with
// their place holders ("%1", "%d"), as patterns.
class TableValues
{
public:
    // Copies everything it needs out of the table, so the values of one language stay usable after
    // the module has switched to the next.
    explicit TableValues(const TWPLanguageControl &table)
    {
        static const QRegularExpression placeHolder(QStringLiteral(R"(%[1-9ds])"));
        for (const QString &key : table.Keys(QString())) {
            QString value;
            table.GetString(key, value);
            m_texts.insert(value);
            // A value without a bar is split into itself, and the set takes the repeat without
            // effect.
            for (const QString &item : value.split(u'|'))
                m_texts.insert(item);
            if (value.contains(placeHolder)) {
                // The fixed parts are escaped and joined by ".*". The value "Page %1 of %2" gives
                // the parts "Page ", " of " and "", and so matches "Page 3 of 12" but not "Page
                // 3".
                QStringList parts;
                for (const QString &part : value.split(placeHolder))
                    parts << QRegularExpression::escape(part);
                m_patterns << QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                    QRegularExpression::DotMatchesEverythingOption);
            }
        }
    }
    // The exact lookup comes first. The patterns are tried only for texts that had something
    // filled in.
    bool holds(const QString &text) const
    {
        if (m_texts.contains(text))
            return true;
        for (const QRegularExpression &pattern : m_patterns)
            if (pattern.match(text).hasMatch())
                return true;
        return false;
    }

private:
    QSet<QString> m_texts;
    QList<QRegularExpression> m_patterns;
};

// The texts of `shown` that are no values of the table.
QStringList foreign(const QStringList &shown, const TableValues &values)
{
    QStringList wrong;
    // The text starts three characters after the first separator: "QLabel Label1 = Name" is looked
    // up as "Name". A further " = " inside the text does no harm.
    for (const QString &entry : shown)
        if (!values.holds(entry.mid(entry.indexOf(QStringLiteral(" = ")) + 3)))
            wrong << entry;
    return wrong;
}

// The labels, buttons and check boxes whose text does not fit.
QStringList cutShort(QWidget *form, const QStringList &data)
{
    QStringList cut;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form) || data.contains(w->objectName()))
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        // A label that wraps can take another line, so its preferred width says nothing about its
        // fit. Only labels on one line and buttons are measured.
        if (!(label && !label->wordWrap()) && !qobject_cast<QAbstractButton *>(w))
            continue;
        // The entry gives wanted and actual width, such as "QPushButton Ok: 120 > 100". Height is
        // not looked at.
        if (w->sizeHint().width() > w->width())
            cut << QStringLiteral("%1 %2: %3 > %4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(w->sizeHint().width())
                       .arg(w->width());
    }
    return cut;
}

// The access keys ("&Name") that more than one visible control of the form claims.
QStringList sharedAccessKeys(QWidget *form)
{
    // Keyed by the lower-case letter, since "&Name" and "&next" answer to the same key.
    QHash<QChar, QStringList> owners;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            text = group->title();
        // "&&" is a literal ampersand and claims no key. Two spaces replace it, so positions stay
        // valid in the original: in "A && &B" the index is 5 and the key is B.
        const qsizetype amp = QString(text).replace(QStringLiteral("&&"), QStringLiteral("  ")).indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size())
            owners[text.at(amp + 1).toLower()] << text;
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it->size() > 1)
            shared << it->join(QStringLiteral(" / "));
    return shared;
}

// Fails with the entries of a list that should be empty.
#define QN_VERIFY_NONE(list)                                                                                           \
    do {                                                                                                               \
        const QStringList found = (list);                                                                              \
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));                                       \
    } while (false)

// Lets the form lay itself out again after its texts changed.
void settle(QWidget *form)
{
    // Events are handled first, as they bring the new texts and layout requests, and then the
    // layout is forced. One round can ask nested widgets for another, hence the repeats.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        if (form->layout())
            form->layout()->activate();
    }
}

// With QN_SCREENSHOT_DIR set, saves the form there as <name>.png, its window title in a bar
// above it (the offscreen platform draws no frames).
void screenshot(QWidget *form, const QString &name)
{
    const QString dir = qEnvironmentVariable("QN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QPixmap client = form->grab();
    // The picture is this much higher than the form, and the form is drawn below the bar, so the
    // title covers no part of it.
    const int bar = form->fontMetrics().height() + 10;
    QPixmap shot(client.width(), client.height() + bar);
    shot.fill(QColor(0x44, 0x55, 0x66));
    QPainter painter(&shot);
    painter.setPen(Qt::white);
    painter.setFont(form->font());
    painter.drawText(QRect(8, 0, client.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, form->windowTitle());
    painter.drawPixmap(0, bar, client);
    painter.end();
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

// Qt Test runs initTestCase and cleanupTestCase once, and init and cleanup around every data row.
// Module and spell controller therefore live through the whole run, the editor for one row.
class tst__dmQNWPActionsLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyFormHasARow();
    void formsSpeakTheModulesLanguage_data();
    void formsSpeakTheModulesLanguage();
    void everyLanguageHoldsEveryKey_data();
    void everyLanguageHoldsEveryKey();

private:
    // Holds dictionaries and settings written during the run, and is removed with the test object.
    QTemporaryDir m_dir;
    Fixture m_fixture;
};

void tst__dmQNWPActionsLanguage::initTestCase()
{
    // The module's dictionaries and the spell settings stay in the test's own folder.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    // QSettings keeps a path for each format, so both are redirected, and this happens before the
    // module and the spell controller exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    // Asked for only after the paths are set, so that what it reads or writes from here on is in
    // the test's folder.
    m_fixture.module = WPDefaultActions()->FActions;
    m_fixture.spell = new TWPSpellController(this);
    m_fixture.spell->SetRegistryPath(QStringLiteral("Software\\Quorra Tests\\WPSpell"));
    m_fixture.spell->SetInitialDirectory(m_dir.path());
    // A negative result means that the dictionary was not loaded. The spelling form needs it to
    // have something to check against.
    QVERIFY(m_fixture.spell->LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/de_DE.DCT")) >= 0);
    m_fixture.spell->SetActive(true);
}

void tst__dmQNWPActionsLanguage::init()
{
    m_fixture.editor = new TWPRichText;
    m_fixture.editor->resize(600, 400);
    // "Hauss" is misspelt on purpose, and the position at the start of the text puts it ahead of
    // the caret for the spelling form.
    m_fixture.editor->document()->setPlainText(QStringLiteral("Das Hauss ist schön."));
    m_fixture.editor->SetCPPosition(0);
}

void tst__dmQNWPActionsLanguage::cleanup()
{
    // The forms are locals of the test function and are gone by now, also after a failed check, so
    // none of them outlives its editor.
    delete m_fixture.editor;
    m_fixture.editor = nullptr;
}

void tst__dmQNWPActionsLanguage::cleanupTestCase()
{
    FreeWPDefaultActions();
}

// A form of the word processor that the walk below leaves out fails here.
void tst__dmQNWPActionsLanguage::everyFormHasARow()
{
    QStringList forms;
    for (const char *folder : {"platform/wp", "platform/spell"})
        forms << QDir(QStringLiteral(QN_SOURCE_DIR "/") + QLatin1String(folder)).entryList({QStringLiteral("*.ui")});
    // A wrong source folder would give an empty list and let the loop below pass without checking
    // a form.
    QVERIFY(forms.size() > 10);
    QStringList walked;
    for (const FormRow &row : formRows())
        walked << QLatin1String(row.ui);
    for (const QString &form : std::as_const(forms))
        QVERIFY2(walked.contains(form), qPrintable(form));
}

void tst__dmQNWPActionsLanguage::formsSpeakTheModulesLanguage_data()
{
    // The row travels as an index, which needs no registration of FormRow as a meta type.
    QTest::addColumn<int>("row");
    for (int i = 0; i < formRows().size(); ++i)
        QTest::newRow(formRows()[i].name) << i;
}

// Made in English, switched to German (the open form follows), back to English (the English
// texts return); a form made in German shows what the switched one shows.
void tst__dmQNWPActionsLanguage::formsSpeakTheModulesLanguage()
{
    QFETCH(int, row);
    const FormRow &form = formRows()[row];
    TdmQNWPActions *module = m_fixture.module;
    // Set explicitly, because the row before ends in German, or in whatever language it had
    // reached when it failed.
    QVERIFY(module->SetLanguage(QStringLiteral("EN")));
    // Taken before the switch below, since the module's language control then holds the German
    // texts.
    const TableValues english(*module->FLanguageControl);
    std::unique_ptr<QDialog> made(form.make(m_fixture));
    made->show();
    QVERIFY(QTest::qWaitForWindowExposed(made.get()));
    settle(made.get());
    const QStringList inEnglish = shownTexts(made.get(), form.data);
    // A walk that found next to nothing would pass the following checks without meaning.
    QVERIFY(inEnglish.size() > 1);
    QN_VERIFY_NONE(foreign(inEnglish, english));
    QN_VERIFY_NONE(sharedAccessKeys(made.get()));

    QVERIFY(module->SetLanguage(QStringLiteral("DE")));
    const TableValues german(*module->FLanguageControl);
    settle(made.get());
    const QStringList inGerman = shownTexts(made.get(), form.data);
    QN_VERIFY_NONE(foreign(inGerman, german));
    // Checked while the form still has the size it got in English, so a longer German text must
    // have made room for itself.
    QN_VERIFY_NONE(cutShort(made.get(), form.data));
    QN_VERIFY_NONE(sharedAccessKeys(made.get()));
    screenshot(made.get(), QString::fromLatin1(form.name).replace(u' ', u'-'));

    // Made on the same fixture while the first form is still open, so both show the same document
    // and spelling state and can differ only in how they got their language.
    std::unique_ptr<QDialog> madeInGerman(form.make(m_fixture));
    madeInGerman->show();
    QVERIFY(QTest::qWaitForWindowExposed(madeInGerman.get()));
    settle(madeInGerman.get());
    QCOMPARE(shownTexts(madeInGerman.get(), form.data), inGerman);
    QN_VERIFY_NONE(cutShort(madeInGerman.get(), form.data));
    // Closed before the switch back, so that only the first form has to follow it.
    madeInGerman.reset();

    QVERIFY(module->SetLanguage(QStringLiteral("EN")));
    settle(made.get());
    QCOMPARE(shownTexts(made.get(), form.data), inEnglish);
    QVERIFY(module->SetLanguage(QStringLiteral("DE")));
}

// The tables of the other languages hold every key the English one holds, and no other.
void tst__dmQNWPActionsLanguage::everyLanguageHoldsEveryKey_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"DE", "FR", "IT"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst__dmQNWPActionsLanguage::everyLanguageHoldsEveryKey()
{
    QFETCH(QString, language);
    // Loads the table straight from its resource, such as WPTools_DE_XML, into a control of its
    // own. The module's language plays no part, and the temporary stream lives until the load has
    // returned.
    auto keys = [](const QString &code) {
        TWPLanguageControl table;
        table.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_%1_XML").arg(code)).get());
        QStringList list = table.Keys(QString());
        list.sort();
        return list;
    };
    const QStringList english = keys(QStringLiteral("EN"));
    // Two tables that failed to load would be equal too, so the English one must have a plausible
    // size first.
    QVERIFY(english.size() > 100);
    QCOMPARE(keys(language), english);
}

QTEST_MAIN(tst__dmQNWPActionsLanguage)
#include "tst__dmQNWPActionsLanguage.moc"
