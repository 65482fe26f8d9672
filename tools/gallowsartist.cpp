#include "gallowsartist.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace {

// Every colour is an exact entry of the web-safe table.
const QColor kBlack(0x00, 0x00, 0x00);
// wood
const QColor kWoodLight(0x99, 0x33, 0x00);
const QColor kWoodDark(0x66, 0x33, 0x00);
const QColor kWoodOutline(0x33, 0x00, 0x00);
const QColor kCutOutline(0x66, 0x33, 0x33);
const QColor kCutFace(0xff, 0x99, 0x66);
const QColor kCutRing(0xff, 0x66, 0x33);
const QColor kCutCore(0xcc, 0x99, 0x66);
// lashing
const QColor kLashing(0x99, 0x66, 0x33);
const QColor kLashingTwist(0x66, 0x66, 0x33);
// hook
const QColor kIronHighlight(0xcc, 0xcc, 0xcc);
// noose
const QColor kRope(0xff, 0xff, 0xcc);
const QColor kRopeShade(0xcc, 0xcc, 0x99);
const QColor kRopeTwist(0x99, 0x99, 0x33);
const QColor kRopeOutline(0x66, 0x66, 0x00);
const QColor kRopeWrap(0x66, 0x66, 0x33);
// skin
const QColor kSkin(0xff, 0x99, 0xcc);
const QColor kSkinBlush(0xff, 0x66, 0xcc);
const QColor kSkinShade(0xcc, 0x99, 0x99);
const QColor kSkinWarm(0xff, 0x99, 0x99);
const QColor kSkinLine(0xcc, 0x66, 0x99);
const QColor kTongue(0xcc, 0x00, 0x33);
// shirt
const QColor kShirt(0x99, 0x33, 0x33);
const QColor kShirtShade(0x66, 0x33, 0x33);
const QColor kShirtFold(0x33, 0x33, 0x33);
const QColor kShirtOutline(0x33, 0x00, 0x00);
// trousers and shoes
const QColor kTrousers(0x00, 0x33, 0x00);
const QColor kShoe(0x99, 0x33, 0x00);
const QColor kShoeShade(0x66, 0x33, 0x00);

// Small deterministic noise for the rough wood: the same numbers on every
// run and every machine.
int noise(int seed, int i, int range)
{
    quint32 h = quint32(seed) * 2654435761u ^ (quint32(i) + 0x9e3779b9u) * 2246822519u;
    h ^= h >> 15;
    h *= 2654435761u;
    h ^= h >> 13;
    return int(h % quint32(range));
}

QPen pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The oval face of a sawn log end, centred on the end of the log's axis.
void paintCutEnd(QPainter &p, QPointF centre, qreal angleDegrees, qreal across, qreal along)
{
    p.save();
    p.translate(centre);
    p.rotate(angleDegrees);
    p.setPen(pen(kCutOutline, 2));
    p.setBrush(kCutFace);
    p.drawEllipse(QPointF(0, 0), along, across);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kCutRing, 2));
    p.drawEllipse(QPointF(0, 0), along * 0.55, across * 0.6);
    p.setPen(pen(kCutCore, 2));
    p.drawEllipse(QPointF(0, 0), along * 0.2, across * 0.22);
    p.drawLine(QPointF(0, across * 0.3), QPointF(0, across * 0.75));
    p.restore();
}

enum class Cut { None, AtStart, AtEnd };

