// HTML writer base: walks the paragraph view and writes HTML. Derived writers change
// the output through the hooks (header, style sheet, paragraph start and end, column
// spans) and register themselves with the format registry.
#pragma once

#include "WPFormats.h"
#include "WPParagraphView.h"

#include <QStack>

namespace wp {

class WPHTMLWriter : public WPTextWriter {
public:
    explicit WPHTMLWriter(WPDocument *document);
    static QString className() { return QStringLiteral("WPHTMLWriter"); }
    static bool UseForFormatName(const QString &name);
    bool write(QIODevice *device) override;

protected:
    virtual void WriteHeader();
    virtual bool NeedStyleSheet();
    virtual void WriteStyleSheet();
    virtual bool WriteParagraphStart(const WPParNode &par, TWPParagraphType type);
    virtual bool WriteParagraphEnd(const WPParNode &par, TWPParagraphType type);
    // Column span of a cell: merged cells that follow it plus itself, or -1 when the
    // cell is not a table cell or is itself merged. A span > 0 is written.
    virtual void CalcColSpan(const WPParNode &cell, int &colSpan);

    void WriteString(const QString &text);
    static QString escape(const QString &text);
    // The document's default text attributes.
    QString defaultFontName() const;
    double defaultFontSize() const;
    QColor defaultTextColor() const;

    QChar LastChar;

private:
    void node(const WPParNode &n);
    void paragraphText(const QTextBlock &block);
    QString charStyle(const QTextCharFormat &cf) const;

    QByteArray m_out;
    QList<QPair<QTextCursor, QString>> m_links;
};

} // namespace wp
