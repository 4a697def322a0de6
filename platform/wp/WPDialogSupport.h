// What the word processor's dialog forms share: unit conversions between the document's
// layout pixels and the units the forms show, the way a dialog component runs its form and
// the undo steps of its changes.
#pragma once

#include "WPCustomAttrDlg.h"
#include "WPDocument.h"
#include "WPParagraphPropDlg.h"
#include "WPTypes.h"

#include <QAbstractUndoItem>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace WPDialog {

// Layout pixels (96 per inch) and the units of the forms.
inline double pxToCm(double px)
{
    return px * wp::TwipsPerPixel / 1440.0 * 2.54;
}
inline double cmToPx(double cm)
{
    return cm / 2.54 * 1440.0 / wp::TwipsPerPixel;
}
inline double pxToPt(double px)
{
    return px * wp::TwipsPerPixel / 20.0;
}
inline double ptToPx(double pt)
{
    return pt * 20.0 / wp::TwipsPerPixel;
}
inline double twipsToCm(int twips)
{
    return twips / 1440.0 * 2.54;
}
inline int cmToTwips(double cm)
{
    return qRound(cm / 2.54 * 1440.0);
}

// The window a dialog of the editor belongs to (none without an editor).
inline QWidget *parentFor(TWPCustomRtfEdit *editor)
{
    return editor ? editor->window() : nullptr;
}

// Whether a dialog on the editor may change it: an editor that is there and not read-only.
inline bool canChange(TWPCustomRtfEdit *editor)
{
    return editor && !editor->ReadOnly();
}

// Runs a form modally for a dialog component: asks the environment first, honours
// CreateAndFreeDialog; True when the form was confirmed.
inline bool runForm(TWPCustomAttrDlg *dialog, TWPShadedForm *form, bool mayOpen)
{
    form->SetDialog(dialog);
    if (!mayOpen || dialog->CreateAndFreeDialog)
        return false;
    return form->exec() == QDialog::Accepted;
}

// The changes of one dialog run: one undo step, and the editor marked changed.
class EditStep
{
public:
    explicit EditStep(TWPCustomRtfEdit *editor) : m_editor(editor), m_cursor(editor->textCursor())
    {
        m_cursor.beginEditBlock();
    }
    ~EditStep()
    {
        m_cursor.endEditBlock();
        m_editor->SetModified(true);
        m_editor->ReformatAll(false, false);
    }
    QTextCursor &cursor() { return m_cursor; }

private:
    TWPCustomRtfEdit *m_editor;
    QTextCursor m_cursor;
};

// The undo step of a dialog that changes one part of the editor's document (its information,
// its styles): undoing puts the part as it was before back, redoing the changed one. Nothing
// happens once the editor is gone.
template <class Value, Value &(wp::WPDocument::*Part)()> class DocumentPartUndo : public QAbstractUndoItem
{
public:
    DocumentPartUndo(TWPCustomRtfEdit *editor, const Value &before, const Value &after)
        : m_editor(editor), m_before(before), m_after(after)
    {
    }
    void undo() override
    {
        if (m_editor)
            (m_editor->RTFData()->*Part)() = m_before;
    }
    void redo() override
    {
        if (m_editor)
            (m_editor->RTFData()->*Part)() = m_after;
    }

private:
    QPointer<TWPCustomRtfEdit> m_editor;
    Value m_before, m_after;
};

// Runs a paragraph form (setFormat, format, the signal changed) on the editor's current
// paragraphs. With autoUpdate each change is applied at once, as one undo step that replaces
// the last, and taken back when the form closes; on OK the form's format is applied as one
// step. mayOpen asks the environment whether the form may show.
template <class Form, class MayOpen>
bool runParagraphForm(TWPCustomAttrDlg *dialog, TWPCustomRtfEdit *editor, Form *form, bool autoUpdate, MayOpen mayOpen)
{
    if (editor)
        form->setFormat(editor->textCursor().blockFormat());
    bool live = false;
    const bool wasModified = editor && editor->Modified();
    if (autoUpdate && editor) {
        QObject::connect(form, &Form::changed, form, [&] {
            if (live)
                editor->document()->undo();
            QTextCursor c = editor->textCursor();
            c.beginEditBlock();
            WPApplyBlockFormat(c, form->format());
            c.endEditBlock();
            live = true;
            editor->ReformatAll(false, false);
        });
    }
    const bool ok = runForm(dialog, form, mayOpen());
    if (live && editor) {
        editor->document()->undo();
        editor->SetModified(wasModified);
    }
    if (!ok || !canChange(editor))
        return ok && !editor;
    EditStep step(editor);
    WPApplyBlockFormat(step.cursor(), form->format());
    return true;
}

} // namespace WPDialog
