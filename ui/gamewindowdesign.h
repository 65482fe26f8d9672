// The design of the three game windows, as tables of rectangles, and their
// touch design, computed from the window's size.

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

class QFont;

/// Everything in which the three game windows differ: caption, size, the
/// place of every control (in pixels) and the tab order of the buttons.
struct GameWindowDesign
{
    enum class TabOrder {
        LettersFirst,        ///< A to Z, "Ancora", "Menu"
        AncoraThenLettersZA, ///< "Ancora", Z down to A, "Menu"
    };

    QString objectName;
    QString caption;
    QSize clientSize;
    QRect text1;
    QRect text2;
    QRect text3;
    QPoint keyGridOrigin;
    QRect command27;
    QRect command28;
    QRect label1;
    QRect images;
    TabOrder tabOrder;

    static constexpr int kKeySize = 17;
    static constexpr int kKeyColumnStep = 24;
    static constexpr int kKeyRowStep = 32;
    static constexpr int kKeysPerRow = 13;

    /// The rectangle of letter key \a index (0 for "A" to 25 for "Z").
    QRect letterKey(int index) const;

    static const GameWindowDesign &form1();
    static const GameWindowDesign &form2();
    static const GameWindowDesign &form3();

    /// The touch design of a game window (the same for the three): the
    /// place of every control for a window of a given size, and the pixel
    /// sizes of their fonts. Upright, the controls are stacked; on its side
    /// the gallows stands beside the rest.
    struct TouchLayout
    {
        QRect text1;
        QRect text2;
        QRect text3;
        std::array<QRect, 26> letterKeys;
        QRect command27;
        QRect command28;
        QRect label1;
        QRect images;
        int text1Pixels = 0;
        int text3Pixels = 0;
        int keyPixels = 0;
        int buttonPixels = 0;
        int label1Pixels = 0;
    };

    /// The touch design for a window of \a size.
    static TouchLayout touchLayout(QSize size);

    /// The pixel size of the masked word's \a font in \a box of the touch
    /// design, for a game on \a word: as large as the box's height allows,
    /// smaller only where the whole word, every letter shown, would not fit
    /// the box's width.
    static int maskedWordPixels(const QFont &font, QRect box, const QString &word);

    /// The height that \a text takes in \a font when wrapped within \a
    /// width (at word boundaries, or within a word longer than the width).
    static int wrappedHeight(const QFont &font, int width, const QString &text);

    /// The room a text box leaves for its text along each side: its frame and
    /// the margins within it.
    static constexpr int kBoxTextInset = 6;
};
