// Texts of static tables as QStrings without a copy.
#pragma once

#include <QString>

#include <string>

namespace qn {

// A QString that refers to `utf16`, a literal (or other text that lives as long as the
// program), instead of copying it; changing the QString copies it then.
inline QString staticText(const char16_t *utf16)
{
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(utf16), qsizetype(std::char_traits<char16_t>::length(utf16)));
}

} // namespace qn
