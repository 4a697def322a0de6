/*
 * Holds one process-wide map from English dialog texts to their translations, which setDialogTexts
 * replaces as a whole, so texts missing from a new set fall back to English.
 */
#include "DialogTextTable.h"

namespace qn {

namespace {
QMap<QString, QString> &table()
{
    static QMap<QString, QString> texts;
    return texts;
}
} // namespace

QString dialogText(const QString &english)
{
    return table().value(english, english);
}

void setDialogTexts(const QMap<QString, QString> &texts)
{
    QMap<QString, QString> filtered;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!it.value().isEmpty())
            filtered.insert(it.key(), it.value());
    }
    table() = filtered;
}

} // namespace qn
