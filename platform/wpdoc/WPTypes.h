// Shared declarations of the word-processor document: format properties kept beside
// Qt's own ones, the enumerations of the side records and the unit conversions.
#pragma once

#include <QTextFormat>
#include <QtGlobal>

namespace wp {

// Lengths in the document are kept in Qt's layout unit (pixels at 96 dpi); files speak
// twips (1/1440 inch). 15 twips make one such pixel, and a round trip is exact.
constexpr double TwipsPerPixel = 15.0;
inline double twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
inline int pixelsToTwips(double px)
{
    return qRound(px * TwipsPerPixel);
}

// Properties the document keeps on Qt's formats for what Qt itself does not hold.
enum Property : int
{
    // Character formats.
    CharHidden = QTextFormat::UserProperty + 1, // bool
    CharProtected,                              // bool
    CharUnderlineKind,                          // UnderlineKind; Qt's underline style mirrors it for display
    CharDoubleStrike,                           // bool
    CharHighlight,                              // bool: the background brush is a highlight (not shading)
    CharShadingColor,                           // QColor
    CharShadingPercent,                         // int, hundredths of a percent
    CharBaselineOffset,                         // int, half points, positive raises
    CharFontCharset,                            // int, character set of the run's font
    CharStyle,                                  // int, character style number
    CharPictureId,                              // int, on the object character of a picture
    CharKeptRtf,                                // QByteArray, on an object character: a group of the file the
                                                // document does not model (footnote, comment, text box), written
                                                // back as it came
    CharFontComplex,                            // int, index of the document's font for complex-script text
    CharFontLowAnsi,                            // int, the same for low-ANSI characters where the file gives one
    CharFontHighAnsi,                           // int, the same for high-ANSI characters
    CharFontEastAsian,                          // int, the same for East Asian text
    CharSizeComplex,                            // int, half points of complex-script text

    // Paragraph formats.
    ParaStyle = QTextFormat::UserProperty + 100, // int, paragraph style number
    ParaKeepNext,                                // bool
    ParaTabLeaders,                              // QString, one digit (TabLeader) per tab stop
    ParaShadingPercent,                          // int, hundredths of a percent
    ParaPageBreak,                               // bool: an explicit page break starts this paragraph
    ParaColumnBreak,                             // bool: an explicit column break starts this paragraph
    ParaNewSection,                              // bool: a new section starts with this paragraph
    ParaSectionId,                               // int: the section number given with ParaNewSection
    ParaListId,                                  // int: list (numbering definition) this paragraph belongs to
    ParaListLevel,                               // int: level 0..8 within that list
    ParaFrameRtf,                                // QByteArray: the RTF words that place the paragraph in a
                                                 // positioned frame, as the file gave them; written back

    // Borders: a block of four values per side, used by paragraph and cell formats.
    // Property = BorderBase + side * 4 + BorderField.
    BorderBase = QTextFormat::UserProperty + 200,

    // List formats (QTextListFormat).
    ListId = QTextFormat::UserProperty + 300, // int
    ListLevel,                                // int 0..8
    ListNumberFormat,                         // int, NumberFormat
    ListLevelText,                            // QString: literal text with level placeholders U+0000..U+0008
    ListStartAt,                              // int
    ListBulletFont,                           // QString
    ListIndentTwips,                          // int, left indent the definition gives its items
    ListFirstIndentTwips,                     // int, first-line indent the definition gives its items
    ListOverride,                             // int, ListOverrideKind bits: what the list's override changes here
    ListOverrideKey,                          // int: lists of one definition with their own overrides differ in it
    ListBaseStartAt,                          // int: start the definition gives when an override changes it
    ListNoRestart,                            // bool: the level counts on over items of higher levels
    ListBaseLevel,                            // QTextFormat (a list format): the level as the definition gives
                                              // it, where an override replaces its format
    ListComplexFont,                          // QString: the number's font for complex-script text

    // Table formats.
    TableGridTwips = QTextFormat::UserProperty + 400, // QString: right cell edges, "1440,2880"
    TableLeftTwips,                                   // int (row left edge)
    TableGapTwips,                                    // int (half the space between cells; -1: none given)
    TableRowHeightsTwips,                             // QString: one height per row, "0" for automatic
    TableRowFlags,                                    // QString: one RowFlag mask per row, "0,1"
    TablePaddingTwips,                                // int, four in a row by BorderSide: the cells' default padding
                       // Table-wide borders use the border block with all six sides (BorderInsideH/V too).

