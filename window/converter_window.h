#pragma once

#include "form/form.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTimer;

// The converter's window: the form's fields, labels and lines in black and green,
// the attention message, and the timers and clock that drive the banner. The form
// reaches it through the interfaces it declares; the window forwards every user
// action to the form.
class ConverterWindow final : public QWidget, public FormView, public Attention, public TimerHost {
public:
    // clockSpeed above 1 makes the banner's time pass faster, for tests.
    explicit ConverterWindow(double clockSpeed = 1.0);

    void Bind(Form1 &form);
    // Centres the window on its screen by its outer size; runs before it is first shown.
    void Form_Load();

    QLineEdit *FieldWidget(FieldId field) const { return m_fields.at(Index(field)); }

    void ShowText(FieldId field, const Text &text, int caret) override;
    void ShowLimit(FieldId field, int limit) override;
    void ShowBanner(const Text &text) override;
    void ShowAttention(const Text &prompt) override;
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override;
    double Seconds() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static std::size_t Index(FieldId field) { return static_cast<std::size_t>(field); }
    static std::size_t Index(TimerId timer) { return static_cast<std::size_t>(timer); }
    QLabel *AddLabel(const char *name, const QString &text, QColor colour, QRect twips);
    QLineEdit *AddField(FieldId field, const char *name, const QString &tooltip,
                        const QString &accessibleName, QRect twips);

    Form1 *m_form = nullptr; // not owned: the form outlives the window's events
    std::array<QLineEdit *, 3> m_fields{};
    std::array<QLabel *, 3> m_captions{};
    QLabel *m_maker = nullptr;
    QLabel *m_label4 = nullptr;
    std::array<QTimer *, 2> m_timers{};
    QElapsedTimer m_clock;
    double m_clockSpeed;
};

// The window's positions and sizes are in twips, 15 to a logical pixel.
constexpr double kTwipsPerPixel = 15.0;
QRect FromTwips(QRect twips);
Text ToText(const QString &text);
QString ToQString(const Text &text);
