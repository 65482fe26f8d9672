#pragma once

// The hanged man of the gallows pictures, one body part a call, painted over
// the gallows in the order the stages add them.

#include <QPainter>
#include <QPolygonF>

namespace HangedMan {

void paintHead(QPainter &p);
void paintTrunk(QPainter &p);
void paintSleeves(QPainter &p);
void paintArm(QPainter &p, qreal left, qreal top, qreal right, qreal wrist, qreal handBottom, int thumbSide);
void paintLeg(QPainter &p, const QPolygonF &trouser, QPointF heel, int direction);

} // namespace HangedMan