    // Cell formats.
    CellWidthTwips = QTextFormat::UserProperty + 500, // int
    CellWidthPercent,                                 // int, hundredths of a percent
    CellShadingPercent,                               // int, hundredths of a percent
    CellPaddingTwips,                                 // int, four in a row by BorderSide: the cell's own padding
    CellFiller = CellPaddingTwips + 4,                // bool: fills a row shorter than the table, not a cell of it
    CellRowFillPixels, // double: bottom padding added on screen so that the cell reaches its
                       // row's height; never written to a file
    CellMergedAway,    // int: cells of no width merged into this one after it, as the
                       // file gave them; written back so that other readers build the
                       // same grid
};

// Whether the character format Qt keeps for a paragraph is its paragraph mark's: the
// first paragraph of a table cell and the one after a table keep the cell's or the
// table's format there instead.
inline bool isMarkFormat(const QTextFormat &format)
{
    return !format.isTableCellFormat() && format.objectIndex() < 0 && !format.isFrameFormat();
}

// Row flags of TableRowFlags.
enum RowFlag
{
    RowKeepTogether = 1,
    RowKeepWithNext = 2
};

// What a list override changes of a level (ListOverride).
enum ListOverrideKind
{
    ListOverridesStart = 1,
    ListOverridesFormat = 2
};

enum BorderSide
{
    BorderTop = 0,
    BorderLeft,
    BorderBottom,
    BorderRight,
    BorderInsideH,
    BorderInsideV
};
enum BorderField
{
    BorderKind = 0,
    BorderWidthTwips,
    BorderColor,
    BorderSpaceTwips
};
inline int borderProperty(int side, int field)
{
    return BorderBase + side * 4 + field;
}
inline int paddingProperty(Property base, int side)
{
    return base + side;
} // TablePaddingTwips, CellPaddingTwips

// Border kinds, as files know them.
enum class BorderStyle
{
    None = 0,
    Single,
    Thick,
    Double,
    Dotted,
    Dashed,
    Hairline,
    DotDash,
    DotDotDash,
    Triple,
    Wavy,
    Inset,
    Outset,
    Emboss,
    Engrave
};

enum class UnderlineKind
{
    None = 0,
    Single,
    Words,
    Double,
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    Wave,
    Thick,
    DoubleWave,
    HeavyWave,
    LongDash,
    ThickDotted,
    ThickDash,
    ThickDashDot,
    ThickDashDotDot,
    ThickLongDash
};

enum class TabLeader
{
    None = 0,
    Dots,
    Hyphens,
    Underline,
    ThickLine,
    Equals
};

enum class NumberFormat
{
    Decimal = 0,
    UpperRoman = 1,
    LowerRoman = 2,
    UpperLetter = 3,
    LowerLetter = 4,
    Bullet = 23,
    NoNumber = 255
};

// Kinds of section break, where the new section starts.
enum class SectionBreak
{
    NewPage = 0,
    Continuous,
    NewColumn,
    EvenPage,
    OddPage
};
// Where the text of a section's pages stands between the top and bottom margins.
enum class SectionVerticalAlign
{
    Top = 0,
    Center,
    Justify,
    Bottom
};
// When line numbers of a section start again.
enum class LineNumberRestart
{
    EachPage = 0,
    EachSection,
    Continuous
};

// Field kinds by their instruction.
enum class FieldType
{
    Unknown = 0,
    wpoPageNumber, // PAGE
    wpoNextPage,   // NEXTPAGE
    wpoPriorPage,  // PRIORPAGE
    wpoNumPages,   // NUMPAGES
    wpoDate,       // DATE
    wpoTime,       // TIME
    MergeField,    // MERGEFIELD name
    FormText,      // FORMTEXT, with the form field's name
    Hyperlink,     // HYPERLINK "url"
    NamedText      // any other single name
};

// Pictures.
enum class PictureKind
{
    Png,
    Jpeg,
    Wmf,
    Emf,
    Dib,
    Bitmap,
    Unknown
};
enum TTextObjType
{
    wpotChar = 0,
    wpotPar,
    wpotPage
};
enum TTextObjWrap
{
    wpwrAutomatic = 0,
    wpwrLeft,
    wpwrRight,
    wpwrNone,
    wpwrBoth
};

// RTF variables (extra data items of the document).
enum TWPRTFExtraDataMode
{
    wpxText = 0,
    wpxData = 1
};
enum TWPRTFExtraDataOption
{
    wpxSaveToRTF = 0x01,
    wpxLoadFromRTF = 0x02,
    wpxDoNotClear = 0x04,
    wpxDoNotRemoveOnClear = 0x08,
    wpxInvisible = 0x10
};
Q_DECLARE_FLAGS(TWPRTFExtraDataOptions, TWPRTFExtraDataOption)

} // namespace wp

Q_DECLARE_OPERATORS_FOR_FLAGS(wp::TWPRTFExtraDataOptions)
