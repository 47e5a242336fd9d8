// Typing and erasing latency of the converter's decimal field against a plain QLineEdit
// of the same size, font and colours: the time from a key being delivered to its
// frame being painted and flushed, measured in the process. Each round types ten
// digits and erases them with Backspace, in the converter and then in the plain field
// (the order swapped every round). Prints the median time per key of each and the
// median of the same-round ratios.
// Usage: typing_latency [ROUNDS] (default 200), on any platform (xvfb-run, offscreen).
#include "app/converter.h"
#include "form/form.h"
#include "window/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One key into a field, up to its frame on the screen: the events the key makes, then
// the repaint that they asked for.
double KeyMicroseconds(QLineEdit &field, Qt::Key key)
{
    const Clock::time_point start = Clock::now();
    QTest::keyClick(&field, key);
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Times {
    std::vector<double> typing;
    std::vector<double> erasing;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ten digits and ten Backspaces; the median key of each.
std::pair<double, double> Round(QLineEdit &field)
{
    std::vector<double> typing;
    std::vector<double> erasing;
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
                                Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0})
        typing.push_back(KeyMicroseconds(field, digit));
    for (int i = 0; i < 10; ++i)
        erasing.push_back(KeyMicroseconds(field, Qt::Key_Backspace));
    return {Median(typing), Median(erasing)};
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::stoi(argv[1])) : 200;
    QApplication app(argc, argv);
    Converter converter;
    converter.Show();
    QLineEdit &field = *converter.Window().FieldWidget(FieldId::Text1);

    // The plain field in a window of its own beside the converter's.
    QWidget plainWindow;
    plainWindow.setFont(DefaultFont());
    plainWindow.setFixedSize(converter.Window().size());
    QLineEdit plain(&plainWindow);
    plain.setGeometry(field.geometry());
    plain.setPalette(field.palette());
    plainWindow.move(converter.Window().pos() + QPoint(0, converter.Window().height() + 40));
    plainWindow.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&converter.Window()));
    static_cast<void>(QTest::qWaitForWindowExposed(&plainWindow));

    Times converterTimes;
    Times plainTimes;
    std::vector<double> typingRatios;
    std::vector<double> erasingRatios;
    for (int i = 0; i < rounds; ++i) {
        const auto measure = [](QLineEdit &edit, Times &times) {
            edit.window()->activateWindow();
            edit.setFocus();
            QCoreApplication::processEvents();
            const auto [typing, erasing] = Round(edit);
            times.typing.push_back(typing);
            times.erasing.push_back(erasing);
        };
        if (i % 2 == 0) {
            measure(field, converterTimes);
            measure(plain, plainTimes);
        } else {
            measure(plain, plainTimes);
            measure(field, converterTimes);
        }
        typingRatios.push_back(converterTimes.typing.back() / plainTimes.typing.back());
        erasingRatios.push_back(converterTimes.erasing.back() / plainTimes.erasing.back());
    }
    std::printf("%d rounds of ten digits typed and erased; median microseconds per key\n", rounds);
    std::printf("%-8s %10s %10s %8s\n", "key", "converter", "plain", "ratio");
    std::printf("%-8s %10.1f %10.1f %8.3f\n", "typing", Median(converterTimes.typing),
                Median(plainTimes.typing), Median(typingRatios));
    std::printf("%-8s %10.1f %10.1f %8.3f\n", "erasing", Median(converterTimes.erasing),
                Median(plainTimes.erasing), Median(erasingRatios));
    return field.text().isEmpty() && plain.text().isEmpty() ? 0 : 1;
}
