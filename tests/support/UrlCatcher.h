// Stands in for the desktop's handler of web addresses in tests: install it with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open") and read what was opened.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
