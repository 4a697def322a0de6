#pragma once

// Settings the print preview and the printing routines share with the editor
// controls: the dialogs an editor offers, view and edit options, and the
// layout and zoom modes of a page view.

#include <QFlags>
#include <QObject>

namespace WPPrint {
Q_NAMESPACE

// Dialogs (and dialog-like requests) an editor can open.
enum TWPCustomRtfEditDialog {
    wpdiaLoad = 0x0001,
    wpdiaSaveAs = 0x0002,
    wpdiaSaveAsPDF = 0x0004,
    wpdiaPrint = 0x0008,
    wpdiaPrinterSetup = 0x0010,
    wpdiaSendByEMail = 0x0020,
    wpdiaCanClose = 0x0040,
    wpdiaThesaurus = 0x0080,
    wpdiaFind = 0x0100,
    wpdiaReplace = 0x0200,
    wpStartPrint = 0x0400,
    wpStartSave = 0x0800,
    wpStartNewDocument = 0x1000,
};
Q_DECLARE_FLAGS(TWPCustomRtfEditDialogs, TWPCustomRtfEditDialog)
Q_FLAG_NS(TWPCustomRtfEditDialogs)

// How pages are shown.
enum TWPViewOption {
    wpHideSelection = 0x0001,
    wpDisableMisspellMarkers = 0x0002,
    wpDontGrayHeaderFooterInLayout = 0x0004,
    wpCenterPaintPages = 0x0008,
    wpShowGridlines = 0x0010,
    wpTraditionalMisspellMarkers = 0x0020,
    wpDrawPageMarginLines = 0x0040,
};
Q_DECLARE_FLAGS(TWPViewOptions, TWPViewOption)
Q_FLAG_NS(TWPViewOptions)

// What the user may do in a page view.
enum TWPEditOptionEx {
    wpDisableSelection = 0x0001,
    wpDisableCaret = 0x0002,
};
Q_DECLARE_FLAGS(TWPEditOptionsEx, TWPEditOptionEx)
Q_FLAG_NS(TWPEditOptionsEx)

enum TWPLayoutMode { wplayFullLayout, wpThumbNailView };
Q_ENUM_NS(TWPLayoutMode)

enum TWPAutoZoom { wpAutoZoomOff, wpAutoZoomWidth, wpAutoZoomFullPage, wpAutoZoomAdjustColumnCount };
Q_ENUM_NS(TWPAutoZoom)

} // namespace WPPrint

Q_DECLARE_OPERATORS_FOR_FLAGS(WPPrint::TWPCustomRtfEditDialogs)
Q_DECLARE_OPERATORS_FOR_FLAGS(WPPrint::TWPViewOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(WPPrint::TWPEditOptionsEx)
