#pragma once

#include "WPRichText.h"

#include <functional>

// The editor window's rich-text control. After every load, tabs become blanks unless the
// control wants tabs, and then its own AfterLoadText fires; loading always reformats the
// text, and saving a modified text reformats it first, so that what is shown and what is
// written follow the current formatting.
class TdWPRichText : public TWPRichText
{
    Q_OBJECT

public:
    explicit TdWPRichText(QWidget *AOwner = nullptr);

    bool LoadFromFile(const QString &FileName, bool WithClear = true, const QString &FormatName = QString()) override;
    bool LoadFromStream(QIODevice *Stream, const QString &FormatName = QString(), bool WithClear = true) override;
    bool SaveToFile(
        const QString &FileName, bool SelectionOnly = false, const QString &FormatName = QString()) override;
    bool SaveToStream(QIODevice *Stream, const QString &FormatName = QString()) override;

    // This control's after-load event; it hides the base control's event of the same name,
    // which the control keeps for itself.
    std::function<void(QObject *Sender)> AfterLoadText;

protected:
    // The handler behind the base control's after-load event.
    void DoAfterLoadText(QObject *Sender);
};
