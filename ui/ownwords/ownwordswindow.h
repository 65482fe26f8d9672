// "Le tue parole": the player's own list, written, kept and shared.

#pragma once

#include "device.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

class KeptList;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The window where a player in a web page writes their own list of words,
/// one per line, as on the desktop they write their Parole.txt in a text
/// editor. The list is kept in the browser (KeptList), where the word-file
/// game plays it before the site's own; it can also come from a file of the
/// device and go to one.
///
/// A list is kept only when the reader would play it: within its size limit
/// and with at least one usable word. Closing the window with changes not
/// kept asks first.
class OwnWordsWindow final : public QWidget
{
    Q_OBJECT

public:
    /// A window on the list that \a kept holds, or on \a startingList when it
    /// holds none.
    OwnWordsWindow(KeptList &kept, const QString &startingList, QWidget *parent = nullptr);

    /// The name under which the list is shown in messages and saved.
    static QString listName();

    /// The list as a file saved to the device: UTF-8 with a byte-order mark
    /// and Windows line ends, which every editor and the reader read right.
    static QByteArray asFile(const QString &list);

    /// Puts the words of \a file, chosen on the device, into the list, read
    /// as the word file is; one the reader cannot play leaves it as it was.
    void takeFile(const Device::ChosenFile &file);

    /// Whether the list shown has changes that are not kept.
    bool hasUnkeptChanges() const { return changed(); }

    /// Keeps the list; false, with a message, when it is not kept.
    bool keep();

    /// Shows the list that the page's link brings, which the word-file
    /// game plays for now, for the player to keep.
    void showLinkList(const QStringList &words);

    /// Asks for "Condividi le parole" on the list as the game would play it
    /// (shareRequested()); a list that cannot be played gets the word-file
    /// message instead.
    void share();

signals:
    /// The window has closed; the player's list is as they left it.
    void finished();
    /// "Condividi": the list, as the word-file game plays it, is to be
    /// shown as a link, over this window.
    void shareRequested(const QStringList &words);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    /// The window's client size in its design.
    static constexpr QSize kDesignSize{480, 372};
    /// The list's face: the design's, in capitals, as the game plays them.
    static QFont listFace();

    void chooseFile();
    void saveToDevice();
    void askToUseSiteList();
    void useSiteList();
    void askBeforeClosing();
    void showStatus();
    void showMessage(const QString &text, bool problem);
    bool changed() const;
    void layOut(bool touch);

    KeptList &kept_;
    QLabel *instructions_ = nullptr;
    QPlainTextEdit *listEdit_ = nullptr;
    QPushButton *keepButton_ = nullptr;
    QPushButton *openButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *siteButton_ = nullptr;
    QPushButton *shareButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QLabel *status_ = nullptr;
    bool closing_ = false;
    bool showingLinkList_ = false;
    bool touch_ = false;
};
