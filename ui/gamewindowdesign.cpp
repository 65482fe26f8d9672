// The design of the three game windows, as tables of rectangles.
#include "gamewindowdesign.h"

QRect GameWindowDesign::letterKey(int index) const
{
    const int column = index % kKeysPerRow;
    const int row = index / kKeysPerRow;
    return {keyGridOrigin.x() + kKeyColumnStep * column,
            keyGridOrigin.y() + kKeyRowStep * row, kKeySize, kKeySize};
}

const GameWindowDesign &GameWindowDesign::form1()
{
    static const GameWindowDesign design{
        QStringLiteral("Form1"),
        QStringLiteral("Il Gioco dell' Ombrastro (Con parole del programma)"),
        {590, 297},
        {8, 16, 569, 28},
        {88, 80, 321, 25},
        {232, 120, 57, 25},
        {96, 168},
        {144, 240, 89, 25},
        {264, 240, 89, 25},
        {8, 272, 97, 17},
        {432, 80, 153, 153},
        TabOrder::LettersFirst,
    };
    return design;
}

const GameWindowDesign &GameWindowDesign::form2()
{
    static const GameWindowDesign design{
        QStringLiteral("Form2"),
        QStringLiteral("Gioco dell'Ombrastro (con parole da file \"parole.txt\")"),
        {576, 289},
        {0, 0, 569, 28},
        {80, 64, 321, 25},
        {224, 104, 57, 25},
        {88, 152},
        {136, 224, 89, 25},
        {264, 224, 89, 25},
        {0, 256, 97, 17},
        {424, 64, 153, 153},
        TabOrder::AncoraThenLettersZA,
    };
    return design;
}

const GameWindowDesign &GameWindowDesign::form3()
{
    static const GameWindowDesign design{
        QStringLiteral("Form3"),
        QStringLiteral("Gioco dell'Ombrastro (Parola inserita dal compagno)"),
        {578, 289},
        {0, 0, 569, 28},
        {80, 64, 321, 25},
        {224, 104, 57, 25},
        {88, 152},
        {144, 224, 89, 25},
        {280, 224, 89, 25},
        {0, 256, 97, 17},
        {424, 64, 153, 153},
        TabOrder::LettersFirst,
    };
    return design;
}
