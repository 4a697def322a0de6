#pragma once

#include <QString>

class TEncoding;

// Removes the last character of S when it equals ADelimiter (one character,
// compared case-sensitively). A delimiter of another length never matches.
QString ExcludeTrailingDelimiter(const QString &S, const QString &ADelimiter);

// S without its trailing delimiter, followed by the delimiter: a text that ends
// in the delimiter comes back unchanged; an empty text gives the delimiter.
QString IncludeTrailingDelimiter(const QString &S, const QString &ADelimiter);

// Reads a whole text file. With an encoding, every byte is decoded by it, a
// leading byte-order mark included (as U+FEFF). Without one, a UTF-8, UTF-16 LE
// or UTF-16 BE byte-order mark selects the encoding and is dropped; a file
// without a mark is read in the ANSI code page. Raises EFOpenError
// "Cannot open file "%s". %s" when the file cannot be read; files of 2 GiB or
// more are refused the same way.
QString LoadTextFile(const QString &AFileName, const TEncoding *AEncoding = nullptr);
