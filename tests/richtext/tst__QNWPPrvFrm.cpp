/*
 * Tests the print preview component, TWPPreviewDlg, by opening its form on a generated document
 * and working the form's own controls: bar buttons, zoom combo, page edit, keys and window size.
 * Settings go from the component to the form when Execute opens it. Closing the form writes its
 * bounds back, while a zoom picked from the list is written back at once. A closed form is freed
 * by a deferred delete, so tests that reopen the preview or check its release deliver those
 * deletes first.
 */
#include "../platform/wp/WPPreviewDocuments.h"

#include "_QNWPPrvFrm.h"
#include "PngData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <QToolBar>

// Lets the flag set serve as a column type in the data tables below, which hold their values as
// metatypes.
Q_DECLARE_METATYPE(TWPCustomRtfEditDialogs)

class tst_QNWPPrvFrm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, and after each row of a data-driven one.
    void cleanup();
    void defaultsAfterConstruction();
    void disabledDialogsKeepTheirEight_data();
    void disabledDialogsKeepTheirEight();
    void executeWithoutEditor();
    void caption_data();
    void caption();
    void maximized();
    void boundsAreRememberedAcrossPreviews();
    void buttonVisibility_data();
    void buttonVisibility();
    void wordWrappedEditorIsPreviewedThroughACopy();
    void previewCopyKeepsPicturesAndFields();
    void nonWrappingEditorIsPreviewedItself();
    void modelessPreviewIsReused();
    void singlePageModeWhileOpen();
    void refusalByTheEnvironment();
    void modalPreview();
    void closeAndDestroy();
    void zoomChoices_data();
    void zoomChoices();
    void zoomChoiceIsWrittenBackAndReopened();
    void autoColumnsRefitAfterResize();
    void comboShowsTheZoomInForce();
    void navigationByButtons();
    void navigationByKeys();
    void navigationByThePageEdit();
    void minimumTrackSize();
    void barButtons();
};

namespace {

int OpenPreviewForms()
{
    // topLevelWidgets also lists hidden windows, so a form that is closed but not yet freed still
    // counts.
    const auto windows = QApplication::topLevelWidgets();
    return int(std::count_if(
        windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TQNWPPreviewForm *>(w) != nullptr; }));
}

// A preview component on an editor with a document of the given number of pages,
// modeless so that a test can look at the open form.
struct Fixture
{
    explicit Fixture(int pages = 3)
    {
        WPPreviewDocuments::FillPages(&editor, pages);
        // The editor decides which dialogs it offers, and the preview's buttons show accordingly;
        // these five cover the print, setup, export, PDF and mail buttons.
        editor.SetAvailableDialogs(wpdiaPrint | wpdiaPrinterSetup | wpdiaSaveAs | wpdiaSaveAsPDF | wpdiaSendByEMail);
        dialog.SetEditBox(&editor);
        dialog.SetModal(false);
    }
    // Returns null if Execute refuses or the window is not exposed in time. After a close it opens
    // a new form with the values the component holds by then.
    TQNWPPreviewForm *Open()
    {
        if (!dialog.Execute())
            return nullptr;
        TQNWPPreviewForm *form = dialog.PreviewForm();
        if (form && !QTest::qWaitForWindowExposed(form))
            return nullptr;
        return form;
    }
    // Choose and Type go through the combo's user entry points, so the form's zoom handler runs as
    // it does for a real choice.
    void Choose(TQNWPPreviewForm *form, int item) { form->cbxZoomModes->UserSelect(item); }
    void Type(TQNWPPreviewForm *form, const QString &text) { form->cbxZoomModes->UserEnter(text); }

    // The order matters: members are destroyed in reverse, so the component and its open form go
    // while the editor still exists.
    TWPCustomRichText editor;
    TWPPreviewDlg dialog;
};

