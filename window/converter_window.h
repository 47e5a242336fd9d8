// window/: the converter's window, its look and its attention box.
#pragma once

#include "accessibility/announcer.h"
#include "form/field.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QStyle;

// The converter's window: the form's fields, labels and lines in black and green. It
// shows what the form writes; FormBinding carries what the user does back to the form.
class ConverterWindow final : public QWidget {
public:
    ConverterWindow();

    // Centres the window on its screen by its outer size, or by its client area where
    // the frame is not known before it shows; runs before it is first shown.
    void Form_Load();
    // Shows the window for the first time, where Form_Load placed it.
    void ShowPlaced();

    QLineEdit *FieldWidget(FieldId field) const { return m_fields.at(Index(field)); }

    // The form's texts, as its view (editing/window_view) hands them over: the caret
    // counts characters from the start of the text.
    void ShowText(FieldId field, const Text &text, int caret);
    void ShowBanner(const Text &text);
    // Once Enter in the field has run its conversion: a sighted user sees the results at
    // once, a blind one hears them.
    void AnnounceResults(FieldId enteredIn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static std::size_t Index(FieldId field) { return static_cast<std::size_t>(field); }
    // What a screen reader says once Enter in the field has run its conversion: the
    // texts of the other two fields, each after its field's name.
    QString Results(FieldId enteredIn) const;
    QLabel *AddLabel(const char *name, const QString &text, QColor colour, QRect twips);
    QLineEdit *AddField(FieldId field, const char *name, const QString &tooltip,
                        const QString &accessibleName, QRect twips);

    std::array<QLineEdit *, 3> m_fields{};
    std::array<QLabel *, 3> m_captions{};
    QLabel *m_maker = nullptr;
    QLabel *m_label4 = nullptr;
    QStyle *m_style = nullptr; // a child of the window
    bool m_centredByGravity = false;
    Announcer m_announcer{*this};
};

// The window's positions and sizes are in twips, 15 to a logical pixel.
constexpr double kTwipsPerPixel = 15.0;
QRect FromTwips(QRect twips);
