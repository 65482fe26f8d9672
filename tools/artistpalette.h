#pragma once

// The colours of the gallows pictures, the pen they are drawn with and the
// rope, shared by the painters of the wood and of the hanged man.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace ArtistPalette {

// Every colour is an exact entry of the web-safe table.
inline const QColor kBlack(0x00, 0x00, 0x00);
// wood
inline const QColor kWoodLight(0x99, 0x33, 0x00);
inline const QColor kWoodDark(0x66, 0x33, 0x00);
inline const QColor kWoodOutline(0x33, 0x00, 0x00);
inline const QColor kCutOutline(0x66, 0x33, 0x33);
inline const QColor kCutFace(0xff, 0x99, 0x66);
inline const QColor kCutRing(0xff, 0x66, 0x33);
inline const QColor kCutCore(0xcc, 0x99, 0x66);
// lashing
inline const QColor kLashing(0x99, 0x66, 0x33);
inline const QColor kLashingTwist(0x66, 0x66, 0x33);
// hook
inline const QColor kIronHighlight(0xcc, 0xcc, 0xcc);
// noose
inline const QColor kRope(0xff, 0xff, 0xcc);
inline const QColor kRopeShade(0xcc, 0xcc, 0x99);
inline const QColor kRopeTwist(0x99, 0x99, 0x33);
inline const QColor kRopeOutline(0x66, 0x66, 0x00);
inline const QColor kRopeWrap(0x66, 0x66, 0x33);
// skin
inline const QColor kSkin(0xff, 0x99, 0xcc);
inline const QColor kSkinBlush(0xff, 0x66, 0xcc);
inline const QColor kSkinShade(0xcc, 0x99, 0x99);
inline const QColor kSkinWarm(0xff, 0x99, 0x99);
inline const QColor kSkinLine(0xcc, 0x66, 0x99);
inline const QColor kTongue(0xcc, 0x00, 0x33);
// shirt
inline const QColor kShirt(0x99, 0x33, 0x33);
inline const QColor kShirtShade(0x66, 0x33, 0x33);
inline const QColor kShirtFold(0x33, 0x33, 0x33);
inline const QColor kShirtOutline(0x33, 0x00, 0x00);
// trousers and shoes
inline const QColor kTrousers(0x00, 0x33, 0x00);
inline const QColor kShoe(0x99, 0x33, 0x00);
inline const QColor kShoeShade(0x66, 0x33, 0x00);

inline QPen pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

/// A rope along \a path: dark outline, pale body with a shaded side, and
/// the slanted marks of its twisted strands.
void paintRope(QPainter &p, const QPainterPath &path, qreal width, const QColor &outline,
               const QColor &body, const QColor &shade, const QColor &twist);

} // namespace ArtistPalette
