// The design of the three game windows, as tables of rectangles, and their
// touch design, computed from the window's size.
#include "gamewindowdesign.h"

#include "fonts.h"
#include "game.h"
#include "screendesign.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

QRect GameWindowDesign::letterKey(int index) const
{
    // Thirteen keys fill a row: on Form1, index 25 gives column 12, row 1, hence x = 96 + 24 * 12
    // = 384 and y = 168 + 32 = 200. The index is not range-checked.
    const int column = index % kKeysPerRow;
    const int row = index / kKeysPerRow;
    return {keyGridOrigin.x() + kKeyColumnStep * column,
            keyGridOrigin.y() + kKeyRowStep * row, kKeySize, kKeySize};
}

const GameWindowDesign &GameWindowDesign::form1()
{
    // Values bind by position to the members' declaration order; swapping two rectangles would
    // still compile but misplace controls.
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
    // Form2's layout, except for a client area two pixels wider, both buttons further right and
    // the letters first in the tab order.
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

// The touch design: every size is worked out from the window's, with the
// smallest sides and text sizes that a finger and a reader need.
namespace {

using ScreenDesign::kTouchBodyPixels;
using ScreenDesign::kTouchSpacing;
using ScreenDesign::kTouchTarget;

constexpr int kLetterCount = 26;
constexpr int kKeyGap = 6;          // between two keys of a row
constexpr int kKeyRowGap = 8;       // between two rows of keys
constexpr int kMaxKeyWidth = 96;
constexpr int kMaxKeyHeight = 64;
constexpr int kButtonHeight = 48;
constexpr int kLetterBoxWidth = 64;
constexpr int kSmallestGallows = 96;
constexpr int kWideButton = 128;     // "Ancora" or "Menu" with room around its caption

struct KeyGrid
{
    int columns = 0;
    int rows = 0;
    int keyWidth = 0;
};

// The fewest rows whose keys, filling \a width, are each a finger wide.
KeyGrid keyGridFor(int width)
{
    for (int rows = 2; rows <= kLetterCount; ++rows) {
        const int columns = (kLetterCount + rows - 1) / rows;
        const int keyWidth = (width - kKeyGap * (columns - 1)) / columns;
        if (keyWidth >= kTouchTarget)
            return {columns, (kLetterCount + columns - 1) / columns, std::min(keyWidth, kMaxKeyWidth)};
    }
    return {1, kLetterCount, width};
}

int keyGridHeight(const KeyGrid &grid, int keyHeight)
{
    return grid.rows * keyHeight + (grid.rows - 1) * kKeyRowGap;
}

// The keys in reading order, A to Z, row after row from the top of \a area;
// a shorter last row stands in the middle.
void placeKeys(GameWindowDesign::TouchLayout &layout, QRect area, const KeyGrid &grid, int keyHeight)
{
    for (int index = 0; index < kLetterCount; ++index) {
        const int row = index / grid.columns;
        const int column = index % grid.columns;
        const int inRow = std::min(grid.columns, kLetterCount - row * grid.columns);
        const int rowWidth = inRow * grid.keyWidth + (inRow - 1) * kKeyGap;
        const int left = area.x() + (area.width() - rowWidth) / 2;
        layout.letterKeys[static_cast<std::size_t>(index)] =
            QRect(left + column * (grid.keyWidth + kKeyGap), area.y() + row * (keyHeight + kKeyRowGap),
                  grid.keyWidth, keyHeight);
    }
}

// The longest messages of the strip: the win, and the loss on a word of 30
// of the widest letters (the word too short to play says less than either).
QStringList longestMessages()
{
    Game game;
    (void)game.StartGame(QString(30, u'W'));
    return {Game::WinMessage(), game.LossMessage()};
}

int messageHeight(int pixels, int width)
{
    const QFont font = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(12, true), pixels);
    int height = 0;
    for (const QString &message : longestMessages())
        height = std::max(height, GameWindowDesign::wrappedHeight(font, width - 2 * GameWindowDesign::kBoxTextInset,
                                                                  message));
    return std::max(kTouchTarget, height + 2 * GameWindowDesign::kBoxTextInset);
}

QSize label1Size(int pixels)
{
    const QFontMetrics metrics(ScreenDesign::withPixelSize(DesignFonts::tahoma(8.25, true), pixels));
    return {std::max(kTouchTarget, metrics.horizontalAdvance(QStringLiteral("Ombrastro 1.0")) + kTouchSpacing),
            kTouchTarget};
}

// The rest beside the gallows, within \a area, top to bottom: the masked
// word, the message, the keys, then "Ancora", the letter box and "Menu" in
// one row. False if the keys do not fit.
bool layOutBesideGallows(GameWindowDesign::TouchLayout &layout, QRect area, int wordHeight)
{
    const int letterBoxHeight = std::max(kTouchTarget, layout.text3Pixels * 8 / 5);
    const int rowHeight = std::max(kButtonHeight, letterBoxHeight);
    const int messageTall = messageHeight(layout.text1Pixels, area.width());
    const KeyGrid grid = keyGridFor(area.width());
    const int keysRoom = area.height() - wordHeight - messageTall - rowHeight - 3 * kTouchSpacing;
    const int keyHeight = std::min(kMaxKeyHeight, (keysRoom - (grid.rows - 1) * kKeyRowGap) / grid.rows);
    if (grid.keyWidth < kTouchTarget || keyHeight < kTouchTarget)
        return false;

    int y = area.y();
    layout.text2 = QRect(area.x(), y, area.width(), wordHeight);
    y += wordHeight + kTouchSpacing;
    layout.text1 = QRect(area.x(), y, area.width(), messageTall);
    y += messageTall + kTouchSpacing;
    // What height the keys leave over goes between them and the buttons.
    const int spare = keysRoom - keyGridHeight(grid, keyHeight);
    placeKeys(layout, QRect(area.x(), y + spare / 2, area.width(), keyGridHeight(grid, keyHeight)), grid, keyHeight);
    layout.keyPixels = std::clamp(std::min(grid.keyWidth, keyHeight) * 9 / 20, kTouchBodyPixels, 28);

    const int buttonWidth = (area.width() - kLetterBoxWidth - 2 * kTouchSpacing) / 2;
    const int rowTop = area.bottom() + 1 - rowHeight;
    layout.command27 = QRect(area.x(), rowTop, buttonWidth, rowHeight);
    layout.text3 = QRect(area.x() + buttonWidth + kTouchSpacing, rowTop, kLetterBoxWidth, rowHeight);
    layout.command28 = QRect(area.right() + 1 - buttonWidth, rowTop, buttonWidth, rowHeight);
    return true;
}

// On its side, the gallows on the left and everything else beside it.
GameWindowDesign::TouchLayout keysBesideGallows(GameWindowDesign::TouchLayout layout, QSize size, int wordHeight)
{
    const QSize label = label1Size(layout.label1Pixels);
    const QRect inner = QRect(QPoint(), size).marginsRemoved(QMargins(kTouchSpacing, kTouchSpacing,
                                                                      kTouchSpacing, kTouchSpacing));
    // The largest gallows that leaves the rest room beside it.
    int side = std::min(inner.height() - label.height() - kTouchSpacing, inner.width() / 2);
    for (; side >= kSmallestGallows; side -= 4) {
        const QRect rest(inner.x() + side + kTouchSpacing, inner.y(), inner.width() - side - kTouchSpacing,
                         inner.height());
        if (layOutBesideGallows(layout, rest, wordHeight))
            break;
    }
    if (side < kSmallestGallows)
        return {};
    const int column = std::max(side, label.width());
    layout.images = QRect(inner.x() + (column - side) / 2, inner.y(), side, side);
    layout.label1 = QRect(inner.x(), inner.bottom() + 1 - label.height(), label.width(), label.height());
    return layout;
}

// On its side with the keys across the whole width at the bottom, as a
// phone's keyboard: above them the gallows on the left, and beside it the
// masked word, the message, and "Ancora", the letter box and "Menu" in one
// row. An empty layout if the screen is too low for it.
GameWindowDesign::TouchLayout keysAcross(GameWindowDesign::TouchLayout layout, QSize size, int wordHeight)
{
    const QRect inner = QRect(QPoint(), size).marginsRemoved(QMargins(kTouchSpacing, kTouchSpacing,
                                                                      kTouchSpacing, kTouchSpacing));
    const KeyGrid grid = keyGridFor(inner.width());
    const int letterBoxHeight = std::max(kTouchTarget, layout.text3Pixels * 8 / 5);
    const int rowHeight = std::max(kButtonHeight, letterBoxHeight);
    const QSize label = label1Size(layout.label1Pixels);
    // The message's height for each width of the column, worked out once.
    std::map<int, int> messageHeights;
    auto messageTall = [&](int width) {
        auto [found, added] = messageHeights.try_emplace(width, 0);
        if (added)
            found->second = messageHeight(layout.text1Pixels, width);
        return found->second;
    };

    // Keys wider than tall, as on a phone turned on its side, lower where
    // the rest needs the height; then the largest gallows that leaves the
    // rest room beside it.
    int keyHeight = std::clamp(std::min(grid.keyWidth, kMaxKeyHeight) * 4 / 5, kTouchTarget, kMaxKeyHeight);
    int top = 0;
    int side = 0;
    bool labelInRow = false;
    for (;; --keyHeight) {
        top = inner.height() - keyGridHeight(grid, keyHeight) - kTouchSpacing;
        for (side = std::min(top, inner.width() / 2); side >= kSmallestGallows; side -= 4) {
            const int columnWidth = inner.width() - side - kTouchSpacing;
            // "Ombrastro 1.0" beside the buttons where the row has room, else
            // under the gallows.
            labelInRow = columnWidth - label.width() - kLetterBoxWidth - 3 * kTouchSpacing >= 2 * kWideButton;
            const int gallowsRoom = labelInRow ? top : top - label.height() - kTouchSpacing;
            const int columnHeight = wordHeight + messageTall(columnWidth) + rowHeight + 2 * kTouchSpacing;
            if (side <= gallowsRoom && columnHeight <= top)
                break;
        }
        if (side >= kSmallestGallows)
            break;
        if (keyHeight == kTouchTarget || grid.keyWidth < kTouchTarget)
            return {};
    }

    const int keysTop = inner.bottom() + 1 - keyGridHeight(grid, keyHeight);
    placeKeys(layout, QRect(inner.x(), keysTop, inner.width(), keyGridHeight(grid, keyHeight)), grid, keyHeight);
    layout.keyPixels = std::clamp(std::min(grid.keyWidth, keyHeight) * 9 / 20, kTouchBodyPixels, 28);

    const int gallowsRoom = labelInRow ? top : top - label.height() - kTouchSpacing;
    layout.images = QRect(inner.x(), inner.y() + (gallowsRoom - side) / 2, side, side);
    if (!labelInRow)
        layout.label1 = QRect(inner.x(), inner.y() + top - label.height(), label.width(), label.height());

    const int x = inner.x() + side + kTouchSpacing;
    const int width = inner.right() + 1 - x;
    layout.text2 = QRect(x, inner.y(), width, wordHeight);
    layout.text1 = QRect(x, inner.y() + wordHeight + kTouchSpacing, width, messageTall(width));
    const int rowTop = inner.y() + top - rowHeight;
    int rowLeft = x;
    if (labelInRow) {
        layout.label1 = QRect(x, rowTop + (rowHeight - label.height()) / 2, label.width(), label.height());
        rowLeft += label.width() + kTouchSpacing;
    }
    const int buttonWidth = (inner.right() + 1 - rowLeft - kLetterBoxWidth - 2 * kTouchSpacing) / 2;
    layout.command27 = QRect(rowLeft, rowTop, buttonWidth, rowHeight);
    layout.text3 = QRect(rowLeft + buttonWidth + kTouchSpacing, rowTop, kLetterBoxWidth, rowHeight);
    layout.command28 = QRect(inner.right() + 1 - buttonWidth, rowTop, buttonWidth, rowHeight);
    return layout;
}

// Upright, top to bottom: the masked word, the letter box, the message, the
// gallows in the height left over, the keys and the two buttons.
GameWindowDesign::TouchLayout upright(GameWindowDesign::TouchLayout layout, QSize size, int wordHeight)
{
    const QRect inner = QRect(QPoint(), size).marginsRemoved(QMargins(kTouchSpacing, kTouchSpacing,
                                                                      kTouchSpacing, kTouchSpacing));
    const int x = inner.x();
    const int width = inner.width();
    int y = inner.y();
    layout.text2 = QRect(x, y, width, wordHeight);
    y += wordHeight + kTouchSpacing;

    const int letterBoxHeight = std::max(kTouchTarget, layout.text3Pixels * 8 / 5);
    layout.text3 = QRect((size.width() - kLetterBoxWidth) / 2, y, kLetterBoxWidth, letterBoxHeight);
    const QSize label = label1Size(layout.label1Pixels);
    const bool labelBesideLetterBox = label.width() <= layout.text3.left() - kTouchSpacing - x
                                      && label.height() <= letterBoxHeight;
    if (labelBesideLetterBox)
        layout.label1 = QRect(x, y + (letterBoxHeight - label.height()) / 2, label.width(), label.height());
    y += letterBoxHeight + kTouchSpacing;

    const int messageTall = messageHeight(layout.text1Pixels, width);
    layout.text1 = QRect(x, y, width, messageTall);
    y += messageTall + kTouchSpacing;

    int bottom = inner.bottom() + 1;
    if (!labelBesideLetterBox) {
        layout.label1 = QRect(x, bottom - label.height(), label.width(), label.height());
        bottom -= label.height() + kTouchSpacing;
    }
    const int buttonWidth = (width - kTouchSpacing) / 2;
    layout.command27 = QRect(x, bottom - kButtonHeight, buttonWidth, kButtonHeight);
    layout.command28 = QRect(inner.right() + 1 - buttonWidth, bottom - kButtonHeight, buttonWidth, kButtonHeight);
    bottom -= kButtonHeight + kTouchSpacing;

    const KeyGrid grid = keyGridFor(width);
    // Keys a little taller than wide, as on a phone's keyboard, unless the
    // gallows would be left too little room.
    int keyHeight = std::clamp(grid.keyWidth * 5 / 4, kTouchTarget, kMaxKeyHeight);
    while (keyHeight > kTouchTarget && bottom - keyGridHeight(grid, keyHeight) - kTouchSpacing - y < kSmallestGallows)
        --keyHeight;
    const int keysTop = bottom - keyGridHeight(grid, keyHeight);
    placeKeys(layout, QRect(x, keysTop, width, keyGridHeight(grid, keyHeight)), grid, keyHeight);
    layout.keyPixels = std::clamp(std::min(grid.keyWidth, keyHeight) * 9 / 20, kTouchBodyPixels, 28);

    const int room = keysTop - kTouchSpacing - y;
    const int side = std::max(0, std::min(room, width));
    layout.images = QRect((size.width() - side) / 2, y + (room - side) / 2, side, side);
    return layout;
}

} // namespace

