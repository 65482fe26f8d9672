// Paints the seven gallows pictures: the wood and the rope here, the
// hanged man in hangedman.cpp.
#include "gallowsartist.h"

#include "artistpalette.h"
#include "hangedman.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace {

using namespace ArtistPalette;
using namespace HangedMan;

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

} // namespace

// A rope along path: dark outline, pale body with a shaded side, and the
// slanted marks of its twisted strands.
void ArtistPalette::paintRope(QPainter &p, const QPainterPath &path, qreal width, const QColor &outline,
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
