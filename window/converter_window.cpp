#include "window/converter_window.h"

#include "accessibility/field_accessible.h"
#include "desktop/placement.h"
#include "form/texts.h"
#include "window/look.h"
#include "window/text_conversions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr QColor kFieldText{0, 255, 0};
constexpr QColor kCaption{0, 192, 0};
constexpr QColor kTitle{0, 255, 0};
constexpr QColor kLine{0, 64, 0};
constexpr QColor kFrameGrey{192, 192, 192};

struct Line {
    int x1, y1, x2, y2;
};

// Drawn on the background in twips; the last but one keeps the default pen colour.
// clang-format off
constexpr std::array<Line, 15> kLines{{
    {4680, 0, 0, 1800},    {4680, 0, 720, 1080},  {4680, 0, 1200, 1800}, {4680, 0, 2160, 1800},
    {4680, 0, 3360, 1800}, {4680, 0, 4320, 1800}, {4680, 0, 0, 960},     {4560, 0, 0, 480},
    {4560, 0, 0, 120},     {4680, 480, 1440, 0},  {4680, 840, 120, 0},   {4680, 1320, 0, 360},
    {4440, 1800, 0, 840},  {2280, 1800, 0, 1440}, {3000, 0, 4680, 240},
}};
// clang-format on
constexpr std::size_t kDefaultColourLine = 13;

QPointF PixelPoint(int xTwips, int yTwips)
{
    return {xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel};
}

} // namespace

QRect FromTwips(QRect twips)
{
    const auto pixels = [](int value) {
        return static_cast<int>(std::lround(value / kTwipsPerPixel));
    };
    return {pixels(twips.x()), pixels(twips.y()), pixels(twips.width()), pixels(twips.height())};
}

ConverterWindow::ConverterWindow() : m_style(WindowStyle(*this))
{
    setObjectName("Form1");
    setWindowTitle("Oxbrin Converter");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(FromTwips({0, 0, 4680, 1680}).size());
    setWindowIcon(ConverterIcon());
    // Before any child exists, so that none lays its text out in another font first.
    // Only the window's own widgets have it: the attention box and the menus are
    // windows of their own and follow the desktop's font.
    setFont(DefaultFont());

    if (m_style)
        setStyle(m_style);
    QPalette palette = WindowPalette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    m_captions = {AddLabel("Label2", "Hexa", kCaption, {0, 120, 735, 255}),
                  AddLabel("Label1", "Decimal", kCaption, {120, 480, 735, 255}),
                  AddLabel("Label3", "Binary", kCaption, {120, 1080, 615, 255})};
    m_maker = AddLabel("Label5", "[Valtry Corp]", kTitle, {2400, 120, 2175, 375});
    for (QLabel *caption : m_captions)
        caption->setFont(ImpactFont(9.75));
    m_maker->setFont(ImpactFont(14.25));
    AddLabel("Label6", ">> Oxbrin Converter <<", kCaption, {2400, 480, 2175, 255});
    m_label4 = AddLabel("Label4", ToQString(StartBanner()), kTitle, {2400, 840, 2175, 495});
    m_label4->setWordWrap(true);

    // The fields' first layout in the window's face, which they keep, and not in the
    // desktop's, which the window itself never shows. Underlined, which takes no other
    // face, so that a field tells the application's font from the window's: a field
    // made with the application's font equal to its own would not resolve its font.
    QFont lentFont = font();
    lentFont.setUnderline(true);
    const ApplicationFontScope lent(lentFont);
    AddField(FieldId::Text2, "Text2", "Type an hexadecimal code an press \"Enter\"...",
             "hexadecimal", {960, 120, 1455, 285});
    AddField(FieldId::Text1, "Text1", "Type an integer an press \"Enter\"...", "decimal",
             {960, 480, 1455, 285});
    AddField(FieldId::Text3, "Text3", "Type a binary number and press \"Enter\"...", "binary",
             {120, 1320, 4455, 285});
}

QLabel *ConverterWindow::AddLabel(const char *name, const QString &text, QColor colour, QRect twips)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    if (m_style)
        label->setStyle(m_style);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setGeometry(FromTwips(twips));
    return label;
}