// Runs an action that may open a modal dialog, closes that dialog and tells its class
// (empty when none opened).
QString ModalDialogOf(const std::function<void()> &action)
{
    // Shared with the timer's lambda, so the string stays valid for whichever of the two finishes
    // last.
    auto seen = std::make_shared<QString>();
    // Queued before the action, because a modal dialog blocks inside it; the timer then fires in
    // the dialog's own event loop and can close it.
    QTimer::singleShot(0, [seen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            *seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    action();
    // If no dialog opened, the timer has not fired yet. Letting it run here keeps it from closing
    // a dialog that a later call opens.
    QCoreApplication::processEvents();
    return *seen;
}

} // namespace

void tst_QNWPPrvFrm::cleanup()
{
    // Forms freed by their close go with the next event loop turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_QNWPPrvFrm::defaultsAfterConstruction()
{
    TWPPreviewDlg dialog;
    QVERIFY(dialog.EditBox() == nullptr);
    QVERIFY(!dialog.OnPrepareDlg && !dialog.OnSaveClick && !dialog.OnPrintClick);
    QCOMPARE(dialog.ViewOptions(), wpHideSelection | wpDisableMisspellMarkers | wpDontGrayHeaderFooterInLayout);
    QCOMPARE(dialog.Modal(), true);
    QCOMPARE(dialog.Caption(), QString());
    QCOMPARE(dialog.DefaultLeft(), 10);
    QCOMPARE(dialog.DefaultTop(), 10);
    // Centring takes precedence over the 10/10 above: boundsAreRememberedAcrossPreviews shows a
    // first preview in the middle of the screen.
    QCOMPARE(dialog.DefaultPosition(), poScreenCenter);
    QCOMPARE(dialog.DefaultWidth(), 319);
    QCOMPARE(dialog.DefaultHeight(), 426);
    QCOMPARE(dialog.MinHeight(), 220);
    QCOMPARE(dialog.MinWidth(), 220);
    QCOMPARE(dialog.ZoomMode(), wp100Percent);
    QCOMPARE(dialog.WindowState(), wsNormal);
    QCOMPARE(dialog.DisabledDialogs(), TWPPreviewDlg::AlwaysDisabledDialogs);
    QCOMPARE(dialog.AllowEditMode(), false);
    QCOMPARE(dialog.SinglePageMode(), false);
    QVERIFY(dialog.PreviewForm() == nullptr);
    // Published values are readable by name.
    QCOMPARE(dialog.property("DefaultWidth").toInt(), 319);
    QCOMPARE(dialog.property("Modal").toBool(), true);
}

void tst_QNWPPrvFrm::disabledDialogsKeepTheirEight_data()
{
    QTest::addColumn<TWPCustomRtfEditDialogs>("assigned");
    QTest::newRow("empty set") << TWPCustomRtfEditDialogs();
    QTest::newRow("print") << TWPCustomRtfEditDialogs(wpdiaPrint);
    // One dialog from the fixed set and, in the "print" row above, one from outside it: the
    // assigned value is merged with the eight, not replaced by them.
    QTest::newRow("some of the eight") << (wpdiaFind | wpStartSave);
    QTest::newRow("everything") << TWPCustomRtfEditDialogs(0xFFFF);
}

void tst_QNWPPrvFrm::disabledDialogsKeepTheirEight()
{
    QFETCH(TWPCustomRtfEditDialogs, assigned);
    TWPPreviewDlg dialog;
    dialog.SetDisabledDialogs(assigned);
    // Spelled out here and not taken from AlwaysDisabledDialogs, so that a change to that constant
    // makes this test fail.
    const TWPCustomRtfEditDialogs eight = wpStartPrint | wpStartSave | wpdiaLoad | wpdiaCanClose | wpStartNewDocument |
                                          wpdiaThesaurus | wpdiaFind | wpdiaReplace;
    QCOMPARE(dialog.DisabledDialogs(), assigned | eight);
}

void tst_QNWPPrvFrm::executeWithoutEditor()
{
    TWPPreviewDlg dialog;
    bool prepared = false;
    // Would run during the preparation of a form; it must stay silent when there is no editor to
    // preview.
    dialog.OnPrepareDlg = [&](TWPCustomAttrDlg *, TQNWPPreviewForm *, TWPPreview *) { prepared = true; };
    QVERIFY(!dialog.Execute());
    QVERIFY(dialog.PreviewForm() == nullptr);
    QVERIFY(!prepared);

    // An editor that is destroyed leaves the component without one.
    {
        // The inner scope destroys the editor while the component lives on. The component has to
        // notice this, or EditBox would point to a freed object.
        TWPCustomRichText editor;
        dialog.SetEditBox(&editor);
        QVERIFY(dialog.EditBox() == &editor);
    }
    QVERIFY(dialog.EditBox() == nullptr);
    QVERIFY(!dialog.Execute());
}

void tst_QNWPPrvFrm::caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << "Print-Preview";
    QTest::newRow("own") << "Vorschau"
                         << "Vorschau";
}

void tst_QNWPPrvFrm::caption()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    Fixture f;
    f.dialog.SetCaption(caption);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), shown);
    // The object name does not follow the caption, so code that looks the form up by name works
    // with a changed title too.
    QCOMPARE(form->objectName(), QString("QNWPPreviewForm"));
}

void tst_QNWPPrvFrm::maximized()
{
    Fixture f;
    f.dialog.SetWindowState(wsMaximized);
    f.dialog.SetDefaultPosition(poScreenCenter);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    // Maximizing overrides the centring asked for above: the form switches to the designed
    // position.
    QCOMPARE(form->Position(), poDesigned);
    QVERIFY(form->windowState() & Qt::WindowMaximized);
    form->close();
    // The window state is not written back.
    QCOMPARE(f.dialog.WindowState(), wsMaximized);
}