// A rough log from a to b: bark-coloured body with its shadow side (right
// and below) darker, broken bark lines along it, a dark outline, and the
// orange face where it was sawn.
void paintLog(QPainter &p, QPointF a, QPointF b, qreal width, Cut cut, int seed)
{
    const QLineF axis(a, b);
    const qreal length = axis.length();
    const QPointF along = (b - a) / length;
    QPointF across(-along.y(), along.x());
    if (across.x() + across.y() < 0)
        across = -across; // the shadow side faces right and down
    const qreal half = width / 2;

    const int steps = std::max(2, int(length / 9));
    QPolygonF body;
    QPolygonF shadeEdge;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const bool end = i == 0 || i == steps;
        const qreal wobble = end ? 0 : (noise(seed, i, 3) - 1) * 0.9;
        body << a + along * (length * t) - across * (half + wobble);
    }
    for (int i = steps; i >= 0; --i) {
        const qreal t = qreal(i) / steps;
        const bool end = i == 0 || i == steps;
        const qreal wobble = end ? 0 : (noise(seed + 1, i, 3) - 1) * 0.9;
        const QPointF point = a + along * (length * t) + across * (half + wobble);
        body << point;
        shadeEdge << point;
    }
    QPolygonF shade = shadeEdge;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        shade << a + along * (length * t) + across * (width * 0.14);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(kWoodLight);
    p.drawPolygon(body);
    p.setBrush(kWoodDark);
    p.drawPolygon(shade);

    // Bark: broken lines along the log, darker on the shadow side.
    const int lines = std::max(2, int(width / 6));
    for (int j = 0; j < lines; ++j) {
        const qreal offset = (-0.36 + 0.72 * (j + 0.5) / lines) * width;
        p.setPen(pen(offset > width * 0.14 ? kWoodOutline : kWoodDark, 2));
        qreal position = 4 + noise(seed + 7, j, 18);
        int dash = 0;
        while (position < length - 6) {
            const qreal dashLength =
                std::min<qreal>(10 + noise(seed + 11 * j, dash, 22), length - 4 - position);
            const qreal drift = (noise(seed + 3 * j, dash, 3) - 1) * 1.2;
            p.drawLine(a + along * position + across * offset,
                       a + along * (position + dashLength) + across * (offset + drift));
            position += dashLength + 7 + noise(seed + 5 * j, dash, 16);
            ++dash;
        }
    }
    // A knot or two.
    const int knots = std::max(1, int(length / 140));
    for (int k = 0; k < knots; ++k) {
        const qreal position = length * (k + 0.5) / knots + noise(seed, 100 + k, 20) - 10;
        const qreal offset = (noise(seed, 200 + k, 5) - 2) * width * 0.08;
        p.save();
        p.translate(a + along * position + across * offset);
        p.rotate(qRadiansToDegrees(qAtan2(along.y(), along.x())));
        p.setPen(pen(kWoodOutline, 2));
        p.setBrush(kWoodDark);
        p.drawEllipse(QPointF(0, 0), qMin(5.0, width * 0.2), qMin(2.5, width * 0.1));
        p.restore();
    }

    p.setPen(pen(kWoodOutline, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(body);

    if (cut != Cut::None) {
        const qreal angle = qRadiansToDegrees(qAtan2(along.y(), along.x()));
        paintCutEnd(p, cut == Cut::AtStart ? a : b, angle, half, std::max(4.0, width * 0.21));
    }
}

// A rope along path: dark outline, pale body with a shaded side, and the
// slanted marks of its twisted strands.
void paintRope(QPainter &p, const QPainterPath &path, qreal width, const QColor &outline,
               const QColor &body, const QColor &shade, const QColor &twist)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, width + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(body, width - 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    if (shade != body) {
        p.setPen(QPen(shade, std::max<qreal>(1.5, width * 0.3), Qt::SolidLine, Qt::FlatCap,
                      Qt::RoundJoin));
        p.drawPath(path.translated(width * 0.28, 0));
    }
    const qreal length = path.length();
    p.setPen(QPen(twist, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (qreal s = 3; s < length - 2; s += 5) {
        const qreal percent = path.percentAtLength(s);
        const QPointF centre = path.pointAtPercent(percent);
        const qreal angle = qDegreesToRadians(path.angleAtPercent(percent));
        const QPointF along(qCos(angle), -qSin(angle));
        const QPointF across(-along.y(), along.x());
        const qreal reach = width / 2 - 0.5;
        p.drawLine(centre - across * reach - along * 2, centre + across * reach + along * 2);
    }
}

void paintGallows(QPainter &p)
{
    // Braces first, so that the post hides their upper ends.
    paintLog(p, QPointF(112, 236), QPointF(46, 426), 22, Cut::None, 31);
    paintLog(p, QPointF(125, 236), QPointF(194, 426), 22, Cut::None, 37);
    const QPointF middleTop(127, 268);
    const QPointF middleBottom(151.5, 470);
    paintLog(p, middleTop, middleBottom, 16, Cut::AtEnd, 41);

    // Upright post with its sawn top above the crossbeam.
    paintLog(p, QPointF(118.5, 40), QPointF(118.5, 432), 28, Cut::AtStart, 11);

    // Base log, then the middle brace again where it crosses in front of it.
    paintLog(p, QPointF(35, 435), QPointF(211, 435), 40, Cut::AtStart, 53);
    p.save();
    p.setClipRect(QRectF(130, 408, 40, 72));
    paintLog(p, middleTop, middleBottom, 16, Cut::AtEnd, 41);
    p.restore();

    // Noose: from the hook down to the wound knot, then the loop.
    QPainterPath hanging(QPointF(266, 80));
    hanging.lineTo(267, 132);
    paintRope(p, hanging, 9, kRopeOutline, kRope, kRopeShade, kRopeTwist);
    QPainterPath loop;
    loop.addEllipse(QPointF(268, 177), 8, 25.5);
    paintRope(p, loop, 5, kRopeOutline, kRope, kRope, kRopeTwist);
    p.setPen(pen(kRopeOutline, 2));
    p.setBrush(kRope);
    p.drawRoundedRect(QRectF(260, 129, 14, 22), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kRopeShade);
    p.drawRect(QRectF(269, 131, 3, 18));
    for (int y = 133; y <= 147; y += 4) {
        p.setPen(pen(kRopeWrap, 1.5));
        p.drawLine(QPointF(261.5, y - 1), QPointF(272.5, y + 1));
    }

    // Crossbeam with its sawn end at the right.
    paintLog(p, QPointF(99, 57.5), QPointF(271.5, 57.5), 25, Cut::AtEnd, 17);

    // Iron strap around the beam and the hook that holds the rope.
    p.setPen(pen(kBlack, 1));
    p.setBrush(kBlack);
    p.drawRect(QRectF(262, 44, 7, 27));
    p.setPen(pen(kIronHighlight, 1.5));
    p.drawLine(QPointF(264, 47), QPointF(264, 67));
    QPainterPath hook(QPointF(265.5, 70));
    hook.lineTo(265.5, 76);
    hook.cubicTo(265.5, 86, 275, 86, 275, 78);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlack, 4));
    p.drawPath(hook);
    p.setPen(pen(kIronHighlight, 1));
    p.drawLine(QPointF(264.5, 72), QPointF(264.5, 76));

    // Lashing: two crossed turns over the joint and three turns round the beam.
    const auto lash = [&p](QPointF from, QPointF to) {
        QPainterPath turn(from);
        turn.lineTo(to);
        paintRope(p, turn, 5, kWoodOutline, kLashing, kLashing, kLashingTwist);
    };
    lash(QPointF(99, 38), QPointF(146, 72));
    lash(QPointF(99, 46), QPointF(139, 73));
    lash(QPointF(99, 72), QPointF(146, 37));
    lash(QPointF(106, 73), QPointF(146, 45));
    for (const qreal x : {137.0, 143.0, 149.0})
        lash(QPointF(x - 1, 42), QPointF(x - 2, 73));
}

// The head leans over to the viewer's right in the noose: hair over the top
// and the back, a closed eye, the ear, and the tongue hanging from the mouth.
void paintHead(QPainter &p)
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
void paintTrunk(QPainter &p)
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

void paintSleeves(QPainter &p)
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
void paintArm(QPainter &p, qreal left, qreal top, qreal right, qreal wrist, qreal handBottom,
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
void paintLeg(QPainter &p, const QPolygonF &trouser, QPointF heel, int direction)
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

} // namespace

QImage GallowsArtist::paint(int stage)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(0xff, 0xff, 0xff));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Back to front; each stage adds one body part to the one before.
    paintGallows(p);
    if (stage >= 7)
        paintLeg(p, QPolygonF({QPointF(260, 234), QPointF(278, 234), QPointF(282, 361),
                               QPointF(266, 361)}),
                 QPointF(268, 373), +1);
    if (stage >= 6)
        paintLeg(p, QPolygonF({QPointF(238, 236), QPointF(257, 236), QPointF(255, 361),
                               QPointF(240, 361)}),
                 QPointF(255, 373), -1);
    if (stage >= 3)
        paintTrunk(p);
    if (stage >= 5)
        paintArm(p, 282, 200, 292, 244, 257, -1);
    if (stage >= 4)
        paintArm(p, 230, 200, 242, 248, 262, +1);
    if (stage >= 3)
        paintSleeves(p);
    if (stage >= 2)
        paintHead(p);
    return image;
}
