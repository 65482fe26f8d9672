// "Sfida un amico": a friend's word made into a link.

#pragma once

#include <QWidget>

class LinkPanel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// "Sfida un amico": a word to guess, written here and checked as Inser
/// checks it, becomes a link and a QR code. Whoever opens the link plays
/// the word in Form3 at once, as if a companion had typed it.
class ChallengeWindow final : public QWidget
{
    Q_OBJECT

public:
    /// A window whose links lead to the page at \a pageAddress.
    explicit ChallengeWindow(const QString &pageAddress, QWidget *parent = nullptr);

signals:
    /// The window has closed.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void makeLink();
    void layOut(bool touch);

    QString pageAddress_;
    QGroupBox *wordFrame_ = nullptr;
    QLineEdit *wordEntry_ = nullptr;
    QPushButton *makeLinkButton_ = nullptr;
    QLabel *problemLabel_ = nullptr;
    LinkPanel *panel_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    bool touch_ = false;
};