void tst_QNWPPrvFrm::boundsAreRememberedAcrossPreviews()
{
    Fixture f;
    f.dialog.SetDefaultWidth(500);
    f.dialog.SetDefaultHeight(400);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    // The first preview is centred on the screen at the configured size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(form->size(), QSize(500, 400));
    // Halving odd sizes can shift a centre by one pixel, hence the tolerance.
    QVERIFY(qAbs(form->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(form->frameGeometry().center().y() - screen.center().y()) <= 1);

    form->move(30, 40);
    form->resize(600, 450);
    form->close();
    // The component lets go of the form as soon as it closes, although the form object itself is
    // freed later.
    QVERIFY(f.dialog.PreviewForm() == nullptr);
    QCOMPARE(f.dialog.DefaultLeft(), 30);
    QCOMPARE(f.dialog.DefaultTop(), 40);
    QCOMPARE(f.dialog.DefaultWidth(), 600);
    QCOMPARE(f.dialog.DefaultHeight(), 450);
    // Without this change the next preview would be centred again and the remembered place would
    // have no effect.
    QCOMPARE(f.dialog.DefaultPosition(), poDesigned);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = f.Open();
    QVERIFY(form);
    QCOMPARE(form->pos(), QPoint(30, 40));
    QCOMPARE(form->size(), QSize(600, 450));
}

void tst_QNWPPrvFrm::buttonVisibility_data()
{
    QTest::addColumn<TWPCustomRtfEditDialogs>("available");
    QTest::addColumn<TWPCustomRtfEditDialogs>("disabled");
    QTest::addColumn<bool>("printEvent");
    QTest::addColumn<bool>("saveEvent");
    QTest::addColumn<bool>("allowEdit");
    // The letters must stand in the same order as the button list in the test, because the two
    // strings are compared as a whole.
    QTest::addColumn<QString>("shown"); // P print, S setup, E export, D pdf, M mail, X edit

    const TWPCustomRtfEditDialogs all =
        wpdiaPrint | wpdiaPrinterSetup | wpdiaSaveAs | wpdiaSaveAsPDF | wpdiaSendByEMail;
    QTest::newRow("everything offered") << all << TWPCustomRtfEditDialogs() << false << false << true << "PSEDMX";
    QTest::newRow("nothing offered") << TWPCustomRtfEditDialogs() << TWPCustomRtfEditDialogs() << false << false
                                     << false << "";
    // The editor offers nothing here, yet Print and Export appear because their events are set.
    // The other buttons have no event that could stand in.
    QTest::newRow("events stand in") << TWPCustomRtfEditDialogs() << TWPCustomRtfEditDialogs() << true << true << false
                                     << "PE";
    // The component removes Print and PDF from the five the editor offers, which leaves S, E and
    // M.
    QTest::newRow("disabled by the component")
        << all << (wpdiaPrint | wpdiaSaveAsPDF) << false << false << false << "SEM";
    // Print is disabled as a dialog, but its event brings the button back, so all five letters
    // remain. X is missing because edit mode is not allowed in this row.
    QTest::newRow("disabled but with event")
        << all << TWPCustomRtfEditDialogs(wpdiaPrint) << true << false << false << "PSEDM";
    QTest::newRow("print only") << TWPCustomRtfEditDialogs(wpdiaPrint) << TWPCustomRtfEditDialogs() << false << false
                                << false << "P";
}

void tst_QNWPPrvFrm::buttonVisibility()
{
    QFETCH(TWPCustomRtfEditDialogs, available);
    QFETCH(TWPCustomRtfEditDialogs, disabled);
    QFETCH(bool, printEvent);
    QFETCH(bool, saveEvent);
    QFETCH(bool, allowEdit);
    QFETCH(QString, shown);

    Fixture f;
    f.editor.SetAvailableDialogs(available);
    f.dialog.SetDisabledDialogs(disabled);
    // An empty handler will do, as visibility depends on whether the event is set and not on what
    // it does.
    if (printEvent)
        f.dialog.OnPrintClick = [](QObject *) {};
    if (saveEvent)
        f.dialog.OnSaveClick = [](QObject *) {};
    f.dialog.SetAllowEditMode(allowEdit);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);

    QString actual;
    const QList<QPair<QChar, TBarButton *>> buttons{{'P', form->btnPrint}, {'S', form->btnPrintSetup},
        {'E', form->btnSaveExport}, {'D', form->btnSavePDF}, {'M', form->btnMail}, {'X', form->btnEditMode}};
    for (const auto &[letter, button] : buttons) {
        // Other visibility states would slip through the letter test as "not shown", so they are
        // ruled out first.
        QVERIFY(button->Visible() == ivAlways || button->Visible() == ivNever);
        if (button->Visible() == ivAlways)
            actual += letter;
    }
    QCOMPARE(actual, shown);
    // Close and the zoom combo always show.
    QCOMPARE(form->btnClose->Visible(), ivAlways);
    QCOMPARE(form->cbxZoomModes->Visible(), ivAlways);
    QVERIFY(form->dxBarManagerBar1->ToolBar()->actions().contains(form->btnClose->Action()));
}

void tst_QNWPPrvFrm::wordWrappedEditorIsPreviewedThroughACopy()
{
    Fixture f(2);
    // Word wrap is what makes the preview work on a copy; nonWrappingEditorIsPreviewedItself
    // covers the other case.
    f.editor.SetWordWrap(true);
    // From here on the editor gets settings that are easy to recognise, so that the checks below
    // can tell which of them the copy takes over.
    f.editor.SetLayoutMode(TWPLayoutMode::wplayNormal);
    f.editor.SetViewOptions(wpShowGridlines);
    f.editor.SetPaperColor(QColor(0xFF, 0xFF, 0xE0));
    f.editor.SetCPPosition(5);
    TWPPageHeader header = f.editor.Header();
    header.LeftMargin = header.RightMargin = 1882;
    f.editor.SetHeader(header);
    f.dialog.SetAllowEditMode(true);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);

    auto *copy = qobject_cast<TWPCustomRichText *>(form->WPPreview1->WPRichText());
    QVERIFY(copy);
    QVERIFY(copy != &f.editor);
    // Being a child of the form, the copy is destroyed together with it.
    QCOMPARE(copy->parentWidget(), form);
    // The rectangle ends at -2 in both directions, so the copy lies wholly outside the form's
    // visible area.
    QCOMPARE(copy->geometry(), QRect(-5, -5, 4, 4));
    QCOMPARE(copy->WordWrap(), false);
    QCOMPARE(copy->ViewOptions(), TWPViewOptions(wpShowGridlines));
    QCOMPARE(copy->PaperColor(), QColor(0xFF, 0xFF, 0xE0));
    QCOMPARE(copy->CPPosition(), 5);
    QCOMPARE(copy->Header().LeftMargin, 1882);
    QCOMPARE(copy->document()->toPlainText(), f.editor.document()->toPlainText());
    // The copy is laid out on pages, whatever the editor's own view.
    QCOMPARE(form->WPPreview1->PageCount(), 2);
    QCOMPARE(copy->pageModel()->pageText(1).left(13), QString("Page 2 line 1"));
    QCOMPARE(form->WPPreview1->PaperColor(), QColor(0xFF, 0xFF, 0xE0));
    // Masked with the component's options: each of those must be set, while the preview may have
    // others of its own.
    QCOMPARE(form->WPPreview1->ViewOptions() & f.dialog.ViewOptions(), f.dialog.ViewOptions());

    // Edit mode changes the copy only.
    const QString original = f.editor.document()->toPlainText();
    form->btnEditMode->Click();
    QVERIFY(form->EditMode());
    form->WPPreview1->setFocus();
    QTest::keyClicks(form->WPPreview1, "Copy ");
    QVERIFY(copy->document()->toPlainText().contains("Copy "));
    // The typed text went into the copy, so the user's document must be the same as before.
    QCOMPARE(f.editor.document()->toPlainText(), original);

    // Each preview of a wrapped editor makes one more copy, owned by the form.
    QPointer<TWPCustomRichText> firstCopy = copy;
    // Runs while the form is open: the same form is used again, and its second copy joins the
    // first, which makes two direct children.
    QVERIFY(f.dialog.Execute());
    QCOMPARE(form->findChildren<TWPCustomRichText *>(Qt::FindDirectChildrenOnly).size(), 2);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null when its object is destroyed, which shows that the copy went with
    // the form.
    QVERIFY(firstCopy.isNull());
}

