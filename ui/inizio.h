// The start window, with the three ways to get a word.

#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class WrappingButton;

/// The start window: one button for each source of words, each with a short
/// explanation beside it.
class Inizio final : public QWidget
{
    Q_OBJECT

public:
    explicit Inizio(QWidget *parent = nullptr);

    /// The help text beside the word-file button, with its line breaks.
    static QString wordFileHelpText();
    /// The explanation beside the companion button.
    static QString companionHelpText();

signals:
    void builtinWordsChosen();
    void wordFileChosen();
    void companionWordChosen();

private:
    QPlainTextEdit *createHelpBox(const QString &name, const QString &text);
    /// Places the controls: the design's rectangles, or in the touch design
    /// one column (two side by side where one does not fit) for size().
    void layOut(bool touch);
    void layOutForTouch();

    WrappingButton *command1_ = nullptr;
    WrappingButton *command2_ = nullptr;
    WrappingButton *command3_ = nullptr;
    QLabel *label1_ = nullptr;
    QPlainTextEdit *text1_ = nullptr;
    QPlainTextEdit *text2_ = nullptr;
};
