// Windows code pages for RTF text: decoding bytes and encoding characters, backed by
// ICU converters. Tables are built once per code page and shared between threads.
#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

namespace wp {

class WPCodePage
{
public:
    // The code page for a number (1252, 1251, 932, ...); never null: unknown numbers
    // give windows-1252. Code page 42 is the symbol page (bytes to U+F0xx).
    static const WPCodePage *get(int codePage);
    // Code page a font character set stands for; 0 when the set names none.
    static int forCharset(int charset);

    int number() const { return m_number; }
    bool isDoubleByte() const { return m_doubleByte; }
    bool isLeadByte(unsigned char b) const { return m_doubleByte && m_lead[b]; }
    char16_t toUnicode(unsigned char b) const { return m_single[b]; }
    // Decodes a lead and trail byte; U+FFFD when the pair means nothing.
    char16_t toUnicode(unsigned char lead, unsigned char trail) const;
    // Bytes for a character (1 or 2), or 0 when the page cannot show it. Only bytes
    // that decode to the same character again are given.
    int fromUnicode(char16_t c, unsigned char out[2]) const;

    ~WPCodePage();

private:
    explicit WPCodePage(int number);
    void buildReverse() const;
    void buildDoubleByteReverse() const;

    int m_number;
    bool m_doubleByte = false;
    bool m_symbol = false;
    void *m_converter = nullptr; // UConverter, double-byte pages only
    char16_t m_single[256];
    bool m_lead[256];
    // 64K entries: the byte (or lead byte * 256 + trail byte) + 1; 0: none. Double-byte
    // pages build it when first asked.
    mutable unsigned short *m_reverse = nullptr;
    mutable std::once_flag m_reverseBuilt;
};

} // namespace wp
