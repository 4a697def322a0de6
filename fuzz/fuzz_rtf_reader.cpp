// libFuzzer target for the RTF reader: read, write, read the output again.
#include "FuzzApplication.h"
#include "WPDocument.h"
#include "WPRtf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    wp::WPDocument doc;
    wp::WPRtfReader reader;
    if (!reader.read(input, &doc))
        return 0;
    wp::WPRtfWriter writer(&doc);
    const QByteArray written = writer.toRtf();
    wp::WPDocument again;
    if (!reader.read(written, &again))
        std::abort(); // our own output must always be RTF
    return 0;
}
