// The window where a companion types the word to guess.

#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The window where a companion types the word for the player to guess.
class Inser final : public QWidget
{
    Q_OBJECT

public:
    explicit Inser(QWidget *parent = nullptr);

signals:
    /// "Vai" with a playable entry; \a word is the entry without the blanks
    /// and U+FEFF around it.
    void wordEntered(const QString &word);

private:
    void Command1_Click();
    /// Places the controls: the design's rectangles, or in the touch design
    /// all of them at the top, above the screen's keyboard.
    void layOut(bool touch);
    void layOutForTouch();

    QGroupBox *frame1_ = nullptr;
    QLineEdit *text1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QLabel *problemLabel_ = nullptr;
};
