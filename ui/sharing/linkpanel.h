// A link as the link windows show it: the field, the QR code, the buttons.

#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

/// A link to give to others, as the windows that make one show it: the
/// link in a field, "Copia il link", the link as a QR code and "Salva il
/// codice QR", and, where asked, the code that puts the game in another
/// site's page. A link over the limits is not shown; the panel says why.
class LinkPanel final : public QWidget
{
    Q_OBJECT

public:
    /// The panel's width, and its height with and without the code to embed.
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 432;
    static constexpr int kHeightWithEmbedCode = 492;

    /// What the panel says when a link is over the limits, in the words of
    /// what it carries.
    struct OverLimitTexts
    {
        QString noLink; ///< the link would be longer than a link may be
        QString noQr;   ///< the link is too long for a readable QR code
    };

    LinkPanel(bool withEmbedCode, OverLimitTexts overLimit, QWidget *parent = nullptr);

    /// Shows \a link, or why there is none when it is empty or over the
    /// limits; \a qrFileName names the QR code's picture saved to the device.
    void showLink(const QString &link, const QString &qrFileName);

    /// The <iframe> that shows the game at \a link inside another page.
    static QString embedCode(const QString &link);

    /// Gives the focus to "Copia il link", the panel's first control: the
    /// fields are read, and clicked to select, but not reached with Tab.
    void focusCopyButton();

    /// Lays the panel out: in the design, at its own size (kWidth and
    /// kHeight or kHeightWithEmbedCode); in the touch design, in the size
    /// that its window gave it, with the QR code as large as fits. Laid out
    /// again by itself when the text under the link comes or goes.
    void layOut(bool touch);

private:
    /// Where the touch design's controls go, from the top of a column at
    /// \a x, \a width wide; the QR code, \a qrSide a side (none when 0),
    /// under the link, and "Salva il codice QR" in the column when
    /// \a saveInColumn. Moves them only when \a apply; returns the bottom.
    int touchColumn(int x, int width, int qrSide, bool saveInColumn, bool apply);
    void showQrPicture();
    void copy(QLineEdit *field, const QString &copiedText);
    void saveQrCode();
    void say(const QString &text);

    OverLimitTexts overLimit_;
    QLineEdit *linkField_ = nullptr;
    QPushButton *copyLink_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *qrPicture_ = nullptr;
    QLabel *qrText_ = nullptr;
    QPushButton *saveQr_ = nullptr;
    QLineEdit *embedField_ = nullptr;
    QPushButton *copyEmbed_ = nullptr;
    QLabel *linkLabel_ = nullptr;
    QLabel *embedLabel_ = nullptr;
    QImage qrCode_;
    QString qrFileName_;
    bool touch_ = false;
};
