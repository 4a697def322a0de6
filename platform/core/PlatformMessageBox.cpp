/*
 * Builds a modal QMessageBox from a set of button flags and turns the clicked button into a modal
 * result. The button table supplies text, role and result for each flag, and a map from the
 * created buttons to their results is read once the box has closed. Captions and button texts go
 * through the dialog text table unless English is asked for.
 */
#include "PlatformMessageBox.h"

#include "DialogTextTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonInfo
{
    TMsgDlgBtn button;
    const char *key; // the button's key in the dialog text table
    const char *text;
    QMessageBox::ButtonRole role;
    int result;
};

// In the order in which the box shows them.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "Yes", "&Yes", QMessageBox::YesRole, mrYes},
    {mbNo, "No", "&No", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Cancel", "Cancel", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "Abort", "&Abort", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "Retry", "&Retry", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "Ignore", "&Ignore", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "All", "&All", QMessageBox::AcceptRole, mrAll},
    {mbNoToAll, "No To All", "N&o to All", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "Yes To All", "Yes to &All", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "Help", "&Help", QMessageBox::HelpRole, mrHelp},
    {mbClose, "Close", "&Close", QMessageBox::RejectRole, mrClose},
};

// The text of `key` in the dialog text table, `english` where the table has none.
QString textFor(const QString &key, const QString &english, TMessageDialogTexts texts)
{
    // English texts skip the table. A lookup that returns the key itself counts as missing, so "No
    // To All" without an entry shows as "N&o to All", with its mnemonic.
    if (texts == mdtEnglish)
        return english;
    const QString text = qn::dialogText(key);
    return text == key ? english : text;
}

QString captionFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    // Custom boxes carry the application's name, which the caller below uses without looking it up
    // in the text table.
    return QApplication::applicationName();
}

QMessageBox::Icon iconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int ShowPlatformMessageDialog(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons,
    int /*helpContext: no help file is attached*/, QWidget *parent, TMessageDialogTexts texts)
{
    // activeWindow may be null too; the box then has no parent.
    if (!parent)
        parent = QApplication::activeWindow();
    const QString caption = captionFor(type);
    QMessageBox box(iconFor(type), type == mtCustom ? caption : textFor(caption, caption, texts), message,
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageDialog"));
    // Keeps markup in the message literal; by default Qt guesses the format, and a text with "<b>"
    // could be shown as rich text.
    box.setTextFormat(Qt::PlainText);

    QHash<QAbstractButton *, int> results;
    QAbstractButton *defaultButton = nullptr;
    QAbstractButton *ok = nullptr, *yes = nullptr, *retry = nullptr;
    QAbstractButton *cancel = nullptr, *no = nullptr;
    for (const ButtonInfo &info : kButtons) {
        if (!buttons.testFlag(info.button))
            continue;
        QPushButton *b =
            box.addButton(textFor(QString::fromLatin1(info.key), QString::fromLatin1(info.text), texts), info.role);
        results.insert(b, info.result);
        switch (info.button) {
        case mbOK: ok = b; break;
        case mbYes: yes = b; break;
        case mbRetry: retry = b; break;
        case mbCancel: cancel = b; break;
        case mbNo: no = b; break;
        default: break;
        }
    }
    // With no known flag set, the box gets its own OK button. The one Qt would add by itself would
    // be absent from the map, and clicking it would return mrCancel.
    if (results.isEmpty()) {
        QPushButton *b =
            box.addButton(textFor(QStringLiteral("OK"), QStringLiteral("OK"), texts), QMessageBox::AcceptRole);
        results.insert(b, mrOk);
        ok = b;
    }
    // Enter prefers OK, then Yes, then Retry. Yes, No and Cancel together give Yes as the default
    // and Cancel as the escape button; Abort, Retry and Ignore give Retry as the default and leave
    // the escape button to Qt's own detection.
    defaultButton = ok ? ok : yes ? yes : retry;
    if (defaultButton)
        box.setDefaultButton(qobject_cast<QPushButton *>(defaultButton));
    if (QAbstractButton *escape = cancel ? cancel : no ? no : ok)
        box.setEscapeButton(escape);

    box.exec();
    // A box closed without a button from the map counts as cancelled, even when Cancel was not
    // offered.
    return results.value(box.clickedButton(), mrCancel);
}
