// "Le tue parole" laid out: the design's rectangles, or the touch design
// computed from the window's size.
#include "ownwordswindow.h"

#include "fonts.h"
#include "ownwindowcontrols.h"
#include "screendesign.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

QFont OwnWordsWindow::listFace()
{
    QFont face = DesignFonts::msSansSerif(12, true);
    // Shown as the game plays them: in capitals, whatever the keyboard gives.
    face.setCapitalization(QFont::AllUppercase);
    return face;
}

void OwnWordsWindow::layOut(bool touch)
{
    touch_ = touch;
    const QFont face = DesignFonts::msSansSerif(8.25, true);
    const std::array<QPushButton *, 6> buttons{keepButton_, openButton_, saveButton_,
                                               siteButton_, shareButton_, closeButton_};
    if (!touch) {
        instructions_->setFont(face);
        status_->setFont(face);
        listEdit_->setFont(listFace());
        instructions_->setGeometry(12, 8, 456, 48);
        listEdit_->setGeometry(12, 60, 296, 256);
        for (int i = 0; i < 5; ++i) {
            buttons.at(i)->setFont(face);
            buttons.at(i)->setGeometry(320, 60 + 41 * i, 148, 33);
        }
        closeButton_->setFont(face);
        closeButton_->setGeometry(320, 283, 148, 33);
        status_->setGeometry(12, 322, 456, 44);
        return;
    }

    using namespace OwnWindowControls;
    const int spacing = ScreenDesign::kTouchSpacing;
    const int pixels = touchPixels(size());
    const int height = touchHeight(size());
    const QFont touchFace = ScreenDesign::withPixelSize(face, pixels);
    instructions_->setFont(touchFace);
    status_->setFont(touchFace);
    listEdit_->setFont(ScreenDesign::withPixelSize(listFace(), pixels + 4));
    int widest = 0;
    for (QPushButton *control : buttons) {
        control->setFont(touchFace);
        widest = std::max(widest, touchWidth(control, height));
    }
    const int inner = width() - 2 * spacing;

    // Places the buttons in rows of two where two fit, from \a y in a
    // column at \a x, \a columnWidth wide; returns the bottom.
    const auto buttonRows = [&](std::initializer_list<std::pair<QPushButton *, QPushButton *>> rows, int x,
                                int columnWidth, int y) {
        const int half = (columnWidth - spacing) / 2;
        for (const auto &[first, second] : rows) {
            if (std::max(touchWidth(first, height), touchWidth(second, height)) <= half) {
                first->setGeometry(x, y, half, height);
                second->setGeometry(x + columnWidth - half, y, half, height);
                y += height + spacing;
            } else {
                first->setGeometry(x, y, columnWidth, height);
                second->setGeometry(x, y + height + spacing, columnWidth, height);
                y += 2 * (height + spacing);
            }
        }
        return y - spacing;
    };
    // "Conserva" and "Chiudi" first: with the screen's keyboard up, they
    // stay beside or under the list, in the upper part of the screen.
    const auto mainRows = {std::pair{keepButton_, closeButton_}};
    const auto otherRows = {std::pair{openButton_, saveButton_}, std::pair{siteButton_, shareButton_}};

    if (width() > this->height()) {
        // On its side: the list at the left, the rest beside it.
        const int pairWidth = 2 * widest + spacing;
        const int columnWidth = std::min(inner * 3 / 5, std::max(pairWidth, inner / 2));
        const int listWidth = inner - columnWidth - spacing;
        const int x = spacing + listWidth + spacing;
        listEdit_->setGeometry(spacing, spacing, listWidth, this->height() - 2 * spacing);
        int y = buttonRows(mainRows, x, columnWidth, spacing);
        y = buttonRows(otherRows, x, columnWidth, y + spacing);
        const int instructionsHeight = textHeight(instructions_, columnWidth);
        instructions_->setGeometry(x, y + spacing, columnWidth, instructionsHeight);
        y += spacing + instructionsHeight;
        status_->setGeometry(x, y + spacing, columnWidth, textHeight(status_, columnWidth));
        return;
    }

    // Upright: the list at the top, over "Conserva" and "Chiudi", both in
    // the upper half that the screen's keyboard leaves; the rest under them.
    const int instructionsHeight = textHeight(instructions_, inner);
    const int statusHeight = std::max(textHeight(status_, inner), 3 * status_->fontMetrics().lineSpacing());
    const int mainHeight = buttonRows(mainRows, 0, inner, 0);
    const int otherHeight = buttonRows(otherRows, 0, inner, 0);
    const int rest = instructionsHeight + otherHeight + statusHeight + 3 * spacing;
    const int listHeight = std::max(3 * listEdit_->fontMetrics().lineSpacing(),
                                    std::min(this->height() / 2 - 3 * spacing - mainHeight,
                                             this->height() - 3 * spacing - mainHeight - rest - spacing));
    listEdit_->setGeometry(spacing, spacing, inner, listHeight);
    int y = buttonRows(mainRows, spacing, inner, spacing + listHeight + spacing);
    instructions_->setGeometry(spacing, y + spacing, inner, instructionsHeight);
    y += spacing + instructionsHeight;
    y = buttonRows(otherRows, spacing, inner, y + spacing);
    status_->setGeometry(spacing, y + spacing, inner, textHeight(status_, inner));
}
