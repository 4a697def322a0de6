/*
 * Carries out the editing commands of the rich-text control: character attributes, the selected
 * picture, paragraph properties, keys, files, fields, bookmarks, tables and insert dialogs. The
 * small helper objects hold the editor with an id or a position and look the data up at each call,
 * so they keep no copy of the document's state. Most commands take the editor's text cursor,
 * change the document through it inside one edit block, which makes one undo step, and set the
 * cursor back on the editor. Text and its records (fields, pictures, bookmarks, sections) live
 * side by side, so a command that touches one has to keep the other in step. Keys come in through
 * an event filter, ahead of the editor's own handling.
 */
#include "WPRichText.h"

#include "FileErrors.h"
#include "WPBodyItem.h"
#include "WPCustomAttrDlg.h"
#include "WPDocumentIO.h"
#include "WPEditHyperlink.h"
#include "WPLanguageControl.h"
#include "WPMouseEditing.h"
#include "WPPlacedPictures.h"
#include "WPSearchReplaceDlg.h"

#include <QBuffer>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTime>

namespace {

// Gives the instruction word of a field that InputTextField can make. An empty result means the
// type is not one of these, and the caller then inserts nothing.
QString fieldCode(wp::FieldType type)
{
    switch (type) {
    case wp::FieldType::wpoPageNumber: return QStringLiteral("PAGE");
    case wp::FieldType::wpoNextPage: return QStringLiteral("NEXTPAGE");
    case wp::FieldType::wpoPriorPage: return QStringLiteral("PRIORPAGE");
    case wp::FieldType::wpoNumPages: return QStringLiteral("NUMPAGES");
    case wp::FieldType::wpoDate: return QStringLiteral("DATE");
    case wp::FieldType::wpoTime: return QStringLiteral("TIME");
    default: return QString();
    }
}

// Quotes a field argument the way field instructions read it back.
QString quoted(const QString &text)
{
    // Double quotes inside the text are dropped, because one of them would end the argument early:
    // a"b comes out as "ab".
    QString t = text;
    t.remove(QLatin1Char('"'));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

// --- the current attribute --------------------------------------------------------------

void TWPCurrAttribute::BeginUpdate()
{
    if (m_editor) {
        // Qt counts edit blocks on the document, not on the cursor, so this local cursor may go
        // and another one in EndUpdate closes the block. Each call needs its EndUpdate, else later
        // edits keep joining the same undo step; pairs may nest.
        QTextCursor c = m_editor->textCursor();
        c.beginEditBlock();
    }
}

void TWPCurrAttribute::EndUpdate()
{
    if (m_editor) {
        QTextCursor c = m_editor->textCursor();
        c.endEditBlock();
    }
}

// Takes paragraph formats, character formats or both back to plain over the selection, as one undo
// step. Without a selection the paragraph of the caret is reset, and the character part concerns
// only the text typed next.
void TWPCurrAttribute::ClearAttr(bool ParAttr, bool CharAttr)
{
    if (!m_editor)
        return;
    QTextCursor c = m_editor->textCursor();
    c.beginEditBlock();
    if (ParAttr) {
        // A paragraph counts as soon as the selection reaches its start, so one that begins
        // exactly at the selection's end is reset too. With a bare caret, start and end are equal
        // and the loop runs for its paragraph alone.
        const int end = c.selectionEnd();
        QTextBlock b = c.document()->findBlock(c.selectionStart());
        for (; b.isValid() && b.position() <= end; b = b.next()) {
            const QTextBlockFormat old = b.blockFormat();
            QTextBlockFormat plain;
            // What places the paragraph in the document (section, page break, list) stays.
            for (int p : {int(wp::ParaNewSection), int(wp::ParaSectionId), int(wp::ParaPageBreak), int(wp::ParaListId),
                     int(wp::ParaListLevel)})
                if (old.hasProperty(p))
                    plain.setProperty(p, old.property(p));
            // The page break policy is carried over beside the ParaPageBreak property copied
            // above: the two together describe a page break, as InputString sets them.
            plain.setPageBreakPolicy(old.pageBreakPolicy());
            QTextCursor(b).setBlockFormat(plain);
        }
    }
    if (CharAttr) {
        // An empty format put with setCharFormat replaces the old one entirely; merging it would
        // change nothing.
        QTextCharFormat plain;
        if (c.hasSelection()) {
            // Pictures keep what makes them pictures.
            const int start = c.selectionStart(), end = c.selectionEnd();
            for (QTextBlock b = c.document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    // The part of the run inside the selection: for a selection from 5 to 12 and a
                    // run at 8 with 10 characters, s is 8 and e is 12. Where s is not below e, the
                    // run lies outside.
                    const int s = std::max(start, f.position()), e = std::min(end, f.position() + f.length());
                    if (s >= e || f.charFormat().isImageFormat())
                        continue;
                    QTextCursor part(c.document());
                    part.setPosition(s);
                    part.setPosition(e, QTextCursor::KeepAnchor);
                    part.setCharFormat(plain);
                }
            }
        } else {
            // Without a selection the text typed next starts plain.
            QTextCursor typing = c;
            // A format set on a cursor without a selection stays with that cursor, so it reaches
            // the typing only when the cursor is given back to the editor.
            typing.setCharFormat(plain);
            m_editor->setTextCursor(typing);
        }
    }
    c.endEditBlock();
}

// Merges the properties set in the format into the selection and leaves the others as they are.
// Without a selection they go into the cursor's typing format, which is why the cursor is set on
// the editor again.
void TWPCurrAttribute::Assign(const QTextCharFormat &format)
{
    if (!m_editor)
        return;
    QTextCursor c = m_editor->textCursor();
    c.mergeCharFormat(format);
    m_editor->setTextCursor(c);
}

// Builds a format holding just the property of this style and merges it, so switching one style
// leaves the rest of the formatting alone.
void TWPCurrAttribute::setStyle(TOneWrtStyle style, bool on)
{
    if (!m_editor)
        return;
    QTextCharFormat f;
    // Superscript and subscript share one property, and so do upper and lower case. Switching one
    // off must not undo its counterpart, so it is reset only where the present format has that
    // very value: excluding superscript from subscript text does nothing.
    const QTextCharFormat now = m_editor->textCursor().charFormat();
    switch (style) {
    case afsBold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case afsItalic: f.setFontItalic(on); break;
    case afsUnderline: f.setFontUnderline(on); break;
    case afsStrikeOut: f.setFontStrikeOut(on); break;
    case afsSuperscript:
        if (on || now.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        break;
    case afsSubscript:
        if (on || now.verticalAlignment() == QTextCharFormat::AlignSubScript)
            f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        break;
    case afsHidden: f.setProperty(wp::CharHidden, on); break;
    case afsProtected: f.setProperty(wp::CharProtected, on); break;
    case afsUppercaseStyle:
        if (on || now.fontCapitalization() == QFont::AllUppercase)
            f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
        break;
    case afsLowercaseStyle:
        if (on || now.fontCapitalization() == QFont::AllLowercase)
            f.setFontCapitalization(on ? QFont::AllLowercase : QFont::MixedCase);
        break;
    }
    // The format is empty when a style to be switched off was not on; there is nothing to merge
    // then.
    if (!f.properties().isEmpty())
        Assign(f);
}

void TWPCurrAttribute::IncludeStyle(TOneWrtStyle style)
{
    setStyle(style, true);
}

void TWPCurrAttribute::ExcludeStyle(TOneWrtStyle style)
{
    setStyle(style, false);
}

bool TWPCurrAttribute::HasStyle(TOneWrtStyle style) const
{
    if (!m_editor)
        return false;
    QTextCursor c = m_editor->textCursor();
    // The attribute of a selection is that of its first character, whichever way the
    // selection was made.
    if (c.hasSelection())
        c.setPosition(c.selectionStart() + 1);
    // charFormat() describes the character before a cursor, hence the step to one past the start:
    // with 4 to 9 selected the cursor stands at 5 and reads the character at 4. A bare caret gives
    // the format of the text typed next.
    const QTextCharFormat f = c.charFormat();
    switch (style) {
    case afsBold: return f.fontWeight() >= QFont::Bold;
    case afsItalic: return f.fontItalic();
    case afsUnderline: return f.fontUnderline();
    case afsStrikeOut: return f.fontStrikeOut();
    case afsSuperscript: return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case afsSubscript: return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    case afsHidden: return f.boolProperty(wp::CharHidden);
    case afsProtected: return f.boolProperty(wp::CharProtected);
    case afsUppercaseStyle: return f.fontCapitalization() == QFont::AllUppercase;
    case afsLowercaseStyle: return f.fontCapitalization() == QFont::AllLowercase;
    }
    return false;
}

// --- the selected object ----------------------------------------------------------------

wp::WPPicture *TWPTextObj::picture() const
{
    // The record is looked up by its id each time, so callers must be ready for null when there is
    // no editor or the id has no picture.
    return m_editor ? m_editor->RTFData()->picture(m_id) : nullptr;
}

wp::TTextObjType TWPTextObj::PositionMode() const
{
    const wp::WPPicture *p = picture();
    return p ? p->position : wp::wpotChar;
}

// A placement change goes through the control's placed pictures, as one undo step; the
// picture stays selected when it was.
void TWPTextObj::place(wp::TTextObjType position, wp::TTextObjWrap wrap, bool underText)
{
    wp::WPPicture *p = picture();
    if (!p)
        return;
    const QTextCursor c = m_editor->textCursor();
    // For a selected picture, selectionEnd() - 1 is the position of its own character, as a
    // picture takes one position in the text.
    const int anchor = m_editor->placedPictures()->anchorOf(m_id, c.selectionEnd() - 1);
    if (anchor < 0) {
        // Not in the body text: the record alone.
        if (p->position == position && p->wrap == wrap && p->underText == underText)
            return;
        p->position = position;
        p->wrap = wrap;
        p->underText = underText;
        m_editor->SetModified(true);
        return;
    }
    // Worked out before the placement changes, since the selection is compared with the anchor as
    // it stands now. The selection must cover exactly the picture's one character.
    const bool selected = c.selectionStart() == anchor && c.selectionEnd() == anchor + 1;
    // A placement that was not made leaves the modified flag and the selection untouched.
    if (!m_editor->placedPictures()->setPlacement(anchor, position, wrap, underText))
        return;
    m_editor->SetModified(true);
    if (selected) {
        QTextCursor s(m_editor->document());
        s.setPosition(anchor);
        s.setPosition(anchor + 1, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(s);
    }
}

void TWPTextObj::SetPositionMode(wp::TTextObjType mode)
{
    // The two values that are not being set are passed on from the record, as place() takes all
    // three together.
    if (const wp::WPPicture *p = picture())
        place(mode, p->wrap, p->underText);
}

wp::TTextObjWrap TWPTextObj::Wrap() const
{
    const wp::WPPicture *p = picture();
    return p ? p->wrap : wp::wpwrAutomatic;
}

void TWPTextObj::SetWrap(wp::TTextObjWrap wrap)
{
    if (const wp::WPPicture *p = picture())
        place(p->position, wrap, p->underText);
}

// Puts the record's position and its under-text mark into flags. Neither relation flag set means
// the picture's position is another one, such as that of a character in the text.
TWPTextObjModes TWPTextObj::Mode() const
{
    TWPTextObjModes m;
    if (const wp::WPPicture *p = picture()) {
        if (p->position == wp::wpotPar)
            m |= wpobjRelativeToParagraph;
        if (p->position == wp::wpotPage)
            m |= wpobjRelativeToPage;
        if (p->underText)
            m |= wpobjObjectUnderText;
    }
    return m;
}

// The reverse of Mode(): without a relation flag the picture goes back to being a character in the
// text, and without the under-text flag it is no longer under the text. The wrap is kept.
void TWPTextObj::SetMode(TWPTextObjModes mode)
{
    const wp::WPPicture *p = picture();
    if (!p)
        return;
    // Both relations at once are no position; the paragraph wins.
    place(mode.testFlag(wpobjRelativeToParagraph) ? wp::wpotPar
          : mode.testFlag(wpobjRelativeToPage)    ? wp::wpotPage
                                                  : wp::wpotChar,
        p->wrap, mode.testFlag(wpobjObjectUnderText));
}

// --- the active paragraph ---------------------------------------------------------------

void TWPActivePar::AddProperty(TWPParProperty property)
{
    // paprNewSection is the one property handled here; a call with another one leaves the document
    // and its modified flag alone.
    if (!m_editor || property != paprNewSection)
        return;
    QTextCursor c(m_editor->document());
    c.setPosition(m_position);
    // A merge with this one property keeps the alignment, indents and everything else of the
    // paragraph.
    QTextBlockFormat f;
    f.setProperty(wp::ParaNewSection, true);
    c.mergeBlockFormat(f);
    m_editor->SetModified(true);
}

void TWPActivePar::RemoveProperty(TWPParProperty property)
{
    if (!m_editor || property != paprNewSection)
        return;
    QTextCursor c(m_editor->document());
    c.setPosition(m_position);
    // A merge can add or change properties but not take them away, so the whole format is read,
    // stripped and set again. The section id goes with the mark, as a paragraph that starts no
    // section must not name one.
    QTextBlockFormat f = c.blockFormat();
    f.clearProperty(wp::ParaNewSection);
    f.clearProperty(wp::ParaSectionId);
    c.setBlockFormat(f);
    m_editor->SetModified(true);
}

bool TWPActivePar::HasProperty(TWPParProperty property) const
{
    return m_editor && property == paprNewSection &&
           m_editor->document()->findBlock(m_position).blockFormat().boolProperty(wp::ParaNewSection);
}

int TWPActivePar::SectionID() const
{
    // 0 stands for no section id: it comes back without an editor and also where the paragraph
    // lacks the property.
    return m_editor ? m_editor->document()->findBlock(m_position).blockFormat().intProperty(wp::ParaSectionId) : 0;
}

void TWPActivePar::SetSectionID(int id)
{
    if (!m_editor)
        return;
    QTextCursor c(m_editor->document());
    c.setPosition(m_position);
    QTextBlockFormat f;
    f.setProperty(wp::ParaSectionId, id);
    c.mergeBlockFormat(f);
    // The paragraph holds only the number; the page setup is in the section record of that id. The
    // record is made here when it is new, so an id set on a paragraph has its section.
    wp::WPDocument *data = m_editor->RTFData();
    if (!data->section(id)) {
        // A new section starts with the page setup of the one before it.
        wp::WPSection section = data->sections().isEmpty() ? wp::WPSection() : data->sections().last();
        section.id = id;
        data->sections().append(section);
    }
    // The last id only grows. With 5 as the last, setting 3 leaves it at 5 and setting 8 raises it
    // to 8.
    if (data->LastSectionID() < id)
        data->setLastSectionID(id);
    m_editor->SetModified(true);
}

// --- keys --------------------------------------------------------------------------------

TWPEditingFilter::TWPEditingFilter(TWPCustomRtfEdit *editor) : m_editor(editor)
{
    // An event filter sees the editor's events before the editor does, which lets editingKey()
    // stop a key from having its usual effect.
    editor->installEventFilter(this);
}

bool TWPEditingFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride ahead of the key press, to ask whether the widget wants a key that
    // is also a shortcut. Both go to editingKey(), whose true ends the handling of the event here.
    if (watched == m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return m_editor->editingKey(static_cast<QKeyEvent *>(event));
    return false;
}

// Decides what a key does before the control's own handling. True means the key is used up, false
// lets it go on. It is called for ShortcutOverride as well as for the press, so anything that
// changes the text has to wait for the press.
bool TWPCustomRtfEdit::editingKey(QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((event->matches(QKeySequence::Undo) && !m_editOptions.testFlag(wpActivateUndoHotkey)) ||
        (event->matches(QKeySequence::Redo) && !m_editOptions.testFlag(wpActivateRedoHotkey))) {
        // The key does nothing here; it may still reach the window's own shortcuts.
        event->ignore();
        // Swallowing the press keeps the control's own undo or redo from running; the override
        // event is passed on.
        return press;
    }
    // The character hot keys: Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and underline of
    // the selection, or of the text typed next, as one undo step. No window shortcut takes
    // them, and the keys' own line editing (Ctrl+U deletes the line) does not run here.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
        (event->key() == Qt::Key_B || event->key() == Qt::Key_I || event->key() == Qt::Key_U)) {
        // Accepting the override makes Qt deliver the key as a normal press instead of firing a
        // shortcut. In a read-only text the key is still used up, but changes nothing.
        event->accept();
        if (press && !m_readOnly) {
            const TOneWrtStyle style = event->key() == Qt::Key_B   ? afsBold
                                       : event->key() == Qt::Key_I ? afsItalic
                                                                   : afsUnderline;
            TWPCurrAttribute &attribute = m_textCursor.CurrAttribute();
            // The first selected character decides for all. If only the second of two characters
            // is bold, HasStyle gives false and both become bold; the next press finds the first
            // one bold and clears both.
            const bool on = !attribute.HasStyle(style);
            attribute.BeginUpdate();
            if (on)
                attribute.IncludeStyle(style);
            else
                attribute.ExcludeStyle(style);
            attribute.EndUpdate();
            ensureCursorVisible();
        }
        return true;
    }
    // What follows acts at once, so it must run for the press alone and not a second time for the
    // override.
    if (!press)
        return false;
    // Escape ends a drag of the mouse, else leaves a selected picture (the caret goes after it).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The drag is looked at first, so that one Escape ends it and leaves the selection; a
        // second one can then leave the picture.
        if (m_mouseEditing->isDragging()) {
            m_mouseEditing->cancel();
            return true;
        }
        if (const int object = SelectedObjectPosition(); object >= 0) {
            QTextCursor c = textCursor();
            // The picture takes one position, so one past it is right behind it. Setting the
            // position without an anchor also drops the selection.
            c.setPosition(object + 1);
            setTextCursor(c);
            viewport()->update();
            return true;
        }
    }
    // A selected picture is deleted only where the options allow it.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && SelectedObjectPosition() >= 0 &&
        !m_editOptions.testFlag(wpObjectDeletion))
        return true;
    // Without the option the page keys scroll the view by a page and the caret stays where it is.
    const bool pageKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (pageKey && !m_editOptions.testFlag(wpMoveCPOnPageUpDown)) {
        verticalScrollBar()->triggerAction(
            event->key() == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        return true;
    }
    // This runs before the key puts in its space or paragraph end, so the word still ends right at
    // the caret. The key is not used up: false lets it type its character afterwards.
    if (m_editOptions.testFlag(wpAutoDetectHyperlinks) && !m_readOnly &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        detectHyperlinkBefore(textCursor().position());
    return false;
}

// Turns an address that ends at the given position into a hyperlink field. Nothing happens when
// the text before the position does not end with one, or when it is a link already.
void TWPCustomRtfEdit::detectHyperlinkBefore(int position)
{
    const QTextBlock block = m_doc->findBlock(position);
    // Only the paragraph's text up to the position is searched, and the pattern is tied to its
    // end, so an address further back is not picked up again.
    const QString text = block.text().left(position - block.position());
    static const QRegularExpression word(
        QStringLiteral(R"(((?:https?://|mailto:|www\.)\S+)$)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = word.match(text);
    if (!m.hasMatch())
        return;
    QTextCursor c(m_doc);
    // The match counts from the paragraph's start, so that start is added: with the paragraph at
    // 100, a match 4 characters in and the position at 113, the cursor spans 104 to 113.
    c.setPosition(block.position() + m.capturedStart(1));
    c.setPosition(position, QTextCursor::KeepAnchor);
    if (c.charFormat().isAnchor())
        return;
    // Two ranges overlap when each starts before the other ends: a field from 10 to 20 and a word
    // from 15 to 25 do, since 10 is below 25 and 20 above 15. A field that merely touches the word
    // does not count.
    for (const wp::WPField &f : m_data->fields())
        if (f.result.document() == m_doc && f.type == wp::FieldType::Hyperlink &&
            f.result.selectionStart() < position && f.result.selectionEnd() > c.selectionStart())
            return;
    // Only the address gets the scheme; the text shown in the document stays as it was typed.
    QString url = m.captured(1);
    if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        url.prepend(QLatin1String("http://"));
    // Starts from the word's own format, so that the link keeps its font and size. Format and text
    // are both read before the word is removed.
    QTextCharFormat link = c.charFormat();
    link.setAnchor(true);
    link.setAnchorHref(url);
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    const QString shown = c.selectedText();
    c.beginEditBlock();
    c.removeSelectedText();
    m_data->insertField(c, QStringLiteral("HYPERLINK ") + quoted(url), shown, link);
    c.endEditBlock();
    QTextCursor after = textCursor();
    after.setCharFormat(QTextCharFormat());
}

void TWPCustomRtfEdit::SetEditOptions(TWPEditOptions options)
{
    m_editOptions = options;
    // Qt empties the undo stack when undo is switched off, so switching it on again does not bring
    // the earlier steps back.
    if (m_doc)
        m_doc->setUndoRedoEnabled(options.testFlag(wpActivateUndo));
}

TWPToolsEnviroment *TWPCustomRtfEdit::Enviroment() const
{
    // Null when no environment is set or the object is of another class.
    return qobject_cast<TWPToolsEnviroment *>(m_enviroment.data());
}

void TWPCustomRtfEdit::SetEnviroment(TWPToolsEnviroment *environment)
{
    m_enviroment = environment;
}

// --- file operations ----------------------------------------------------------------------

bool TWPCustomRtfEdit::CanClose()
{
    // True means the text may be given up. Callers such as Load() must stop on false.
    if (!Modified())
        return true;
    const auto answer = WPMessageBox(this, QMessageBox::Question, QStringLiteral("Confirm"),
        WPLoadStr(QStringLiteral("wpSaveChanges"), QStringLiteral("Save changes?")),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        // A save the user calls off keeps the text; a save that fails raises its error.
        try {
            return Save();
        } catch (const EAbort &) {
            return false;
        }
    }
    // Only a plain No gives the changes up; Cancel keeps the text open.
    return answer == QMessageBox::No;
}

void TWPCustomRtfEdit::Clear()
{
    // The linked controls are told before the text goes and again once everything is reset. In
    // between, the undo stacks are emptied after the records and text are cleared, so the clearing
    // cannot be undone, and the modified flag is taken back last.
    NotifyEditBoxLinks(wpBeforeClear);
    m_data->clear();
    SetLastFileName(QString());
    m_lastFormatName.clear();
    setTextCursor(QTextCursor(m_doc));
    m_doc->clearUndoRedoStacks();
    m_doc->setModified(false);
    ReformatAll(true, false);
    NotifyEditBoxLinks(wpAfterClear);
}

void TWPCustomRtfEdit::CheckHasBody()
{
    // A text that ends with a table gets a paragraph after it, so that the caret can leave it.
    QTextCursor end(m_doc);
    end.movePosition(QTextCursor::End);
    if (end.currentTable()) {
        // The paragraph added here is not an edit of the user's, so the modified flag is put back
        // to what it was.
        const bool modified = Modified();
        QTextCursor after = end.currentTable()->lastCursorPosition();
        after.movePosition(QTextCursor::NextCharacter);
        if (after.currentTable()) {
            after.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
        SetModified(modified);
    }
    if (textCursor().isNull())
        setTextCursor(QTextCursor(m_doc));
}

// Returns false when the user calls off either question; a file that was chosen but cannot be
// loaded raises EFOpenError instead.
bool TWPCustomRtfEdit::Load(const QString &Filter, const QString &DefaultExt)
{
    Q_UNUSED(DefaultExt);
    const QString filter =
        !Filter.isEmpty() ? Filter : tr("Rich Text Format (*.rtf);;HTML (*.htm *.html);;Text (*.txt);;All files (*)");
    // The open text is saved or given up first.
    if (!CanClose())
        return false;
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Open"), QFileInfo(m_lastFileName).absolutePath(), filter);
    if (name.isEmpty())
        return false;
    const QString format = WPDocumentIO::formatForFileName(name);
    if (!LoadFromFile(name, true, format))
        throw EFOpenError(name, m_lastLoadError);
    // The name and format are remembered only after the load succeeded, so a failed one does not
    // make a later save aim at the wrong file.
    SetLastFileName(name);
    m_lastFormatName = format;
    return true;
}

// --- text input -----------------------------------------------------------------------------

void TWPCustomRtfEdit::InputString(const QString &text)
{
    if (m_readOnly)
        return;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // Character 12 is the form feed. Text of the form A, form feed, B gives two parts, with a new
    // paragraph before the second; a leading form feed gives an empty first part and so only the
    // break. Empty text is one empty part and inserts nothing.
    const QStringList parts = text.split(QChar(12));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // A page break: the following text starts a paragraph on a new page.
            QTextBlockFormat f = c.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            f.setProperty(wp::ParaPageBreak, true);
            // The new paragraph copies the format of the one it follows. If that one starts a
            // section, the mark and the id must not be repeated here, or the break would start a
            // section too.
            f.clearProperty(wp::ParaNewSection);
            f.clearProperty(wp::ParaSectionId);
            c.insertBlock(f);
        }
        if (!parts[i].isEmpty())
            c.insertText(parts[i]);
    }
    c.endEditBlock();
    setTextCursor(c);
}

void TWPCustomRtfEdit::InputTextField(wp::FieldType type, const QString &text)
{
    const QString code = fieldCode(type);
    if (code.isEmpty() || m_readOnly)
        return;
    // A text given by the caller is shown as it is. Otherwise the present value is worked out,
    // with dates and times in the short form of the default locale.
    QString result = text;
    if (result.isEmpty()) {
        switch (type) {
        case wp::FieldType::wpoDate: result = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); break;
        case wp::FieldType::wpoTime: result = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat); break;
        case wp::FieldType::wpoNumPages: result = QString::number(std::max(1, PageCount())); break;
        // On page 1 the prior page comes out as 0, and the bound keeps it from going below that.
        case wp::FieldType::wpoPriorPage: result = QString::number(std::max(0, CurrentPage() - 1)); break;
        case wp::FieldType::wpoNextPage: result = QString::number(CurrentPage() + 1); break;
        default: result = QString::number(std::max(1, CurrentPage())); break;
        }
    }
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // The new field takes the place of the selection. Both changes lie in one edit block, so one
    // undo brings the old text back.
    c.removeSelectedText();
    m_data->insertField(c, code, result, c.charFormat());
    c.endEditBlock();
    setTextCursor(c);
    SetModified(true);
    m_model->apply();
}

void TWPCustomRtfEdit::InputTextFieldName(const QString &name, const QString &text)
{
    if (m_readOnly)
        return;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    // The reference points at the record just added, so it is filled in before anything else is
    // inserted. An empty text shows the name, so that the field can be seen.
    wp::WPField &f = m_data->insertField(c, name, text.isEmpty() ? name : text, c.charFormat());
    // Whatever the name says, it stays a field of that name.
    f.type = wp::FieldType::NamedText;
    f.name = name;
    c.endEditBlock();
    setTextCursor(c);
    SetModified(true);
}

void TWPCustomRtfEdit::InputMergeField(const QString &name, const QString &text, int, int, int)
{
    if (m_readOnly)
        return;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    wp::WPField &f = m_data->insertField(c, QStringLiteral("MERGEFIELD ") + quoted(name), text, c.charFormat());
    // The record keeps the name as given, while the instruction has it without any double quotes.
    f.name = name;
    c.endEditBlock();
    setTextCursor(c);
    SetModified(true);
}

void TWPCustomRtfEdit::InputEditField(const QString &name, const QString &text, int, int, int)
{
    if (m_readOnly)
        return;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    // The FORMTEXT instruction carries no name, so the name is held by the record alone.
    wp::WPField &f = m_data->insertField(c, QStringLiteral("FORMTEXT"), text, c.charFormat());
    f.name = name;
    c.endEditBlock();
    setTextCursor(c);
    SetModified(true);
}

void TWPCustomRtfEdit::BookmarkInput(const QString &name, bool selectText)
{
    Q_UNUSED(selectText);
    // A name is one bookmark: a new mark of the same name replaces the old one.
    auto &marks = m_data->bookmarks();
    // Only marks in this document are replaced; one of the same name whose range is in another
    // document stays.
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                    [&](const wp::WPBookmark &b) { return b.name == name && b.range.document() == m_doc; }),
        marks.end());
    wp::WPBookmark mark;
    mark.name = name;
    const QTextCursor sel = textCursor();
    // The range is a cursor, which Qt moves along when text before it changes, so the bookmark
    // stays with its text. Without a selection both ends are equal and it marks a point.
    mark.range = QTextCursor(m_doc);
    mark.range.setPosition(sel.selectionStart());
    mark.range.setPosition(sel.selectionEnd(), QTextCursor::KeepAnchor);
    marks.append(mark);
    SetModified(true);
}

