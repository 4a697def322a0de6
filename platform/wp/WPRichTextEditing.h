// The editing side of the rich-text control: its option sets, the attribute of the insertion
// point, the selected object and the active paragraph as the commands reach them.
#pragma once

#include "WPDisplayFormats.h"
#include "WPDocument.h"

#include <QColor>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

#include <optional>

class TWPCustomRtfEdit;

// What the user may do with the mouse and the keyboard.
enum TWPEditOption : unsigned
{
    wpTableResizing = 1u << 0,
    wpTableColumnResizing = 1u << 1,
    wpTableRowResizing = 1u << 2,
    wpObjectMoving = 1u << 3,
    wpObjectResizingWidth = 1u << 4,
    wpObjectResizingHeight = 1u << 5,
    wpObjectResizingKeepRatio = 1u << 6,
    wpObjectSelecting = 1u << 7,
    wpObjectDeletion = 1u << 8,
    wpSpreadsheetCursorMovement = 1u << 9,
    wpActivateUndo = 1u << 10,
    wpActivateUndoHotkey = 1u << 11,
    wpActivateRedo = 1u << 12,
    wpActivateRedoHotkey = 1u << 13,
    wpMoveCPOnPageUpDown = 1u << 14,
    wpAutoDetectHyperlinks = 1u << 15,
    wpAllowCreateTableInTable = 1u << 16,
};
Q_DECLARE_FLAGS(TWPEditOptions, TWPEditOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPEditOptions)

// How the text is laid out.
enum TWPFormatOption : unsigned
{
    wpDisableAutosizeTables = 1u << 0,
    wpNoMinimumCellPadding = 1u << 1,
    wpfAlwaysFormatWithScreenRes = 1u << 2,
};
Q_DECLARE_FLAGS(TWPFormatOptions, TWPFormatOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPFormatOptions)

enum TWPFormatOptionEx2 : unsigned
{
    wpfNewKeepNSupport = 1u << 0,
};
Q_DECLARE_FLAGS(TWPFormatOptionsEx2, TWPFormatOptionEx2)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPFormatOptionsEx2)

// How the text engine stores what it writes.
enum TWPStoreOption : unsigned
{
    soWriteObjectsAsRTFBinary = 1u << 0, // pictures as raw bytes instead of hexadecimal text
};
Q_DECLARE_FLAGS(TWPStoreOptions, TWPStoreOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPStoreOptions)

enum TWPAsWebpageOption : unsigned
{
    wpFormatAsWebpage = 1u << 0,
};
Q_DECLARE_FLAGS(TWPAsWebpage, TWPAsWebpageOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPAsWebpage)

// Character styles of the current attribute.
enum TOneWrtStyle
{
    afsBold,
    afsItalic,
    afsUnderline,
    afsStrikeOut,
    afsSuperscript,
    afsSubscript,
    afsHidden,
    afsProtected,
    afsUppercaseStyle,
    afsLowercaseStyle,
};

// The character attribute of the selection, or of the insertion point without one.
// Changes between BeginUpdate and EndUpdate are one undo step.
class TWPCurrAttribute
{
public:
    explicit TWPCurrAttribute(TWPCustomRtfEdit *editor) : m_editor(editor) {}

    // Removes the paragraph attributes (indents, spacing, alignment, tabs, borders, style)
    // and/or the character attributes of the selection.
    void ClearAttr(bool ParAttr, bool CharAttr);
    // Gives the selection the attributes of the format.
    void Assign(const QTextCharFormat &format);
    void IncludeStyle(TOneWrtStyle style);
    void ExcludeStyle(TOneWrtStyle style);
    bool HasStyle(TOneWrtStyle style) const;
    void BeginUpdate();
    void EndUpdate();

private:
    void setStyle(TOneWrtStyle style, bool on);
    QPointer<TWPCustomRtfEdit> m_editor;
};

class TWPTextCursor
{
public:
    explicit TWPTextCursor(TWPCustomRtfEdit *editor) : m_attr(editor) {}
    TWPCurrAttribute &CurrAttribute() { return m_attr; }

private:
    TWPCurrAttribute m_attr;
};

// Modes of a text object beside its position and wrap mode.
enum TWPTextObjMode : unsigned
{
    wpobjRelativeToParagraph = 1u << 0,
    wpobjRelativeToPage = 1u << 1,
    wpobjObjectUnderText = 1u << 2,
};
Q_DECLARE_FLAGS(TWPTextObjModes, TWPTextObjMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPTextObjModes)

// The selected text object (a picture): a handle on its record in the document. Position,
// wrap and modes are kept in the record and saved with the document; a picture placed at its
// paragraph or on the page is shown there (WPPlacedPictures.h), and each change of its
// placement is a step of the text's undo history.
class TWPTextObj
{
public:
    TWPTextObj(TWPCustomRtfEdit *editor, int pictureId) : m_editor(editor), m_id(pictureId) {}

    int PictureId() const { return m_id; }
    wp::TTextObjType PositionMode() const;
    void SetPositionMode(wp::TTextObjType mode);
    wp::TTextObjWrap Wrap() const;
    void SetWrap(wp::TTextObjWrap wrap);
    TWPTextObjModes Mode() const;
    void SetMode(TWPTextObjModes mode);

private:
    wp::WPPicture *picture() const;
    void place(wp::TTextObjType position, wp::TTextObjWrap wrap, bool underText);
    QPointer<TWPCustomRtfEdit> m_editor;
    int m_id = 0;
};

// Properties of a paragraph set through ActivePar.
enum TWPParProperty
{
    paprNewSection
};

// The paragraph of the insertion point.
class TWPActivePar
{
public:
    TWPActivePar(TWPCustomRtfEdit *editor, int position) : m_editor(editor), m_position(position) {}

    void AddProperty(TWPParProperty property);
    void RemoveProperty(TWPParProperty property);
    bool HasProperty(TWPParProperty property) const;
    int SectionID() const;
    // Makes the section record when the document has none of that number.
    void SetSectionID(int id);

private:
    QPointer<TWPCustomRtfEdit> m_editor;
    int m_position = 0;
};

// Watches the control's keys for the edit options (undo keys, page keys, hyperlinks typed).
class TWPEditingFilter : public QObject
{
public:
    explicit TWPEditingFilter(TWPCustomRtfEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TWPCustomRtfEdit *m_editor;
};
