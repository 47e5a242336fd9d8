#include "window/look.h"

#include "window/resources/converter.xpm"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

#include <array>
#include <optional>

namespace {

// Registers a face built into the program and gives its family, or an empty text
// when it cannot be read (the widgets then keep Qt's default font).
QString AddShippedFace(const QString &resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

struct RoleColours {
    QPalette::ColorRole role;
    QRgb active, inactive, disabled;
};

// Fusion's light colours, as Qt 6 has them with no desktop theme: Fusion's own
// standardPalette() on Qt 6.4. They are copied because from Qt 6.5 on that palette
// follows the desktop's colour scheme, and under a dark one it is Fusion's dark one
// (a dark grey window, light text), which would turn the window's fields dark.
// clang-format off
constexpr std::array<RoleColours, 21> kFusionLight{{
    {QPalette::WindowText, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::NoRole, 0xff000000, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000, 0x80000000},
}};
// clang-format on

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

namespace {

// The application's font as last put back, while it is the desktop's.
std::optional<QFont> desktopFont; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

ApplicationFontScope::ApplicationFontScope(const QFont &font) : m_own(QGuiApplication::font())
{
    // Qt's own way of setting it: widgets that take the application's font hear of it,
    // and the fonts Qt keeps for classes of widgets (menus, message boxes) stay.
    QGuiApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope()
{
    if (m_own == QFontDatabase::systemFont(QFontDatabase::GeneralFont))
        desktopFont = m_own;
    else
        desktopFont.reset();
    QGuiApplication::setFont(m_own);
}

void FollowDesktopFont()
{
    if (!desktopFont)
        return;
    if (QGuiApplication::font() != *desktopFont) {
        desktopFont.reset(); // set by someone since, as the desktop's own does
        return;
    }
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (desktop == *desktopFont)
        return;
    desktopFont = desktop;
    QGuiApplication::setFont(desktop);
}

QIcon ConverterIcon()
{
    // The picture of resources/converter.png, the desktop's icon, as XPM, which Qt
    // reads itself: any image reader first looks through the image format plugins,
    // and a reader left to guess the format loads all of them.
    return {QPixmap(converter_xpm)};
}

QStyle *WindowStyle(QObject &owner)
{
    // Most desktops have Fusion already, and the widgets then need no style of their
    // own; the desktop's style is chosen once, at start.
    if (QApplication::style()->name() == QLatin1String("fusion"))
        return nullptr;
    // Built in, so no style plugin is looked for.
    QStyle *style = QStyleFactory::create("Fusion");
    if (style)
        style->setParent(&owner);
    return style;
}

QPalette WindowPalette()
{
    QPalette palette;
    for (const RoleColours &colours : kFusionLight) {
        palette.setColor(QPalette::Active, colours.role, QColor::fromRgba(colours.active));
        palette.setColor(QPalette::Inactive, colours.role, QColor::fromRgba(colours.inactive));
        palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
    }
    return palette;
}
