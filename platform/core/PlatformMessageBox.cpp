#include "PlatformMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonInfo
{
    TMsgDlgBtn button;
    const char *text;
    QMessageBox::ButtonRole role;
    int result;
};

// In the order in which the box shows them.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "&Yes", QMessageBox::YesRole, mrYes},
    {mbNo, "&No", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Cancel", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "&Abort", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "&Retry", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "&Ignore", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "&All", QMessageBox::AcceptRole, mrAll},
    {mbNoToAll, "N&o to All", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "Yes to &All", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "&Help", QMessageBox::HelpRole, mrHelp},
    {mbClose, "&Close", QMessageBox::RejectRole, mrClose},
};

QString captionFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return QApplication::applicationName();
}

QMessageBox::Icon iconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int ShowPlatformMessageDialog(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons,
                              int /*helpContext: no help file is attached*/, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(iconFor(type), captionFor(type), message, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MessageDialog"));
    box.setTextFormat(Qt::PlainText);

    QHash<QAbstractButton *, int> results;
    QAbstractButton *defaultButton = nullptr;
    QAbstractButton *ok = nullptr, *yes = nullptr, *retry = nullptr;
    QAbstractButton *cancel = nullptr, *no = nullptr;
    for (const ButtonInfo &info : kButtons) {
        if (!buttons.testFlag(info.button))
            continue;
        QPushButton *b = box.addButton(QString::fromLatin1(info.text), info.role);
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
    if (results.isEmpty()) {
        QPushButton *b = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        results.insert(b, mrOk);
        ok = b;
    }
    defaultButton = ok ? ok : yes ? yes : retry;
    if (defaultButton)
        box.setDefaultButton(qobject_cast<QPushButton *>(defaultButton));
    if (QAbstractButton *escape = cancel ? cancel : no ? no : ok)
        box.setEscapeButton(escape);

    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}
