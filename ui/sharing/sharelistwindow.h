// "Condividi le parole": the player's list as a link.

#pragma once

#include <QDialog>
#include <QStringList>

class LinkPanel;
class QLabel;
class QPushButton;

/// "Condividi le parole": the player's list as a link, a QR code and the
/// code that puts the game in another page, over "Le tue parole". Whoever
/// opens the link plays the list in the word-file game. Where the device
/// has the teacher's guide (the web page), "Guida per l'insegnante" opens
/// it in a new tab; elsewhere the window has no such button.
class ShareListWindow final : public QDialog
{
    Q_OBJECT

public:
    /// A window on the link that carries \a words, the list as the game
    /// plays it, from the page at \a pageAddress.
    ShareListWindow(const QStringList &words, const QString &pageAddress, QWidget *parent);

    /// The list as a link carries it: the words, one per line.
    static QString carried(const QStringList &words);

private:
    void layOut(bool touch);

    QLabel *intro_ = nullptr;
    LinkPanel *panel_ = nullptr;
    QPushButton *guideButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};