void tst_QNWPPrvFrm::nonWrappingEditorIsPreviewedItself()
{
    Fixture f(2);
    f.editor.SetWordWrap(false);
    // The editor's last file name becomes the title of the print job, as checked below.
    f.editor.SetLastFileName("own.rtf");
    f.editor.SetCPPosition(0); // the preview's caret starts at the editor's
    f.dialog.SetAllowEditMode(true);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    QVERIFY(form->WPPreview1->WPRichText() == &f.editor);
    QCOMPARE(form->WPPreview1->PrintTitle(), QString("own.rtf"));

    // In view mode the preview is read-only; in edit mode it edits the editor's text.
    QVERIFY(form->WPPreview1->Readonly());
    QVERIFY(form->WPPreview1->CaretDisabled());
    // View mode centres the pages and disables the caret. Edit mode has to undo both, together
    // with the hidden selection, or the user could not see where the typing goes.
    QVERIFY(form->WPPreview1->ViewOptions().testFlag(wpCenterPaintPages));
    QVERIFY(form->WPPreview1->EditOptionsEx().testFlag(wpDisableCaret));
    form->btnEditMode->Click();
    QVERIFY(form->btnEditMode->Down());
    QVERIFY(!form->WPPreview1->Readonly());
    QVERIFY(!form->WPPreview1->CaretDisabled());
    QVERIFY(!form->WPPreview1->ViewOptions().testFlag(wpCenterPaintPages));
    QVERIFY(!form->WPPreview1->ViewOptions().testFlag(wpHideSelection));
    // Edit mode clears the extended options altogether, not just the disabled caret.
    QCOMPARE(form->WPPreview1->EditOptionsEx(), TWPEditOptionsEx());
    form->WPPreview1->setFocus();
    QTest::keyClicks(form->WPPreview1, "Own ");
    // No copy lies between here: keys typed into the preview change the editor's document, at
    // position 0 where the caret was set before opening.
    QVERIFY(f.editor.document()->toPlainText().startsWith("Own Page 1"));
    // Back to view mode.
    form->btnEditMode->Click();
    QVERIFY(!form->btnEditMode->Down());
    QVERIFY(form->WPPreview1->Readonly());
}

void tst_QNWPPrvFrm::modelessPreviewIsReused()
{
    Fixture f;
    QVERIFY(f.dialog.Execute()); // returns at once
    TQNWPPreviewForm *form = f.dialog.PreviewForm();
    QVERIFY(form && form->isVisible());
    // A second Execute must find the open form; the pointer and the window count together rule out
    // a replacement and a second window.
    QVERIFY(f.dialog.Execute());
    QCOMPARE(f.dialog.PreviewForm(), form);
    QCOMPARE(OpenPreviewForms(), 1);
}

