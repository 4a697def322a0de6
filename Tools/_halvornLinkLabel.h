#pragma once

#include <QLabel>
#include <QUrl>

// A label styled as a web link: hand cursor, link colour, underlined. It
// reports clicks; what a click opens is its owner's business.
class ThalvornLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ThalvornLinkLabel(QWidget *parent = nullptr);

    // Raises clicked(), as a mouse click or the accessible press action does.
    Q_INVOKABLE void Click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Opens a web address in the user's browser. Only http and https addresses
// are handed on; returns false for any other address or when nothing opened it.
bool OpenWebAddress(const QUrl &address);
