#include "accessibility/field_accessible.h"

#include "accessibility/tool_edit_event.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

FieldAccessible::FieldAccessible(QLineEdit &field)
    : QAccessibleWidget(&field, QAccessible::EditableText)
{
    // An object connected to one of these signals is reported as controlled by the field when its
    // relations are asked for.
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit &FieldAccessible::Field() const
{
    return *static_cast<QLineEdit *>(widget()); // NOLINT: made for a line edit only
}

QString FieldAccessible::text(QAccessible::Text t) const
{
    // The value is read from the widget only while it shows its text plainly; with any other echo
    // mode the base class answers.
    if (t == QAccessible::Value && Field().echoMode() == QLineEdit::Normal)
        return Field().text();
    return QAccessibleWidget::text(t);
}

void FieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The validator takes its text by reference and may change it, so it works on a copy, and what
    // it leaves there is what gets written. Input that is merely Intermediate is refused as well,
    // and the field then stays as it was.
    QString proposed = text;
    int position = 0;
    if (const QValidator *validator = Field().validator();
        validator && validator->validate(proposed, position) != QValidator::Acceptable)
        return;
    Field().setText(proposed);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (Field().isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = Field().echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void *FieldAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The result is an untyped pointer, so the cast to the right base has to happen here: with
    // several bases, each interface sits at its own address within the object.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// A line edit has at most one selection, so index 0 is the only one that exists; another gives an
// empty range at 0. With nothing selected, index 0 gives -1 for both ends, as QLineEdit does.
void FieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0)
        return;
    *startOffset = Field().selectionStart();
    *endOffset = Field().selectionEnd();
}

int FieldAccessible::selectionCount() const
{
    return Field().hasSelectedText() ? 1 : 0;
}

void FieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Field().deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The interface gives an end offset and QLineEdit wants a length: 1 to 3 becomes start 1,
    // length 2.
    if (selectionIndex == 0)
        Field().setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const
{
    return Field().cursorPosition();
}

void FieldAccessible::setCursorPosition(int position)
{
    Field().setCursorPosition(position);
}

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range or a masked field gives no text. The end is exclusive: in "255", 1 to 3
    // gives "55".
    if (startOffset > endOffset || Field().echoMode() != QLineEdit::Normal)
        return {};
    return Field().text().mid(startOffset, endOffset - startOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    // This search and the two below give a masked field's text as empty, with -1 for both offsets.
    // Otherwise the caret's -2 is resolved first, so that Qt's search starts from a real position.
    if (Field().echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textBeforeOffset(Resolved(offset), boundaryType, startOffset,
                                                      endOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (Field().echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(Resolved(offset), boundaryType, startOffset,
                                                     endOffset);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int *startOffset, int *endOffset) const
{
    if (Field().echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // Qt looks for the word or sentence at the end of the text (-1 stands for it) in a
    // loop that never ends, which froze the program when Orca asked for the word at
    // the caret after Ctrl+Right. There the word is the one that ends there, as at the
    // last character.
    int at = Resolved(offset);
    const int length = characterCount();
    const bool finder =
        boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary;
    // With "255" and the caret at 3, the search starts from 2 and finds the whole of "255". An
    // empty text is left out, since length - 1 would turn into -1 again.
    if (finder && length > 0 && (at == -1 || at == length))
        at = length - 1;
    return QAccessibleTextInterface::textAtOffset(at, boundaryType, startOffset, endOffset);
}

int FieldAccessible::characterCount() const
{
    return static_cast<int>(Field().text().size());
}

// As Qt's own: the character's place in the laid-out text, from the field's top-left
// corner, with no allowance for the frame or for scrolling.
QRect FieldAccessible::characterRect(int offset) const
{
    // Empty past the last character and in a masked field, so both get a null rectangle.
    const QString character = text(offset, offset + 1);
    if (offset < 0 || character.isEmpty())
        return {};
    const QFontMetrics metrics(Field().font());
    // The laid-out text places characters at fractions of a pixel; Qt's own drops the
    // fraction.
    const auto x = static_cast<int>(
        QFontMetricsF(Field().font()).horizontalAdvance(Field().text().left(offset)));
    const QRect rect(x, Field().textMargins().top(), metrics.horizontalAdvance(character),
                     metrics.height());
    return {Field().mapToGlobal(rect.topLeft()), rect.size()};
}

int FieldAccessible::offsetAtPoint(const QPoint &point) const
{
    return Field().cursorPositionAt(Field().mapFromGlobal(point));
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moving the caret scrolls the field to it. The end goes first and the start last, so the
    // start is in view even if the range is wider than the field; the caret stays at the start.
    Field().setCursorPosition(endIndex);
    Field().setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes anywhere: one run over the whole text. An offset outside the text
    // has no run.
    const int length = characterCount();
    const int at = Resolved(offset);
    // The offset just after the last character still counts as inside, since the caret can stand
    // there: in "255", offset 3 gives the run 0 to 3, while 4 gives the empty run 4 to 4.
    if (at < 0 || at > length) {
        *startOffset = *endOffset = at;
        return {};
    }
    *startOffset = 0;
    *endOffset = length;
    return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void FieldAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

// The field is told first which range the tool replaces, so that the edit reaches the
// form as the tool made it. Then the text is set as Qt's own does it, which leaves the
// caret at the end. Offsets outside the text are taken to its nearer end, where Qt's
// own would pad the text with spaces.
void FieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const int length = characterCount();
    const int start = std::clamp(Resolved(startOffset), 0, length);
    const int end = std::clamp(Resolved(endOffset), start, length);
    const QString after = Field().text().replace(start, end - start, text);
    if (after == Field().text())
        return; // as setText, which changes nothing then
    ToolEditEvent notice(start, end);
    QCoreApplication::sendEvent(&Field(), &notice);
    Field().setText(after);
}

namespace {

// Marks the line edits that are the converter's fields.
constexpr const char *kConverterField = "converterField";

QAccessibleInterface *FieldFactory(const QString & /*className*/, QObject *object)
{
    auto *edit = qobject_cast<QLineEdit *>(object);
    // Qt may offer any object to a factory. Null declines it, which leaves unmarked line edits and
    // other widgets to Qt's own interface; a property that was never set reads as false.
    if (!edit || !edit->property(kConverterField).toBool())
        return nullptr;
    return new FieldAccessible(*edit); // owned by Qt's cache of interfaces
}

} // namespace

void UseFieldAccessible(QLineEdit &field)
{
    field.setProperty(kConverterField, true);
    // The factory serves the whole program, so the initializer installs it at the first call and
    // later calls only mark their field.
    static const bool installed = [] {
        QAccessible::installFactory(&FieldFactory);
        return true;
    }();
    static_cast<void>(installed);
}