void tst_QNWPPrvFrm::singlePageModeWhileOpen()
{
    Fixture f;
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    QVERIFY(!form->WPPreview1->SinglePageMode());
    // The setter passes the value on to an open form at once, without another Execute.
    f.dialog.SetSinglePageMode(true);
    QVERIFY(form->WPPreview1->SinglePageMode());
    f.dialog.SetSinglePageMode(false);
    QVERIFY(!form->WPPreview1->SinglePageMode());
    // Without a form the value waits for the next preview.
    form->close();
    // The closed form is still waiting for its deferred delete at this point, so the value has to
    // be kept in the component for the next one.
    f.dialog.SetSinglePageMode(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = f.Open();
    QVERIFY(form->WPPreview1->SinglePageMode());
}

void tst_QNWPPrvFrm::refusalByTheEnvironment()
{
    Fixture f;
    TWPToolsEnviroment environment;
    QStringList calls;
    // The component prepares the form before it asks the environment, so this event runs even for
    // a preview that is then refused.
    f.dialog.OnPrepareDlg = [&](TWPCustomAttrDlg *sender, TQNWPPreviewForm *form, TWPPreview *preview) {
        QCOMPARE(sender, &f.dialog);
        QCOMPARE(preview, form->WPPreview1);
        calls << "prepare";
    };
    environment.BeforeExecuteDialog =
        [&](QObject *sender, TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form, bool &abort) {
        // The hook's sender is the environment, not the component, which arrives as a separate
        // argument.
        QCOMPARE(sender, &environment);
        QCOMPARE(editor, &f.editor);
        QCOMPARE(dialog, &f.dialog);
        QVERIFY(qobject_cast<TQNWPPreviewForm *>(form));
        calls << "ask";
        abort = true;
    };
    QVERIFY(!f.dialog.Execute());
    QCOMPARE(calls, (QStringList{"prepare", "ask"}));
    QVERIFY(f.dialog.PreviewForm() == nullptr);
    // Checked without delivering deferred deletes, so the refused form was freed within Execute
    // and not merely closed.
    QCOMPARE(OpenPreviewForms(), 0);
    // The freed form wrote its bounds back: the next preview opens where it was placed.
    QCOMPARE(f.dialog.DefaultPosition(), poDesigned);
    // The form was refused before it was shown and therefore not yet centred, so the component's
    // own 10 and 319 come back.
    QCOMPARE(f.dialog.DefaultLeft(), 10);
    QCOMPARE(f.dialog.DefaultWidth(), 319);

    // The environment itself stays in place; with no hook set it has no objection and the preview
    // opens.
    environment.BeforeExecuteDialog = nullptr;
    QVERIFY(f.Open());
}

void tst_QNWPPrvFrm::modalPreview()
{
    Fixture f;
    f.dialog.SetModal(true);
    int shown = 0;
    // Execute blocks until the form closes, so the closing has to be arranged from inside, in the
    // event raised when the form is shown.
    f.dialog.OnShowDialog = [&](QObject *) {
        ++shown;
        // The timer puts the click off until the event loop runs, so the form is closed from the
        // modal loop and not in the middle of this callback.
        QTimer::singleShot(0, [&] {
            if (TQNWPPreviewForm *form = f.dialog.PreviewForm())
                form->btnClose->Click();
        });
    };
    QVERIFY(f.dialog.Execute());
    QCOMPARE(shown, 1);
    // By the time a modal Execute returns, the component has already let go of its form.
    QVERIFY(f.dialog.PreviewForm() == nullptr);
    QCOMPARE(f.dialog.DefaultPosition(), poDesigned);

    // Escape closes a modal preview as well.
    f.dialog.OnShowDialog = [&](QObject *) {
        QTimer::singleShot(0, [&] {
            if (TQNWPPreviewForm *form = f.dialog.PreviewForm())
                QTest::keyClick(form, Qt::Key_Escape);
        });
    };
    QVERIFY(f.dialog.Execute());
    QVERIFY(f.dialog.PreviewForm() == nullptr);
}

void tst_QNWPPrvFrm::closeAndDestroy()
{
    // Close writes the bounds back and frees the form.
    {
        Fixture f;
        // Watches the form itself, since the component's own pointer is cleared before the form is
        // freed.
        QPointer<TQNWPPreviewForm> form = f.Open();
        QVERIFY(form);
        form->move(50, 60);
        f.dialog.Close();
        QVERIFY(f.dialog.PreviewForm() == nullptr);
        QCOMPARE(f.dialog.DefaultLeft(), 50);
        // Close leaves the freeing to a deferred delete, which is delivered here so that the
        // release can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
        f.dialog.Close(); // nothing open: nothing happens
    }
    // Destroying the component frees an open form without writing back.
    QPointer<TQNWPPreviewForm> form;
    {
        TWPCustomRichText editor;
        WPPreviewDocuments::FillPages(&editor, 1);
        // Declared after the editor, so it is destroyed first at the end of the block, with its
        // form still open.
        TWPPreviewDlg dialog;
        dialog.SetEditBox(&editor);
        dialog.SetModal(false);
        QVERIFY(dialog.Execute());
        form = dialog.PreviewForm();
        form->move(70, 80);
    }
    // No deferred deletes were delivered here: the component's destructor freed the form directly.
    QVERIFY(form.isNull());
}

void tst_QNWPPrvFrm::zoomChoices_data()
{
    QTest::addColumn<QString>("typed"); // empty: choose the item
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("autoZoom");
    // The value -1 marks results that depend on the window size or the mode, such as the number of
    // columns that fit.
    QTest::addColumn<int>("columns"); // -1: not checked
    QTest::addColumn<int>("zooming"); // -1: not checked
    QTest::addColumn<bool>("autoColumns");
    QTest::addColumn<int>("zoomMode"); // written back; -1: unchanged (stays 100 %)

    const int full = int(TWPLayoutMode::wplayFullLayout);
    const int thumbs = int(TWPLayoutMode::wplayThumbnails);
    // The choices from 500% down to 75% use a fixed zoom with one column; automatic zooming is
    // off.
    QTest::newRow("500%") << "" << 0 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 500 << false << 0;
    QTest::newRow("200%") << "" << 1 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 200 << false << 1;
    QTest::newRow("150%") << "" << 2 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 150 << false << 2;
    QTest::newRow("100%") << "" << 3 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 100 << false << 3;
    QTest::newRow("75%") << "" << 4 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 75 << false << 4;
    // At 50% and 25% several pages can stand side by side, so the column count follows the window
    // width and is not checked here.
    QTest::newRow("50%") << "" << 5 << full << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << -1 << 50 << true << 5;
    QTest::newRow("25%") << "" << 6 << full << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << -1 << 25 << true << 6;
    // 10% does not set a zoom but switches to the thumbnail layout, which has a zoom of its own.
    QTest::newRow("10%") << "" << 7 << thumbs << int(TWPAutoZoom::wpAutoZoomFullPage) << -1 << -1 << false << 7;
    QTest::newRow("page width") << "" << 8 << full << int(TWPAutoZoom::wpAutoZoomWidth) << 1 << -1 << false << 8;
    QTest::newRow("full page") << "" << 9 << full << int(TWPAutoZoom::wpAutoZoomFullPage) << 1 << -1 << false << 9;
    QTest::newRow("two pages") << "" << 10 << full << int(TWPAutoZoom::wpAutoZoomFullPage) << 2 << -1 << false << 10;
    // A typed number takes the same path as a listed one of similar size: 30 fits columns like
    // 25%, 5 shows thumbnails like 10%, and 120 is a plain fixed zoom. It matches no list item, so
    // the component's zoom mode stays as it was.
    QTest::newRow("typed 30") << "30" << -1 << full << int(TWPAutoZoom::wpAutoZoomAdjustColumnCount) << -1 << 30 << true
                              << -1;
    QTest::newRow("typed 5") << "5" << -1 << thumbs << int(TWPAutoZoom::wpAutoZoomFullPage) << -1 << -1 << false << -1;
    QTest::newRow("typed 120") << "120" << -1 << full << int(TWPAutoZoom::wpAutoZoomOff) << 1 << 120 << false << -1;
    // Typed text that equals an item apart from letter case acts as that item, and unlike a typed
    // number it is written back as item 8.
    QTest::newRow("typed item text, other case")
        << "page WIDTH" << -1 << full << int(TWPAutoZoom::wpAutoZoomWidth) << 1 << -1 << false << 8;
}

void tst_QNWPPrvFrm::zoomChoices()
{
    QFETCH(QString, typed);
    QFETCH(int, item);
    QFETCH(int, layout);
    QFETCH(int, autoZoom);
    QFETCH(int, columns);
    QFETCH(int, zooming);
    QFETCH(bool, autoColumns);
    QFETCH(int, zoomMode);

    Fixture f(8);
    f.dialog.SetDefaultWidth(700);
    f.dialog.SetDefaultHeight(500);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    // Item 9 reads "Page Height" once the form has been shown.
    QCOMPARE(form->cbxZoomModes->Items().at(9), QString("Page Height"));

    // A row without typed text picks the item by index; in the typed rows the item is -1 and
    // unused.
    if (typed.isEmpty())
        f.Choose(form, item);
    else
        f.Type(form, typed);

    TWPPreview *preview = form->WPPreview1;
    QCOMPARE(int(preview->LayoutMode()), layout);
    QCOMPARE(int(preview->AutoZoom()), autoZoom);
    if (columns >= 0)
        QCOMPARE(preview->Columns(), columns);
    if (zooming >= 0)
        QCOMPARE(preview->Zooming(), zooming);
    QCOMPARE(form->AutoColumns(), autoColumns);
    // The component started at 100%, so that is what must remain where nothing is written back.
    QCOMPARE(int(f.dialog.ZoomMode()), zoomMode < 0 ? int(wp100Percent) : zoomMode);
    QCOMPARE(form->dxStatusBar->Panel(0)->Text(), QString::number(preview->CurrentZooming()) + "%");
    // Thumbnails have one fixed zoom: the 10% item and a typed 5 lead to the same value.
    if (layout == int(TWPLayoutMode::wplayThumbnails))
        QCOMPARE(preview->CurrentZooming(), TWPPreview::ThumbnailZooming);
}

void tst_QNWPPrvFrm::zoomChoiceIsWrittenBackAndReopened()
{
    Fixture f(4);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    // The form opens at the component's zoom (100 %).
    QCOMPARE(form->cbxZoomModes->ItemIndex(), 3);
    QCOMPARE(form->WPPreview1->CurrentZooming(), 100);

    f.Choose(form, 10); // "Two Pages"
    QCOMPARE(f.dialog.ZoomMode(), wpPvDoublePage);
    f.Type(form, "120"); // a typed zoom is not written back
    QCOMPARE(f.dialog.ZoomMode(), wpPvDoublePage);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    form = f.Open();
    QVERIFY(form);
    // The form reopens with the last item chosen from the list; the typed 120 is gone, as the
    // component never stored it.
    QCOMPARE(form->WPPreview1->Columns(), 2);
    QCOMPARE(form->WPPreview1->AutoZoom(), TWPAutoZoom::wpAutoZoomFullPage);
    QCOMPARE(form->cbxZoomModes->ItemIndex(), 10);

    // "120%" is neither an item nor a whole number: only the status text is written.
    f.Type(form, "120%");
    // The text was rejected, so columns, automatic zoom and stored mode keep the values of "Two
    // Pages".
    QCOMPARE(form->WPPreview1->Columns(), 2);
    QCOMPARE(form->WPPreview1->AutoZoom(), TWPAutoZoom::wpAutoZoomFullPage);
    QCOMPARE(f.dialog.ZoomMode(), wpPvDoublePage);
}

void tst_QNWPPrvFrm::autoColumnsRefitAfterResize()
{
    // Twelve pages, so that a wider window has enough of them to fill further columns.
    Fixture f(12);
    f.dialog.SetDefaultWidth(500);
    f.dialog.SetDefaultHeight(400);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    f.Choose(form, 6); // 25 %: as many columns as fit
    const int narrow = form->WPPreview1->PageColumns();
    // Choosing the zoom fits the columns at once; the timer is meant for resizes.
    QVERIFY(!form->Timer1->isActive());

    form->resize(760, 400);
    // The resize merely starts the timer, and the columns are fitted again when it ticks.
    QVERIFY(form->Timer1->isActive());
    // Until the timer ticks the zoom handler has not run again.
    QTRY_VERIFY_WITH_TIMEOUT(!form->Timer1->isActive(), 1000);
    QVERIFY(form->AutoColumns());
    QVERIFY(form->WPPreview1->PageColumns() > narrow);

    // Outside that mode a resize does not arm the timer.
    f.Choose(form, 4);
    // Item 4 is 75%, which shows one column whatever the width, so there is nothing to fit again.
    form->resize(600, 400);
    QVERIFY(!form->Timer1->isActive());
}

void tst_QNWPPrvFrm::comboShowsTheZoomInForce()
{
    Fixture f(4);
    f.dialog.SetAllowEditMode(true);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    f.Choose(form, 10);
    // Switching edit mode on or off makes the form write the combo anew from the preview's present
    // zoom. The item shown afterwards is thus worked out from columns and automatic zoom, not left
    // over from the choice.
    form->btnEditMode->Click();
    QCOMPARE(form->cbxZoomModes->ItemIndex(), 10);
    f.Choose(form, 8);
    form->btnEditMode->Click();
    QCOMPARE(form->cbxZoomModes->ItemIndex(), 8);
    f.Choose(form, 9);
    form->btnEditMode->Click();
    QCOMPARE(form->cbxZoomModes->ItemIndex(), 9);
    f.Type(form, "120");
    form->btnEditMode->Click();
    // A zoom that matches no list item is shown as text, and the percent sign comes from the form:
    // the user typed just 120.
    QCOMPARE(form->cbxZoomModes->Text(), QString("120%"));
    // Writing the combo did not run the zoom handler again.
    QCOMPARE(form->WPPreview1->Zooming(), 120);
}

void tst_QNWPPrvFrm::navigationByButtons()
{
    Fixture f(3);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    // The edit counts pages from 1 and PageNumber from 0, so page "3" in the edit is number 2
    // below.
    QCOMPARE(form->PageNoEdit()->text(), QString("1"));
    QCOMPARE(form->NumPages->text(), QString("/3"));

    form->btnLastPage->click();
    QCOMPARE(form->PageNoEdit()->text(), QString("3"));
    form->btnNextPage->click(); // stays on the last page
    QCOMPARE(form->WPPreview1->PageNumber(), 2);
    form->btnPrevPage->click();
    QCOMPARE(form->PageNoEdit()->text(), QString("2"));
    form->btnFirstPage->click();
    QCOMPARE(form->WPPreview1->PageNumber(), 0);
    form->btnPrevPage->click();
    // Stepping back on the first page has no effect; the number does not go below zero.
    QCOMPARE(form->WPPreview1->PageNumber(), 0);
    QVERIFY(!form->ToolButton2->isEnabled());

    // With two columns the buttons step by two pages.
    f.Choose(form, 10);
    form->btnNextPage->click();
    // Starting at page number 0, one step over two columns leads to number 2, the third page.
    QCOMPARE(form->WPPreview1->PageNumber(), 2);

    // Scrolling keeps the display current.
    f.Choose(form, 3);
    // Scrolls the preview directly, past the buttons, so the page edit has to be updated from the
    // scroll position.
    form->WPPreview1->verticalScrollBar()->setValue(0);
    QCOMPARE(form->PageNoEdit()->text(), QString("1"));
}

void tst_QNWPPrvFrm::navigationByKeys()
{
    Fixture f(5);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    TWPPreview *preview = form->WPPreview1;
    QTest::keyClick(preview, Qt::Key_PageUp); // first page: stays
    QCOMPARE(preview->PageNumber(), 0);
    QTest::keyClick(preview, Qt::Key_PageDown);
    QCOMPARE(preview->PageNumber(), 1);
    QCOMPARE(form->PageNoEdit()->text(), QString("2"));
    // In a plain line edit End would move the text cursor; here it must turn to the last page even
    // though the edit receives the key.
    QTest::keyClick(form->PageNoEdit(), Qt::Key_End); // the form sees keys first
    QCOMPARE(preview->PageNumber(), 4);
    QCOMPARE(form->PageNoEdit()->text(), QString("5"));
    QTest::keyClick(preview, Qt::Key_Home);
    QCOMPARE(preview->PageNumber(), 0);

    // Keys step by the page columns in force.
    f.Choose(form, 10);
    QTest::keyClick(preview, Qt::Key_PageDown);
    QCOMPARE(preview->PageNumber(), 2);

    // In single-page mode the scroll bar follows the page.
    f.dialog.SetSinglePageMode(true);
    f.Choose(form, 9);
    QTest::keyClick(preview, Qt::Key_End);
    // The scroll bar's value is the page number in this mode: 4 for the last of five pages.
    QCOMPARE(preview->verticalScrollBar()->value(), 4);
}

void tst_QNWPPrvFrm::navigationByThePageEdit()
{
    Fixture f(3);
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    TPageNO *edit = form->PageNoEdit();
    // The page edit is a control of its own placed inside this parent; without frame and with
    // underlined text it is made to look like part of the bar.
    QCOMPARE(edit->parentWidget(), form->PageNoParent);
    QCOMPARE(edit->alignment() & Qt::AlignRight, Qt::AlignRight);
    QVERIFY(!edit->hasFrame());
    QVERIFY(edit->font().underline());

    // Starts from a known text with the cursor behind it, so that a character let through would
    // show up at the end.
    edit->setText("1");
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, "a-"); // letters and signs are dropped
    QCOMPARE(edit->text(), QString("1"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_Return); // empty: the first page
    QCOMPARE(form->WPPreview1->PageNumber(), 0);

    // Without this the "2" would be added to whatever number the edit shows after the jump to the
    // first page.
    edit->clear();
    QTest::keyClicks(edit, "2");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form->WPPreview1->PageNumber(), 1);
    QCOMPARE(edit->text(), QString("2"));
    QCOMPARE(edit->cursorPosition(), 1); // behind the number

    QTest::keyClicks(edit, "9"); // "29": past the end
    QTest::keyClick(edit, Qt::Key_Return);
    // 29 is limited to the last page, number 2 of this three-page document.
    QCOMPARE(form->WPPreview1->PageNumber(), 2);

    // A text that is no whole number (pasted) is ignored.
    edit->setText("x1");
    QTest::keyClick(edit, Qt::Key_Return);
    // setText bypasses the key filter, as pasting would. The page stays the same and the text is
    // left for the user to correct.
    QCOMPARE(form->WPPreview1->PageNumber(), 2);
    QCOMPARE(edit->text(), QString("x1"));
}

