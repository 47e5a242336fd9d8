#include "window/look.h"

#include "window/resources/converter.xpm"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPixmap>
#include <QStringList>

namespace {

// Registers a face built into the program and gives its family, or an empty text
// when it cannot be read (the widgets then keep Qt's default font).
QString AddShippedFace(const QString &resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

} // namespace

QFont ImpactFont(double pointSize)
{
    // One family, not a list: for a list Qt asks fontconfig for every fallback font
    // at once, and for a family that is not installed it has fontconfig search for a
    // substitute. Either costs more than loading the face; the installed families
    // are known already.
    static const QString family = QFontDatabase::families().contains("Impact", Qt::CaseInsensitive)
                                      ? QString("Impact")
                                      : AddShippedFace(":/Anton-Caption.ttf");
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    // Loaded now, while the window is being built, rather than at its first paint:
    // the window is then drawn as soon as it appears.
    static_cast<void>(QFontMetricsF(font).height());
    return font;
}

QFont DefaultFont()
{
    // Narrow figures, 5.4 px wide: 16 decimal digits fit in the decimal field and 51
    // binary digits in the binary one, with room at both ends. In pixels, as the
    // fields are.
    static const QString family = AddShippedFace(":/RobotoCondensed-Ascii.ttf");
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

QIcon ConverterIcon()
{
    // The picture of resources/converter.png, the desktop's icon, as XPM, which Qt
    // reads itself: any image reader first looks through the image format plugins,
    // and a reader left to guess the format loads all of them.
    return {QPixmap(converter_xpm)};
}
