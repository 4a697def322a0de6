// The captions and button texts of the message dialogs in the language the application
// speaks now, keyed by their English text. A translation component fills the table when it
// switches language; message dialogs read it.
#pragma once

#include <QMap>
#include <QString>

namespace qn {

// The text to show for `english`; the English text itself when the table has none.
QString dialogText(const QString &english);
// Replaces the table; entries with an empty text are left out.
void setDialogTexts(const QMap<QString, QString> &texts);

} // namespace qn
