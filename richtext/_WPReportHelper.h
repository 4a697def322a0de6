// The picture files of an HTML save: the list of the files written, with the settings that
// decide where and under which names they go, and the two steps an editor window runs from
// its document's save events to write them.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace wp {
class WPTextWriter;
struct WPPicture;
} // namespace wp

// The bare file names of the pictures written during one HTML save, in the order written.
class THTMLImages
{
public:
    THTMLImages() = default;
    virtual ~THTMLImages() = default;

    // Empties the list and the prefix; the other settings stay.
    virtual void Clear();
    // DestFolder when set, else the path given.
    QString GetDestFolder(const QString &AWriterPath) const;

    void Add(const QString &S) { m_strings.append(S); }
    int Count() const { return int(m_strings.size()); }
    QString Strings(int Index) const { return m_strings.value(Index); }
    const QStringList &List() const { return m_strings; }

    QString DestFolder;   // folder for the picture files; empty: the folder of the file written
    QString ImagePrefix;  // put between "img" and the running number
    bool CanClear = true; // an HTML save may clear the list before it starts
    QString Title;
    bool SaveImages = true; // whether pictures are written to files at all

private:
    friend void HTMLImagesBeforeSaveToStream(std::unique_ptr<THTMLImages> &Images, wp::WPTextWriter *Writer);
    friend void HTMLImagesPrepareImageForSaving(THTMLImages *Images, wp::WPTextWriter *Writer, wp::WPPicture *Picture);

    QStringList m_strings;
    QStringList m_createdFiles; // picture files the running save made new (full paths)
};

// Before a writer writes a document. For an HTML writer (any descendant) the list is made
// on the first save and cleared on every later one while CanClear allows, so that each
// HTML save numbers its pictures from 0; other writers leave the list as it is. Every save
// starts with no picture files made new.
void HTMLImagesBeforeSaveToStream(std::unique_ptr<THTMLImages> &Images, wp::WPTextWriter *Writer);

// For each picture a writer is about to write. The picture's stream name is cleared; then,
// while there is a list that saves images, the picture is written as "img", the prefix, the
// list's count and its kind's registered extension into the list's folder, else beside the
// file being written, and the bare name becomes the picture's FileName and goes into the
// list. A kind without a registered extension is converted to JPEG (".jpg"). A picture
// without a graphic is skipped; so is every picture of a save without a folder (a stream),
// which has nowhere to put files: its FileName is cleared, so that no file of an earlier
// save is named. A picture file that cannot be written (or converted, or whose prefix
// would put it into another folder) raises EFCreateError with its path and the reason,
// after the picture files this save made new are removed again; the caller hands the
// error to the document (WPDocument::FailSave), which ends the save at once with it.
void HTMLImagesPrepareImageForSaving(THTMLImages *Images, wp::WPTextWriter *Writer, wp::WPPicture *Picture);