void tst_QNWPPrvFrm::minimumTrackSize()
{
    Fixture f;
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    QCOMPARE(form->minimumSize(), QSize(220, 220));
    // Smaller than the minimum on purpose: the window must stop at 220 by 220.
    form->resize(100, 100);
    QCOMPARE(form->size(), QSize(220, 220));
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Zero and negative values mean that the component sets no minimum. The form keeps the numbers
    // as given and leaves the limit to its layout.
    f.dialog.SetMinWidth(0);
    f.dialog.SetMinHeight(-1);
    form = f.Open();
    QVERIFY(form);
    QCOMPARE(form->MinWidth(), 0);
    QCOMPARE(form->MinHeight(), -1);
    // The platform's minimum: what the window's contents need.
    QCOMPARE(form->minimumSize(), form->layout()->totalMinimumSize());
}

void tst_QNWPPrvFrm::barButtons()
{
    Fixture f;
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);

    // Without events the editor's own dialogs open.
    QCOMPARE(ModalDialogOf([&] { form->btnPrint->Click(); }), QString("QPrintDialog"));
    // The button must not stay pressed once the print dialog has gone.
    QVERIFY(!form->btnPrint->Down());
    QCOMPARE(ModalDialogOf([&] { form->btnPrintSetup->Click(); }), QString("QPageSetupDialog"));
    QCOMPARE(ModalDialogOf([&] { form->btnSaveExport->Click(); }), QString("QFileDialog"));
    // Export PDF and Mail To have no handler.
    QCOMPARE(ModalDialogOf([&] { form->btnSavePDF->Click(); }), QString());
    QCOMPARE(ModalDialogOf([&] { form->btnMail->Click(); }), QString());

    // The events replace Print and Export, with the component as Sender.
    QList<QObject *> senders;
    f.dialog.OnPrintClick = [&](QObject *sender) { senders << sender; };
    f.dialog.OnSaveClick = [&](QObject *sender) { senders << sender; };
    QCOMPARE(ModalDialogOf([&] { form->btnPrint->Click(); }), QString());
    QCOMPARE(ModalDialogOf([&] { form->btnSaveExport->Click(); }), QString());
    // Both handlers receive the component, not the bar button that was clicked.
    QCOMPARE(senders, (QList<QObject *>{&f.dialog, &f.dialog}));

    // An unlinked form opens nothing.
    f.dialog.OnPrintClick = nullptr;
    form->SetPreviewDialog(nullptr);
    QCOMPARE(ModalDialogOf([&] { form->btnPrint->Click(); }), QString());
    QCOMPARE(ModalDialogOf([&] { form->btnPrintSetup->Click(); }), QString());
    // Linked again so that the close below reaches the component and clears its PreviewForm.
    form->SetPreviewDialog(&f.dialog);

    form->btnClose->Click();
    QVERIFY(f.dialog.PreviewForm() == nullptr);
}

