#pragma once

#include <PlatformCollection.h>

#include <QString>

class QIODevice;

// One web-content link of the start page.
class TWebContentItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QString Ident READ Ident WRITE setIdent)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    Q_INVOKABLE TWebContentItem();

    QString URL() const { return FURL; }
    void setURL(const QString &value) { FURL = value; }
    QString Ident() const { return FIdent; }
    void setIdent(const QString &value) { FIdent = value; }
    QString Caption() const { return FCaption; }
    void setCaption(const QString &value) { FCaption = value; }

    // Copies Ident, Caption and URL from another TWebContentItem; any other
    // source raises "Cannot assign a %s to a %s".
    void Assign(const QObject *source) override;
    QString GetDisplayName() const override { return FCaption; }

private:
    QString FIdent;
    QString FURL;
    QString FCaption;
};

// The links of a brand tile, in their order on the start page.
class TWebContentCollection : public TTypedCollection<TWebContentItem>
{
    Q_OBJECT

public:
    explicit TWebContentCollection(QObject *parent = nullptr);
};

// The brand-tile document: welcome title, the RTF source of the welcome text
// and the web-content links, written as one little-endian file. All strings are
// stored in the ANSI code page with a 32-bit byte count before them.
class TQNBrandTile
{
public:
    TQNBrandTile();
    ~TQNBrandTile();
    TQNBrandTile(const TQNBrandTile &) = delete;
    TQNBrandTile &operator=(const TQNBrandTile &) = delete;

    QString WelcomeTitle() const { return FWelcomeTitle; }
    void setWelcomeTitle(const QString &value) { FWelcomeTitle = value; }
    QString WelcomeRTF() const { return FWelcomeRTF; }
    void setWelcomeRTF(const QString &value) { FWelcomeRTF = value; }
    // Never set; the file always carries the writer's own version.
    int FileVersion() const { return FFileVersion; }
    TWebContentCollection *WebContent() const { return FWebContent; }
    // Copies the given collection's items; the document keeps its own collection.
    void setWebContent(const TWebContentCollection *value);

    // Writes the whole file at the device's position, in one pass. Raises
    // EWriteError when the device stores fewer bytes than it is given.
    void SaveToStream(QIODevice &AStream) const;

    // Writes the file under AFileName, replacing an existing one. The bytes go
    // to a temporary file beside it that takes the name only once everything
    // is written, so a failure leaves an existing file as it was. Raises
    // EFCreateError "Cannot create file "%s". %s" when the file cannot be
    // created or written.
    void SaveToFile(const QString &AFileName) const;

private:
    QString FWelcomeTitle;
    QString FWelcomeRTF;
    int FFileVersion = 0;
    TWebContentCollection *FWebContent;
};

// The file name that the brand tile is saved under.
inline constexpr char BrandTileFileName[] = "OEMBrandTile.qnv";
