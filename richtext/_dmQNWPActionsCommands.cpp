#include "_dmQNWPActions.h"

// The commands that do nothing; the others are in _dmQNWPActionsHandlers.cpp.

void TdmQNWPActions::XA_InsColumnBreakExecute(QObject *) {}

void TdmQNWPActions::XA_InsertTextBoxExecute(QObject *) {}

void TdmQNWPActions::XA_Col_OffExecute(QObject *) {}

void TdmQNWPActions::XA_CreateReportExecute(QObject *) {}

void TdmQNWPActions::WPTabDlg1ShowDialog(QObject *) {}
