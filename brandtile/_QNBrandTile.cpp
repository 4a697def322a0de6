/*
 * Holds the content of a brand tile and writes it as a binary file. SaveToFile opens the target
 * and passes it to SaveToStream, which sends the fields through BrandTileWriter; integers are four
 * little-endian bytes, and strings are a byte count followed by ANSI bytes. A failed write travels
 * up as EWriteError and leaves SaveToFile as EFCreateError.
 */
#include "_QNBrandTile.h"

#include <AnsiCodePage.h>
#include <FileErrors.h>

#include <QSaveFile>
#include <QtEndian>

TWebContentItem::TWebContentItem() = default;

void TWebContentItem::Assign(const QObject *source)
{
    if (const auto *item = qobject_cast<const TWebContentItem *>(source)) {
        FIdent = item->FIdent;
        FCaption = item->FCaption;
        FURL = item->FURL;
        return;
    }
    TCollectionItem::Assign(source);
}

TWebContentCollection::TWebContentCollection(QObject *parent) : TTypedCollection(parent) {}

TQNBrandTile::TQNBrandTile() : FWebContent(new TWebContentCollection) {}

TQNBrandTile::~TQNBrandTile()
{
    delete FWebContent;
}

void TQNBrandTile::setWebContent(const TWebContentCollection *value)
{
    FWebContent->Assign(value);
}

namespace {

// Version of the layout this writer produces.
constexpr qint32 kWriterVersion = 2;
// A zero byte, "QNV", a zero byte.
constexpr char kSignature[] = {0x00, 'Q', 'N', 'V', 0x00};

class BrandTileWriter
{
public:
    explicit BrandTileWriter(QIODevice &device) : m_device(device) {}

    void WriteBytes(const char *data, qint64 size)
    {
        // A device may take fewer bytes than offered, so the rest is offered again. Zero counts as
        // failure, or the loop might never end.
        while (size > 0) {
            const qint64 written = m_device.write(data, size);
            if (written <= 0)
                throw EWriteError();
            data += written;
            size -= written;
        }
    }

    void WriteInteger(qint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        WriteBytes(bytes, sizeof bytes);
    }

    void WriteString(const QString &value)
    {
        const QByteArray bytes = AnsiCodePage::fromUnicode(value);
        // The count is of converted bytes, not of QString characters. An empty text becomes four
        // zero bytes and nothing more.
        WriteInteger(qint32(bytes.size()));
        WriteBytes(bytes.constData(), bytes.size());
    }

private:
    QIODevice &m_device;
};

} // namespace

void TQNBrandTile::SaveToStream(QIODevice &AStream) const
{
    BrandTileWriter writer(AStream);
    // The signature goes out like a string, its length 5 first as the bytes 05 00 00 00.
    writer.WriteInteger(qint32(sizeof kSignature));
    writer.WriteBytes(kSignature, sizeof kSignature);
    writer.WriteInteger(kWriterVersion);
    writer.WriteString(FWelcomeTitle);
    writer.WriteString(FWelcomeRTF);
    writer.WriteInteger(FWebContent->Count());
    for (int i = 0; i < FWebContent->Count(); ++i) {
        const TWebContentItem *item = FWebContent->Items(i);
        writer.WriteString(item->Ident());
        writer.WriteString(item->Caption());
        writer.WriteString(item->URL());
    }
}

void TQNBrandTile::SaveToFile(const QString &AFileName) const
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing brand tile as it was.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(AFileName, file.errorString());
    try {
        SaveToStream(file);
    } catch (const EWriteError &) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFCreateError(AFileName, reason);
    }
    if (!file.commit())
        throw EFCreateError(AFileName, file.errorString());
}
