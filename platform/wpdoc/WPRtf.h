// The RTF reader and writer of the word-processor document.
#pragma once

#include "WPFormats.h"

namespace wp {

// The widest distance in twips (118 in) the reader takes for a measure; the writer keeps
// what it writes within it.
constexpr int RtfWidestTwips = 169920;

// Answers to "RTF" and to the native format name "WPTOOLS" (our RTF is lossless for
// everything the document holds).
class WPRtfFormat
{
public:
    static bool UseForFormatName(const QString &name);
};

class WPRtfReader : public WPTextReader
{
public:
    // Bounds that keep hostile input from exhausting memory.
    struct Limits
    {
        int maxGroupDepth = 2048; // deeper groups share the deepest state
        int maxTableDepth = 16;   // deeper table nesting flows into the deepest table
        int maxColumns = 63;      // cells beyond this join the last cell of a row
    };

    bool read(QIODevice *device, WPDocument *document) override;
    // Reads from memory (the device variant reads all of it first).
    bool read(const QByteArray &data, WPDocument *document);

    Limits limits;
};

class WPRtfWriter : public WPTextWriter
{
public:
    using WPTextWriter::WPTextWriter;
    static QString className() { return QStringLiteral("WPRtfWriter"); }
    static bool UseForFormatName(const QString &name) { return WPRtfFormat::UseForFormatName(name); }
    bool write(QIODevice *device) override;
    QByteArray toRtf();
};

} // namespace wp
