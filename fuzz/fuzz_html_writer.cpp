// libFuzzer target for the HTML export: read RTF, write it as HTML with the word
// processor's writer and with the editor's column-grid writer. No crash, and each page is
// closed.
#include "_QNWPHTMLWriter.h"
#include "FuzzApplication.h"
#include "WPDocument.h"
#include "WPHtmlWriter.h"
#include "WPRtf.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

namespace {

void writeHtml(wp::WPTextWriter &writer)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!writer.write(&out))
        std::abort(); // nothing fails a save to memory
    if (!out.data().endsWith("</body>\r\n</html>\r\n"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    wp::WPDocument doc;
    wp::WPRtfReader reader;
    if (!reader.read(input, &doc))
        return 0;
    wp::WPHTMLWriter html(&doc);
    writeHtml(html);
    TQNWPHTMLWriter grid(&doc);
    writeHtml(grid);
    return 0;
}
