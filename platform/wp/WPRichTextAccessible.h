// The rich-text control as assistive technology sees it: one editable text over the whole
// document, and the notices of changes to that text, the caret and the selection.
#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QGraphicsTextItem;
class QTextBlock;
class QTextDocument;
class TWPCustomRtfEdit;

// The text a document shows to assistive technology, and where its characters are in the
// document. It holds the document's characters in document order (table cells in reading
// order), with a newline for every paragraph end and line break. The mark a table starts with
// takes a document position but has no character here; the document's last paragraph end has
// none either. Made for one question at a time: the document must not change meanwhile.
class TWPAccessibleText
{
public:
    explicit TWPAccessibleText(const QTextDocument *doc);

    // The number of characters.
    int length() const;
    // The offset of a document position; a position without a character counts as the next.
    int offsetOf(int position) const;
    // The document position of an offset (clamped to the text).
    int positionOf(int offset) const;
    // The text between two document positions.
    QString text(int fromPosition, int toPosition) const;
    // The document's characters between two positions, one per position: the marks without a
    // character here come as U+FDD0 (a character no document holds as text).
    QString rawText(int fromPosition, int toPosition) const;
    // The item of a kind around a document position: [first, end) in document positions.
    QPair<int, int> itemAt(int position, QAccessible::TextBoundaryType type) const;

    static constexpr QChar NoCharacter = QChar(0xFDD0);

private:
    bool hidden(int position) const;
    // A paragraph's characters as this text has them: its text, then its newline (none for
    // the last paragraph of the document).
    QString blockText(const QTextBlock &block) const;

    const QTextDocument *m_doc;
    QList<int> m_hidden; // the document positions without a character, ascending
    int m_end;           // the position of the document's last paragraph end
};

// The accessible interface of the rich-text control: role EditableText with the text, the
// caret, the selection, the characters' places on screen, the attributes of the runs and
// editing. Its name is the control's accessible name, else the name of its document's file.
class TWPRichTextAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit TWPRichTextAccessible(TWPCustomRtfEdit *edit);

    // Answers for the rich-text controls; installed once, by the first control made.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    TWPCustomRtfEdit *edit() const;
    QTextDocument *document() const;
    bool editable() const;
    // An offset as the text interface gives it: -2 stands for the caret, -1 for the end.
    int resolvedOffset(const TWPAccessibleText &text, int offset) const;
    // The item of a kind at an offset, in offsets; false where there is none.
    bool itemAt(
        const TWPAccessibleText &text, int offset, QAccessible::TextBoundaryType type, int *start, int *end) const;
};

// Tells assistive technology of what changes in a rich-text control, as Qt's own text edits
// do: inserted and removed text, the caret and the selection, the name. Nothing is worked out
// while no assistive technology listens, so that typing costs what it did.
class TWPAccessibleNotifier : public QObject
{
    Q_OBJECT

public:
    TWPAccessibleNotifier(TWPCustomRtfEdit *edit, QGraphicsTextItem *body);

    // A load replaces the text: the changes in between are told as one when it ends.
    void beginReset();
    void endReset();
    // The document's file name may have changed, and with it the control's name.
    void fileNameChanged();

private slots:
    // From the text control of the body item, a class of Qt's own that tells of the caret and
    // the selection by its signals alone.
    void caretMoved();
    void selectionMoved();

private:
    void contentsChange(int from, int removed, int added);
    void reportCaret();
    void reportSelection();
    // Keeps the text around the caret and the selection, to tell what a change removes.
    void keepNearText();

    QPointer<TWPCustomRtfEdit> m_edit;
    bool m_resetting = false;
    int m_lengthBeforeReset = -1;
    QString m_name; // the file name last told
    // The document's characters from m_nearFrom on (TWPAccessibleText::rawText) and its
    // character count when they were kept.
    QString m_near;
    int m_nearFrom = 0;
    int m_nearCount = -1;
};