// --- tables ------------------------------------------------------------------------------------

bool TWPCustomRtfEdit::InTable() const
{
    return textCursor().currentTable() != nullptr;
}

void TWPCustomRtfEdit::SelectThisTable()
{
    QTextTable *table = textCursor().currentTable();
    if (!table)
        return;
    // Anchoring in the first cell and ending in the last makes Qt treat the selection as whole
    // cells rather than as a run of text.
    QTextCursor c = table->cellAt(0, 0).firstCursorPosition();
    c.setPosition(table->cellAt(table->rows() - 1, table->columns() - 1).lastCursorPosition().position(),
        QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool TWPCustomRtfEdit::SplitTable()
{
    QTextCursor c = textCursor();
    QTextTable *table = c.currentTable();
    if (!table || m_readOnly)
        return false;
    const int row = table->cellAt(c).row();
    const int rows = table->rows(), cols = table->columns();
    // In the first row there is nothing above the caret to keep, and taking out all rows would
    // leave no first table.
    if (row <= 0)
        return false;
    c.beginEditBlock();
    // The rows from the caret's row on go into a table of their own after an empty paragraph.
    QTextCursor sel = table->cellAt(row, 0).firstCursorPosition();
    sel.setPosition(table->cellAt(rows - 1, cols - 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // The lower rows and the table's format are copied before the rows are removed, as they cannot
    // be read from the table afterwards.
    const QTextDocumentFragment lower = sel.selection();
    const QTextTableFormat tf = table->format();
    QTextCursor after = table->lastCursorPosition();
    after.movePosition(QTextCursor::NextCharacter);
    table->removeRows(row, rows - row);
    after = table->lastCursorPosition();
    after.movePosition(QTextCursor::NextCharacter);
    after.insertBlock();
    after.movePosition(QTextCursor::PreviousBlock);
    after.insertFragment(lower);
    if (QTextTable *second = after.currentTable() ? after.currentTable() : nullptr)
        second->setFormat(tf);
    c.endEditBlock();
    // The caret stays in the row it was in, now the first of the second table.
    QTextCursor next = table->lastCursorPosition();
    next.movePosition(QTextCursor::NextBlock);
    next.movePosition(QTextCursor::NextBlock);
    setTextCursor(next);
    return true;
}

// --- objects and attributes -----------------------------------------------------------------------

std::optional<TWPTextObj> TWPCustomRtfEdit::SelectedObject()
{
    const QTextCursor c = textCursor();
    // A picture is a single character, so any other selection length, a bare caret included,
    // cannot be one.
    if (c.selectionEnd() - c.selectionStart() != 1)
        return std::nullopt;
    QTextCursor probe(m_doc);
    // charFormat() looks at the character before a cursor, so the probe stands behind the picture
    // to read the picture's own format.
    probe.setPosition(c.selectionEnd());
    const int id = wp::WPDocument::pictureIdAt(probe.charFormat());
    // The id alone is not enough: without its record in the document the character does not count
    // as an object.
    if (id <= 0 || !m_data->picture(id))
        return std::nullopt;
    return TWPTextObj(this, id);
}

QTextCharFormat TWPCustomRtfEdit::DefaultAttr() const
{
    QTextCharFormat f;
    f.setFont(m_doc->defaultFont());
    return f;
}

TWPActivePar TWPCustomRtfEdit::ActivePar()
{
    // Takes the caret's position as it is now. The result does not follow the caret when it moves
    // later, so it is best asked for anew each time.
    return TWPActivePar(this, textCursor().position());
}

void TWPCustomRtfEdit::UpdateHeadersFooters()
{
    // The page setup lives in the document already; the page model takes the changed headers
    // and footers and the page size again.
    takeRecordsFromDocument();
    m_model->setHeader(Header());
    ReformatAll(true, false);
}

bool TWPCustomRtfEdit::OpenDialog(TWPCustomRtfEditDialog dialog)
{
    // The result stays false without a handler. True from the handler means it dealt with the
    // dialog, and the caller then does not show its own.
    bool result = false;
    if (OnOpenDialog)
        OnOpenDialog(this, dialog, result);
    return result;
}

// --- dialogs of the control -------------------------------------------------------------------------

void TWPCustomRtfEdit::FindDialog(bool Replace)
{
    if (OpenDialog(Replace ? wpdiaReplace : wpdiaFind))
        return;
    // The form is shown without blocking, so the text can be edited while it is open, and it
    // deletes itself when closed.
    auto *form = new TWPSearchReplaceForm(this, Replace, window());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

bool TWPCustomRtfEdit::EditHyperlink(const QString &url)
{
    if (m_readOnly)
        return false;
    QTextCursor c = textCursor();
    // The hyperlink field the caret or selection is in, if any.
    int fieldIndex = -1;
    // The field must enclose the whole selection and have some text left. The search runs to the
    // end of the list, so of several enclosing fields the last one is taken.
    for (int i = 0; i < m_data->fields().size(); ++i) {
        const wp::WPField &f = m_data->fields()[i];
        if (f.type == wp::FieldType::Hyperlink && f.result.document() == m_doc &&
            f.result.selectionStart() <= c.selectionStart() && f.result.selectionEnd() >= c.selectionEnd() &&
            f.result.hasSelection())
            fieldIndex = i;
    }
    // Inside a field the dialog starts with the field's whole text and its address; elsewhere with
    // the selected text and the address passed in.
    QString text = fieldIndex >= 0 ? m_data->fields()[fieldIndex].result.selectedText() : c.selectedText();
    QString address = fieldIndex >= 0 ? m_data->fields()[fieldIndex].name : url;
    TWPHyperlinkForm form(this);
    form.setValues(text, address);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.values(&text, &address);
    // With both left empty nothing changes, as if the dialog had been called off. An address alone
    // is shown as its own text.
    if (address.isEmpty() && text.isEmpty())
        return false;
    if (text.isEmpty())
        text = address;
    c.beginEditBlock();
    QTextCharFormat link = c.charFormat();
    if (fieldIndex >= 0) {
        // The range is copied before its record is removed from the list. Selecting all of it
        // means the whole link is replaced even when only the caret was in it, and removing the
        // old record keeps the new field from being a second one for the same text.
        const QTextCursor old = m_data->fields()[fieldIndex].result;
        c.setPosition(old.selectionStart());
        c.setPosition(old.selectionEnd(), QTextCursor::KeepAnchor);
        m_data->fields().removeAt(fieldIndex);
    }
    // The new text takes the format of the first character it replaces, read one position past the
    // start and before that character is removed. With nothing to replace, the caret's format
    // serves.
    link =
        c.hasSelection()
            ? [&] {
        QTextCursor k(m_doc);
        k.setPosition(c.selectionStart() + 1);
        return k.charFormat();
        }()
        : link;
    c.removeSelectedText();
    link.setAnchor(!address.isEmpty());
    link.setAnchorHref(address);
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    // Without an address the text goes in on its own, with no field record.
    if (address.isEmpty())
        c.insertText(text, link);
    else
        m_data->insertField(c, QStringLiteral("HYPERLINK ") + quoted(address), text, link);
    c.endEditBlock();
    setTextCursor(c);
    return true;
}

bool TWPCustomRtfEdit::InsertGraphicDialog(const QString &FileName, const QString &Filter)
{
    if (m_readOnly)
        return false;
    QString name = FileName;
    if (name.isEmpty()) {
        const QString filter =
            !Filter.isEmpty() ? Filter : tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)");
        name = QFileDialog::getOpenFileName(this, tr("Insert Picture"), QString(), filter);
        if (name.isEmpty())
            return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The picture is decoded before the document is touched, so an unreadable file returns false
    // and leaves the selection in place. The decoded image also gives the size and resolution used
    // below.
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return false;
    wp::WPPicture picture;
    const QByteArray format = QImageReader::imageFormat(name);
    if (format == "jpeg" || format == "jpg") {
        picture.kind = wp::PictureKind::Jpeg;
        // JPEG and PNG data is stored byte for byte as in the file; encoding a JPEG again would
        // lose quality.
        picture.data = bytes;
    } else {
        // Other formats are kept as PNG, which every writer knows.
        picture.kind = wp::PictureKind::Png;
        if (format == "png") {
            picture.data = bytes;
        } else {
            QBuffer buffer(&picture.data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
    }
    picture.sourceWidth = image.width();
    picture.sourceHeight = image.height();
    // The image tells its resolution in dots per metre, and an inch is 0.0254 m: 3780 dots per
    // metre give about 96 dpi. An image without a resolution counts as 96 dpi.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    // A twip is 1/1440 inch, so 300 pixels at 96 dpi become 4500 twips.
    picture.goalWidthTwips = qRound(image.width() * 1440.0 / dpiX);
    picture.goalHeightTwips = qRound(image.height() * 1440.0 / dpiY);
    // Larger pictures are scaled down to the width of the text.
    const TWPPageHeader header = Header();
    const int textWidth = header.PageWidth - header.LeftMargin - header.RightMargin;
    if (textWidth > 0 && picture.goalWidthTwips > textWidth) {
        // Whole percent, rounded down so that the picture does not end up wider than the text:
        // 12000 twips in a text width of 9000 give 75. Both directions get the same scale to keep
        // the proportions, and at least 1 so that it does not vanish.
        const int percent = std::max(1, textWidth * 100 / picture.goalWidthTwips);
        picture.scaleX = picture.scaleY = percent;
    }
    picture.position = wp::wpotChar;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    m_data->insertPicture(c, picture);
    c.endEditBlock();
    setTextCursor(c);
    return true;
}

bool TWPCustomRtfEdit::FontSelect()
{
    QTextCursor c = textCursor();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, c.charFormat().font(), this, tr("Font"));
    if (!ok || m_readOnly)
        return false;
    QTextCharFormat f;
    // Takes over just what the chosen font sets explicitly. The properties the dialog offers are
    // then set one by one, so that those switched off count too: a false italic has to be in the
    // format to clear italic text when it is merged.
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    f.setFontFamilies({font.family()});
    f.setFontPointSize(font.pointSizeF());
    f.setFontWeight(font.weight());
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    // The merge leaves colours, links and other properties of the selected text alone. Without a
    // selection the font applies to the text typed next, through the cursor set on the editor.
    c.mergeCharFormat(f);
    setTextCursor(c);
    return true;
}
