// The design of the three game windows, as tables of rectangles.

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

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
};
