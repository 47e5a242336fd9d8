#pragma once

#include <QEvent>

// Sent to a converter field just before an assistive tool's insertion, deletion or
// replacement through the accessibility interface changes its text: the range of the
// text (in UTF-16 units) that the tool replaces. The change itself then comes as a
// text set with no event of the window system's, and whoever watches the field's
// events (the binding's edit capture) hands it over as the edit the tool asked for,
// where the two texts alone could say only what changed, not where. No one needs to
// accept it: the field itself does nothing with it.
class ToolEditEvent final : public QEvent {
public:
    ToolEditEvent(int start, int end) : QEvent(Type()), m_start(start), m_end(end) {}

    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    int Start() const { return m_start; }
    int End() const { return m_end; }

private:
    int m_start = 0;
    int m_end = 0;
};