GameWindowDesign::TouchLayout GameWindowDesign::touchLayout(QSize size)
{
    const int shortSide = std::min(size.width(), size.height());
    TouchLayout layout;
    layout.text1Pixels = std::clamp(shortSide / 40, kTouchBodyPixels, 20);
    layout.text3Pixels = layout.text1Pixels + 8;
    layout.buttonPixels = layout.text1Pixels + 2;
    layout.label1Pixels = kTouchBodyPixels;
    const int wordHeight = std::clamp(shortSide / 7, 48, 80);
    if (size.width() > size.height()) {
        // On its side: the keys across the bottom, or, on a screen too low
        // for that, beside the gallows.
        for (auto onItsSide : {keysAcross, keysBesideGallows}) {
            if (const TouchLayout sideways = onItsSide(layout, size, wordHeight); sideways.images.isValid())
                return sideways;
        }
    }
    return upright(layout, size, wordHeight);
}

int GameWindowDesign::maskedWordPixels(const QFont &font, QRect box, const QString &word)
{
    const int textWidth = box.width() - 2 * kBoxTextInset;
    // The line of the font, not only its letters, has to stand within the box.
    const int lineAt100 = QFontMetrics(ScreenDesign::withPixelSize(font, 100)).height();
    int pixels = std::max(1, (box.height() - 2 * kBoxTextInset) * 100 / lineAt100);
    if (word.isEmpty())
        return pixels;
    // Smaller only as far as the whole word needs.
    for (; pixels > 1; --pixels) {
        const QFontMetrics metrics(ScreenDesign::withPixelSize(font, pixels));
        if (metrics.horizontalAdvance(word) <= textWidth)
            break;
    }
    return pixels;
}

int GameWindowDesign::wrappedHeight(const QFont &font, int width, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}
