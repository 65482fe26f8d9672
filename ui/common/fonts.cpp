// The faces of the game's design and their stand-ins on each system.
#include "fonts.h"

#include <QStringList>

#include <cmath>

namespace {

// Windows has the faces the windows were designed with; elsewhere the
// stand-ins, chosen for their likeness, take their place.
QStringList withDesignFace(const QString &designFace, QStringList standIns)
{
#ifdef Q_OS_WIN
    standIns.prepend(designFace);
#else
    Q_UNUSED(designFace);
#endif
    return standIns;
}

QFont designFont(const QStringList &families, double points, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // Pixel sizes keep the controls' text the size it was designed at,
    // whatever dpi the screen reports.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

} // namespace

QFont DesignFonts::msSansSerif(double points, bool bold)
{
    return designFont(withDesignFace(QStringLiteral("MS Sans Serif"),
                                     {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}),
                      points, bold);
}

QFont DesignFonts::msSansSerifNarrow(double points)
{
    return designFont(withDesignFace(QStringLiteral("MS Sans Serif"),
                                     {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans")}),
                      points, false);
}

QFont DesignFonts::tahoma(double points, bool bold)
{
    // DejaVu Sans shares Tahoma's wide, open letters better than Liberation Sans.
    return designFont(withDesignFace(QStringLiteral("Tahoma"),
                                     {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}),
                      points, bold);
}

QFont DesignFonts::arial(double points, bool bold)
{
    return designFont(withDesignFace(QStringLiteral("Arial"),
                                     {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}),
                      points, bold);
}
