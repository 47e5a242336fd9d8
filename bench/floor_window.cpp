// The floor for start-up and footprint: a bare Qt Widgets window with the converter's
// size, widgets, texts, places and colours: three line edits, six labels, fifteen
// painted lines and a banner label that a 4-second timer changes. It has Qt's default
// font and no icon, no fonts of its own and no form behind it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow()
    {
        setWindowTitle("Floor Window");
        setFixedSize(312, 112);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);

        AddLabel("Hexa", {0, 8, 49, 17});
        AddLabel("Decimal", {8, 32, 49, 17});
        AddLabel("Binary", {8, 72, 41, 17});
        AddLabel("[Valtry Corp]", {160, 8, 145, 25});
        AddLabel(">> Oxbrin Converter <<", {160, 32, 145, 17});
        m_banner = AddLabel(kContact, {160, 56, 145, 33});
        m_banner->setWordWrap(true);
        for (const QRect &place :
             {QRect{64, 8, 97, 19}, QRect{64, 32, 97, 19}, QRect{8, 88, 297, 19}}) {
            auto *edit = new QLineEdit(this);
            if (place.y() == 32)
                edit->setFocus(); // the decimal field, as in the converter
            edit->setGeometry(place);
            QPalette colours = edit->palette();
            colours.setColor(QPalette::Window, QColor(192, 192, 192));
            colours.setColor(QPalette::Base, Qt::black);
            colours.setColor(QPalette::Text, QColor(0, 255, 0));
            edit->setPalette(colours);
        }

        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_greeting = !m_greeting;
            m_banner->setText(m_greeting ? kGreeting : kContact);
        });
        timer->start(4000);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(QColor(0, 64, 0));
        for (int i = 0; i < 15; ++i)
            painter.drawLine(312, 0, 20 * i, 120);
    }

private:
    static constexpr const char *kGreeting = "Another Kormun Production Greetz To All Members !";
    static constexpr const char *kContact = "Email at : valtry@example.com";

    QLabel *AddLabel(const char *text, QRect place)
    {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 192, 0));
        label->setPalette(palette);
        label->setGeometry(place);
        return label;
    }

    QLabel *m_banner = nullptr;
    bool m_greeting = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return QApplication::exec();
}
