#include "editing/form_binding.h"

#include "form/form.h"
#include "window/converter_window.h"
#include "window/text_conversions.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

constexpr std::array kFields{FieldId::Text1, FieldId::Text2, FieldId::Text3};

std::size_t CodePoints(const QString &text, int units)
{
    return static_cast<std::size_t>(QStringView(text).left(units).toUcs4().size());
}

// The edit as it was made, in whole characters: from the range the event replaced, or,
// for a change with no event or one that does not fit its range, from the two texts.
FieldEdit EditOf(const QString &shown, const EditCapture::Change &change)
{
    if (change.replaced) {
        const auto [start, end] = *change.replaced;
        if (start >= 0 && start <= end && end <= change.before.size()) {
            if (auto edit =
                    EditReplacing(ToText(change.before), ToText(change.after),
                                  CodePoints(change.before, start), CodePoints(change.before, end)))
                return *edit;
        }
    }
    return InferredEdit(ToText(shown), ToText(change.after));
}

} // namespace

FormBinding::FormBinding(ConverterWindow &window, Form1 &form) : m_window(window), m_form(form)
{
    std::array order = kFields;
    std::sort(order.begin(), order.end(), [&form](FieldId a, FieldId b) {
        return form.FieldOf(a).tabIndex < form.FieldOf(b).tabIndex;
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        const FieldId field = order.at(i);
        m_window.ShowText(field, form.FieldOf(field).text, TextLength(form.FieldOf(field).text));
        if (i > 0)
            QWidget::setTabOrder(&Widget(order.at(i - 1)), &Widget(field));
    }
    m_window.ShowBanner(form.Label4());
    Widget(form.Focused()).setFocus();

    for (const FieldId field : kFields) {
        QLineEdit &edit = Widget(field);
        PerField &parts = m_fields.at(Index(field));
        parts.capture = std::make_unique<EditCapture>(
            edit, [this, field](const EditCapture::Change &change) { Changed(field, change); });
        parts.history = std::make_unique<FieldHistory>(
            edit, [this, field](const FieldState &state) { Restore(field, state); });
        parts.menu = std::make_unique<FieldMenu>(edit, *parts.history);
        connect(&edit, &QLineEdit::returnPressed, this, [this, field] { Enter(field); });
        edit.installEventFilter(this);
    }
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &FormBinding::Drain);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget * /*old*/, const QWidget *now) {
        for (const FieldId field : kFields) {
            if (now == &Widget(field))
                m_form.Focus(field);
        }
    });
}

FormBinding::~FormBinding()
{
    for (const FieldId field : kFields)
        Widget(field).removeEventFilter(this);
}

QLineEdit &FormBinding::Widget(FieldId field) const
{
    return *m_window.FieldWidget(field);
}

bool FormBinding::eventFilter(QObject *watched, QEvent *event)
{
    for (const FieldId field : kFields) {
        if (watched != &Widget(field))
            continue;
        if (FieldHistory::IsHistoryKey(*event))
            return true;
        m_fields.at(Index(field)).capture->Notice(*event);
        return false;
    }
    return false;
}

void FormBinding::ProgramWrote(FieldId field)
{
    m_fields.at(Index(field)).history->Clear();
    // The write came after the edits still waiting for the field, and replaces them as
    // it would have replaced them had they been applied at once: none is made against
    // a text it was not made on.
    std::erase_if(m_queue, [field](const Pending &pending) { return pending.field == field; });
}

void FormBinding::Changed(FieldId field, const EditCapture::Change &change)
{
    // What the field showed before the change: the form's text, or the last edit of
    // it still waiting.
    QString shown = ToQString(m_form.FieldOf(field).text);
    for (const Pending &pending : m_queue) {
        if (pending.field == field)
            shown = pending.after;
    }
    const FieldEdit made = EditOf(shown, change);
    QString after = change.after;
    const bool byTool = change.source == EditCapture::Source::Tool;
    if (byTool) {
        // Text set or edited by an assistive tool is cut to the room the field leaves,
        // as the form will cut it, so that the widget and what the tool reads back
        // never hold more than the field may, also while the edit waits.
        const QString fitted = ToQString(m_form.Fitted(field, ToText(shown), made));
        if (fitted != after) {
            after = fitted;
            QLineEdit &edit = Widget(field);
            const QSignalBlocker blocker(&edit);
            edit.setText(after);
        }
    }
    m_queue.push_back({field, made, after, change.selection, change.grouping, change.opening});
    if (m_busy)
        return;
    if (byTool)
        m_later.start();
    else
        Drain();
}

void FormBinding::Drain()
{
    while (!m_busy && !m_queue.empty()) {
        const Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        Apply(next);
    }
}

void FormBinding::Apply(const Pending &pending)
{
    const QScopedValueRollback busy(m_busy, true);
    const FieldId field = pending.field;
    QLineEdit &edit = Widget(field);
    const FieldState before{ToQString(m_form.FieldOf(field).text), pending.selection};
    const bool taken = m_form.Edit(field, pending.edit);
    const Text &text = m_form.FieldOf(field).text;
    if (edit.text() != ToQString(text)) {
        // An edit that waited: the field shows it only now, the caret after it.
        const QSignalBlocker blocker(&edit);
        edit.setText(ToQString(text));
        const int caret = pending.edit.from + TextLength(pending.edit.inserted);
        edit.setCursorPosition(static_cast<int>(ToQString(LeftText(text, caret)).size()));
    }
    if (!taken)
        Select(edit, before.selection); // refused: the field as it was
    const FieldState after{edit.text(), SelectionOf(edit)};
    PerField &parts = m_fields.at(Index(field));
    if (after != before) {
        parts.history->Record(before, after, pending.grouping, pending.opening);
        parts.capture->Settled(pending.grouping.end);
    } else {
        parts.capture->SettledWithoutStep(pending.grouping.end);
    }
}

// Undo and redo put a state back as it was: not an edit, so no limit cuts it.
void FormBinding::Restore(FieldId field, const FieldState &state)
{
    {
        const QScopedValueRollback busy(m_busy, true);
        QLineEdit &edit = Widget(field);
        if (edit.text() != state.text) {
            const QSignalBlocker blocker(&edit);
            edit.setText(state.text);
        }
        Select(edit, state.selection);
        m_form.Restore(field, ToText(state.text));
        // Not a move of the caret, as in Qt's fields: an edit right after it may join the
        // step now on top.
        m_fields.at(Index(field)).capture->SettledWithoutStep();
    }
    // Not from inside the history's own step: edits that came meanwhile make steps.
    if (!m_queue.empty())
        m_later.start();
}

// Enter converts what the field shows: edits still waiting go first.
void FormBinding::Enter(FieldId field)
{
    Drain();
    {
        const QScopedValueRollback busy(m_busy, true);
        m_form.Focus(field);
        m_form.KeyPress(kEnter);
    }
    m_window.AnnounceResults(field);
    Drain();
}
