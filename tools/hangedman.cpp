// The hanged man of the gallows pictures: head, trunk, sleeves, arms and
// legs, in the colours of the gallows' palette.
#include "hangedman.h"

#include "artistpalette.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>

using namespace ArtistPalette;

// The head leans over to the viewer's right in the noose: hair over the top
// and the back, a closed eye, the ear, and the tongue hanging from the mouth.
void HangedMan::paintHead(QPainter &p)
{
    const QPointF centre(284, 178);
    const qreal tilt = 24;

    // Neck, partly hidden by the head.
    p.setPen(pen(kBlack, 2));
    p.setBrush(kSkinShade);
    p.drawPolygon(QPolygonF({QPointF(261, 196), QPointF(274, 199), QPointF(273, 214),
                             QPointF(262, 214)}));

    p.save();
    p.translate(centre);
    p.rotate(tilt);
    const QRectF face(-20, -29, 40, 58);
    QPainterPath head;
    head.addEllipse(face);

    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawPath(head);
    QPainterPath lit;
    lit.addEllipse(face.translated(-6, -5));
    p.setBrush(kSkinShade);
    p.drawPath(head.subtracted(lit));
    p.setBrush(kSkinBlush);
    p.drawEllipse(QPointF(-7, 8), 4.5, 3);

    // Hair: over the top of the head and down the back, ragged at the edge.
    QPainterPath hairArea;
    hairArea.addEllipse(face.adjusted(-2, -3, 2, 1));
    QPolygonF hairEdge({QPointF(-24, -13), QPointF(-17, -17), QPointF(-12, -13),
                        QPointF(-6, -17), QPointF(0, -12), QPointF(6, -16), QPointF(9, -8),
                        QPointF(14, -5), QPointF(12, 4), QPointF(17, 9), QPointF(14, 17),
                        QPointF(19, 24), QPointF(26, 26), QPointF(26, -40), QPointF(-24, -40)});
    QPainterPath hairShape;
    hairShape.addPolygon(hairEdge);
    p.setBrush(kBlack);
    p.drawPath(hairArea.intersected(hairShape));

    // Ear in front of the hair.
    p.setPen(pen(kSkinLine, 2));
    p.setBrush(kSkinWarm);
    p.drawEllipse(QPointF(7, 3), 4, 6.5);
    p.drawArc(QRectF(5, -1, 4, 8), 90 * 16, 180 * 16);

    // Closed eye and its lashes, the nose, the open mouth.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlack, 2));
    p.drawArc(QRectF(-12, -7, 11, 7), 200 * 16, 140 * 16);
    p.drawLine(QPointF(-9, -1), QPointF(-10, 1.5));
    p.drawLine(QPointF(-5, -1), QPointF(-5, 1.5));
    p.setPen(pen(kSkinLine, 2));
    p.drawArc(QRectF(-19, 2, 7, 7), 90 * 16, 180 * 16);
    p.setPen(pen(kBlack, 1.5));
    p.setBrush(kBlack);
    p.drawEllipse(QPointF(-2, 17), 4, 2.5);

    p.setPen(pen(kBlack, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(head.subtracted(hairArea.intersected(hairShape)).united(head));
    const QPointF mouth = p.transform().map(QPointF(-2, 18));
    p.restore();

    // The tongue hangs straight down from the mouth.
    QPainterPath tongue(mouth + QPointF(-3.5, 0));
    tongue.lineTo(mouth + QPointF(-3.5, 13));
    tongue.quadTo(mouth + QPointF(0, 19), mouth + QPointF(3.5, 13));
    tongue.lineTo(mouth + QPointF(3.5, 0));
    tongue.closeSubpath();
    p.setPen(pen(kBlack, 2));
    p.setBrush(kTongue);
    p.drawPath(tongue);
    p.drawLine(mouth + QPointF(0, 4), mouth + QPointF(0, 10));

    // The noose runs down the cheek on the viewer's left to the neck.
    QPainterPath strand;
    strand.arcMoveTo(QRectF(260, 151.5, 16, 51), 90);
    strand.arcTo(QRectF(260, 151.5, 16, 51), 90, 180);
    paintRope(p, strand, 5, kRopeOutline, kRope, kRope, kRopeTwist);
}

// The trunk in a short-sleeved shirt, drawn in two layers so that the arms
// hang in front of the body but come out of the sleeves.
void HangedMan::paintTrunk(QPainter &p)
{
    const QPolygonF body({QPointF(233, 190), QPointF(238, 181), QPointF(252, 174),
                          QPointF(266, 186), QPointF(278, 197), QPointF(281, 206),
                          QPointF(278, 244), QPointF(237, 244), QPointF(235, 214)});
    p.setPen(Qt::NoPen);
    p.setBrush(kShirt);
    p.drawPolygon(body);
    p.setBrush(kShirtShade);
    p.drawPolygon(QPolygonF({QPointF(266, 186), QPointF(278, 197), QPointF(281, 206),
                             QPointF(278, 244), QPointF(264, 244), QPointF(268, 214)}));
    // Placket, buttons and folds.
    p.setPen(pen(kShirtOutline, 2));
    p.drawLine(QPointF(258, 204), QPointF(257, 237));
    p.setPen(pen(kShirtFold, 2));
    p.setBrush(kShirtFold);
    for (const qreal y : {214.0, 225.0})
        p.drawEllipse(QPointF(254, y), 1, 1);
    p.drawLine(QPointF(242, 219), QPointF(247, 233));
    p.drawLine(QPointF(270, 218), QPointF(272, 233));
    // Belt at the waist, over the tops of the trousers.
    p.setPen(pen(kShirtOutline, 2));
    p.setBrush(kShirtFold);
    p.drawRect(QRectF(236.5, 237, 41, 7));
    p.setBrush(kShirtShade);
    p.drawRect(QRectF(252, 237.5, 7, 6));
    p.setPen(pen(kShirtOutline, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(body);
    // Collar points on either side of the neck.
    p.setPen(pen(kShirtOutline, 2));
    p.setBrush(kShirtShade);
    p.drawPolygon(QPolygonF({QPointF(252, 176), QPointF(262, 190), QPointF(257, 204),
                             QPointF(250, 186)}));
    p.drawPolygon(QPolygonF({QPointF(268, 192), QPointF(276, 198), QPointF(266, 208)}));
}

void HangedMan::paintSleeves(QPainter &p)
{
    const QPolygonF left({QPointF(230, 191), QPointF(237, 181), QPointF(246, 183),
                          QPointF(249, 208), QPointF(228, 209)});
    const QPolygonF right({QPointF(272, 194), QPointF(279, 198), QPointF(284, 205),
                           QPointF(285, 215), QPointF(273, 216)});
    p.setPen(pen(kShirtOutline, 2.5));
    p.setBrush(kShirt);
    p.drawPolygon(left);
    p.setBrush(kShirtShade);
    p.drawPolygon(right);
    p.setPen(pen(kShirtFold, 2));
    p.drawLine(QPointF(236, 194), QPointF(234, 206));
    p.drawLine(QPointF(278, 204), QPointF(279, 213));
}

// A bare arm hanging straight down, the hand at the bottom with its thumb
// towards the body (thumbSide -1 or +1).
void HangedMan::paintArm(QPainter &p, qreal left, qreal top, qreal right, qreal wrist, qreal handBottom,
                         int thumbSide)
{
    const qreal width = right - left;
    const QPolygonF arm({QPointF(left, top), QPointF(right, top), QPointF(right - 0.5, top + 20),
                         QPointF(right - 1.5, wrist), QPointF(left + 1.5, wrist),
                         QPointF(left + 0.5, top + 20)});
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawPolygon(arm);
    p.setBrush(kSkinShade);
    const qreal shadeLeft = right - width * 0.35;
    p.drawPolygon(QPolygonF({QPointF(shadeLeft, top), QPointF(right, top),
                             QPointF(right - 1.5, wrist), QPointF(shadeLeft - 0.5, wrist)}));
    p.setPen(pen(kBlack, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(arm);
    // Elbow crease.
    p.setPen(pen(kSkinLine, 1.5));
    const qreal elbow = top + (wrist - top) * 0.5;
    p.drawLine(QPointF(left + 3, elbow), QPointF(left + width * 0.45, elbow + 1.5));

    // Mitten-like hand, a little wider than the wrist, and the thumb.
    const qreal middle = (left + right) / 2;
    const qreal d = thumbSide;
    QPainterPath hand(QPointF(middle - 6, wrist - 2));
    hand.lineTo(middle + 6, wrist - 2);
    hand.quadTo(QPointF(middle + 8, handBottom - 6), QPointF(middle + 5, handBottom));
    hand.lineTo(middle - 5, handBottom);
    hand.quadTo(QPointF(middle - 8, handBottom - 6), QPointF(middle - 6, wrist - 2));
    p.setPen(pen(kBlack, 2));
    p.setBrush(kSkin);
    p.drawPath(hand);
    QPainterPath thumb(QPointF(middle + d * 5, wrist + 1));
    thumb.quadTo(QPointF(middle + d * 10, wrist + 4), QPointF(middle + d * 8.5, wrist + 9));
    thumb.lineTo(middle + d * 5, wrist + 8);
    p.drawPath(thumb);
    p.setPen(pen(kSkinLine, 1.5));
    for (const qreal finger : {-2.5, 1.0})
        p.drawLine(QPointF(middle + finger, handBottom - 5), QPointF(middle + finger, handBottom - 1));
}

// A trouser leg and a shoe whose toe points outwards (direction -1 or +1).
void HangedMan::paintLeg(QPainter &p, const QPolygonF &trouser, QPointF heel, int direction)
{
    p.setPen(pen(kBlack, 2));
    p.setBrush(kTrousers);
    p.drawPolygon(trouser);
    const QPointF crease = (trouser[0] + trouser[1]) / 2;
    p.drawLine(crease + QPointF(0, 14), (trouser[2] + trouser[3]) / 2 - QPointF(0, 6));

    const qreal d = direction;
    QPainterPath shoe(heel + QPointF(0, -14));
    shoe.lineTo(heel + QPointF(0, 0));
    shoe.lineTo(heel + QPointF(d * 21, 0));
    shoe.quadTo(heel + QPointF(d * 26, -1), heel + QPointF(d * 24.5, -6));
    shoe.quadTo(heel + QPointF(d * 21, -11), heel + QPointF(d * 11, -14));
    shoe.closeSubpath();
    p.setBrush(kShoe);
    p.drawPath(shoe);
    p.setPen(Qt::NoPen);
    p.setBrush(kShoeShade);
    p.drawRect(QRectF(heel.x() + (d > 0 ? 1 : -22), heel.y() - 4, 21, 3));
    p.setPen(pen(kBlack, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shoe);
    p.drawLine(heel + QPointF(d * 11, -14), heel + QPointF(d * 8, -6));
}