QTEST_MAIN(tst_QNWPPrvFrm)
// The preview's copy of a word-wrapped editor's text shows the editor's pictures and keeps
// its fields.
void tst_QNWPPrvFrm::previewCopyKeepsPicturesAndFields()
{
    Fixture f(1);
    // Makes the preview work on a copy, whose contents are what this test is about.
    f.editor.SetWordWrap(true);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray png = pngData(image);
    wp::WPPicture picture;
    picture.kind = wp::PictureKind::Png;
    picture.data = png;
    picture.sourceWidth = picture.sourceHeight = 10;
    QTextCursor c(f.editor.document());
    c.movePosition(QTextCursor::End);
    // Picture and field are inserted through the same cursor at the end of the text, so the copy
    // has one of each to carry over.
    f.editor.RTFData()->insertPicture(c, picture);
    f.editor.RTFData()->insertField(c, QStringLiteral("MERGEFIELD Name"), QStringLiteral("Result"));
    TQNWPPreviewForm *form = f.Open();
    QVERIFY(form);
    auto *copy = qobject_cast<TWPCustomRichText *>(form->WPPreview1->WPRichText());
    QVERIFY(copy && copy != &f.editor);
    QCOMPARE(copy->RTFData()->pictures().size(), 1);
    // Compares the bytes themselves: the picture must be carried over as it is, not encoded anew.
    QCOMPARE(copy->RTFData()->pictures().begin()->data, png);
    QCOMPARE(copy->RTFData()->fields().size(), 1);
    // The field must still be linked to its result text in the copy, not merely appear in the list
    // of fields.
    QCOMPARE(copy->RTFData()->fields().first().result.selectedText(), QStringLiteral("Result"));
    f.dialog.PreviewForm()->close();
}

#include "tst__QNWPPrvFrm.moc"