QLineEdit *ConverterWindow::AddField(FieldId field, const char *name, const QString &tooltip,
                                     const QString &accessibleName, QRect twips)
{
    auto *edit = new QLineEdit(this);
    // Before anything that could have Qt make the field's accessibility interface.
    UseFieldAccessible(*edit);
    edit->setObjectName(name);
    if (m_style)
        edit->setStyle(m_style);
    edit->setToolTip(tooltip);
    edit->setAccessibleName(accessibleName);
    edit->setAccessibleDescription(tooltip);
    edit->setGeometry(FromTwips(twips));
    // Black inside with green text. The style draws the frame from the window colour,
    // which is set here to the classic grey so that the field stands out.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Window, kFrameGrey);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, kFieldText);
    edit->setPalette(palette);
    // The form bounds what the user adds, counting characters; the widget's own
    // limit counts UTF-16 units and would cut the program's longer numbers.
    edit->setMaxLength(32767);
    // The results said after Enter no longer hold once a field changes. The program's
    // own writes come with the field's signals blocked, and ShowText sees to them.
    connect(edit, &QLineEdit::textChanged, this, [this] { m_announcer.Withdraw(); });
    m_fields.at(Index(field)) = edit;
    return edit;
}

void ConverterWindow::Form_Load()
{
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    // Where the frame is not known yet, the window is centred by its client area, and
    // its gravity has the window manager centre the frame on the same point.
    const std::optional<QMargins> known = FrameBeforeMapping(*this);
    m_centredByGravity = !known;
    const QMargins frame = known.value_or(QMargins());
    const QSize outer = size().grownBy(frame);
    // In twips, as reals, then back to pixels.
    const double left = (screen.width() * kTwipsPerPixel - outer.width() * kTwipsPerPixel) / 2;
    const double top = (screen.height() * kTwipsPerPixel - outer.height() * kTwipsPerPixel) / 2;
    const QPoint outerTopLeft(screen.x() + static_cast<int>(std::lround(left / kTwipsPerPixel)),
                              screen.y() + static_cast<int>(std::lround(top / kTwipsPerPixel)));
    // Placed by its client area, inside where the frame is to be.
    setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
}

void ConverterWindow::ShowPlaced()
{
    if (m_centredByGravity)
        ShowWithCentreGravity(*this);
    else
        show();
}

void ConverterWindow::ShowText(FieldId field, const Text &text, int caret)
{
    QLineEdit *edit = FieldWidget(field);
    const QString shown = ToQString(text);
    if (edit->text() != shown) {
        m_announcer.Withdraw();
        const QSignalBlocker blocker(edit);
        edit->setText(shown);
    }
    const Text before = LeftText(text, caret);
    edit->setCursorPosition(static_cast<int>(ToQString(before).size()));
}

void ConverterWindow::AnnounceResults(FieldId enteredIn)
{
    const QString results = Results(enteredIn);
    if (!results.isEmpty())
        m_announcer.Announce(*FieldWidget(enteredIn), results);
}

QString ConverterWindow::Results(FieldId enteredIn) const
{
    const auto isDigit = [](QChar c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    QStringList results;
    for (const FieldId field : {FieldId::Text1, FieldId::Text2, FieldId::Text3}) {
        const QLineEdit *edit = FieldWidget(field);
        QString shown = edit->text();
        if (field == enteredIn || shown.isEmpty())
            continue;
        // Hexadecimal and binary digits one by one: read as a number, eight ones would
        // be eleven million and more. "incalculable !" is said as it stands.
        if (field != FieldId::Text1 && std::all_of(shown.begin(), shown.end(), isDigit)) {
            QStringList digits;
            for (const QChar c : std::as_const(shown))
                digits << QString(c);
            shown = digits.join(' ');
        }
        results << edit->accessibleName() + ' ' + shown;
    }
    return results.join(", ");
}

void ConverterWindow::ShowBanner(const Text &text)
{
    m_label4->setText(ToQString(text));
}

void ConverterWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange)
        FollowDesktopFont();
    QWidget::changeEvent(event);
}

void ConverterWindow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen defaultPen = painter.pen();
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const Line &line = kLines.at(i);
        painter.setPen(i == kDefaultColourLine ? defaultPen : QPen(kLine));
        painter.drawLine(PixelPoint(line.x1, line.y1), PixelPoint(line.x2, line.y2));
    }
}
