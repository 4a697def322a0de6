#include "_dmQNWPActions.h"

// The commands' handlers. Each works on the current editor (GetWPRichText).

void TdmQNWPActions::XA_NewExecute(QObject *)
{
}

void TdmQNWPActions::XA_LoadExecute(QObject *)
{
}

void TdmQNWPActions::XA_SaveExecute(QObject *)
{
}

void TdmQNWPActions::XA_SaveAsExecute(QObject *)
{
}

void TdmQNWPActions::XA_SaveToStringExecute(QObject *)
{
}

void TdmQNWPActions::XA_ExportFileExecute(QObject *)
{
}

void TdmQNWPActions::XA_DocPropExecute(QObject *)
{
}

void TdmQNWPActions::XA_PrintExecute(QObject *)
{
}

void TdmQNWPActions::XA_PrintDialogExecute(QObject *)
{
}

void TdmQNWPActions::XA_DiaPreviewExecute(QObject *)
{
}

void TdmQNWPActions::XA_DiaPageSetupExecute(QObject *)
{
}

void TdmQNWPActions::XA_HTMLPageSetupExecute(QObject *)
{
}

void TdmQNWPActions::XA_DelParFormatExecute(QObject *)
{
}

void TdmQNWPActions::XA_DelCharFormatExecute(QObject *)
{
}

void TdmQNWPActions::XA_SelectTableExecute(QObject *)
{
}

void TdmQNWPActions::XA_AllViewExecute(QObject *)
{
}

void TdmQNWPActions::XA_ManageHeaderFooterExecute(QObject *)
{
}

void TdmQNWPActions::XY_ShowSpecialCharsExecute(QObject *)
{
}

void TdmQNWPActions::XA_FieldsMarkersExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsPageBreakExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsColumnBreakExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsSectionBreakExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsGraphicExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsSymbolExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsHyperlinkExecute(QObject *)
{
}

void TdmQNWPActions::XA_FInsPageExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsNamedFieldExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsMailmergeFieldExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsertFormFieldExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsBookmarkExecute(QObject *)
{
}

void TdmQNWPActions::XA_InsertTextBoxExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmFontDialogExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmIndentSpacingExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmBorderExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmTabStopsExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmNumbersExecute(QObject *)
{
}

void TdmQNWPActions::XA_Col_OffExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmCap_LowercaseExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmCap_UppercaseExecute(QObject *)
{
}

void TdmQNWPActions::XA_FrmCap_OffExecute(QObject *)
{
}

void TdmQNWPActions::XA_SpellCheckExecute(QObject *)
{
}

void TdmQNWPActions::XA_SpellAsYouGoExecute(QObject *)
{
}

void TdmQNWPActions::XA_SpellThesaurusExecute(QObject *)
{
}

void TdmQNWPActions::XA_ConfigSpellcheckerExecute(QObject *)
{
}

void TdmQNWPActions::XA_CreateTableExecute(QObject *)
{
}

void TdmQNWPActions::XA_SplitTableExecute(QObject *)
{
}

void TdmQNWPActions::XY_GraphicOptAsCharExecute(QObject *)
{
}

void TdmQNWPActions::XY_GraphicOptAsCharUpdate(QObject *)
{
}

void TdmQNWPActions::XA_ShowRepBandExecute(QObject *)
{
}

void TdmQNWPActions::XA_ConvertTokensExecute(QObject *)
{
}

void TdmQNWPActions::XA_CreateReportExecute(QObject *)
{
}

void TdmQNWPActions::WPTabDlg1ShowDialog(QObject *)
{
}

