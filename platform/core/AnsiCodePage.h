#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The system's ANSI code page: a legacy single- or double-byte code page fixed
// when the program is built (QN_ANSI_CODEPAGE, "windows-1252" by default).
// Conversions run through ICU, which maps every byte of the Windows code pages
// (windows-1252 maps 81, 8D, 8F, 90 and 9D to U+0081 and so on).
namespace AnsiCodePage {

// The configured code page's name, as ICU knows it.
QString name();

// Text to code-page bytes, as Windows converts without flags: a character the
// code page lacks takes its best-fit look-alike from the code page's best-fit
// table when it has one, else "?". A surrogate pair counts as one character.
QByteArray fromUnicode(QStringView text);

// Code-page bytes to text; every byte of a single-byte code page gives one
// character. Byte sequences the code page does not define become U+FFFD.
QString toUnicode(QByteArrayView bytes);

// The same conversions for any ICU code page name, for tests and tools.
QByteArray fromUnicode(QStringView text, const QString &codePage);
QString toUnicode(QByteArrayView bytes, const QString &codePage);

} // namespace AnsiCodePage
