// The floor for start-up and footprint: a bare Qt Widgets window of the converter's
// size with three line edits, six labels, fifteen painted lines and a label that a
// 4-second timer changes. No fonts of its own, no form behind it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow()
    {
        setWindowTitle("Floor Window");
        setFixedSize(312, 112);
        for (int i = 0; i < 3; ++i)
            (new QLineEdit(this))->setGeometry(64, 8 + 24 * i, 97, 19);
        for (int i = 0; i < 6; ++i)
            m_labels.at(static_cast<std::size_t>(i)) = new QLabel("label", this);
        m_labels.back()->setGeometry(160, 56, 145, 33);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_flip = !m_flip;
            m_labels.back()->setText(m_flip ? "greeting" : "contact");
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
    std::array<QLabel *, 6> m_labels{};
    bool m_flip = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return QApplication::exec();
}
