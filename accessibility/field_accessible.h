// accessibility/: what a screen reader gets: the fields' interface and the announcements.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What the accessibility interface shows of a converter field: the same as Qt's own
// for a line edit, with one thing mended. Qt reports the attributes at any offset of a
// line edit as a run with no length (from the offset to itself); Orca joins such runs
// into one that ends a character short of the text, and so read "F" of FF and "25" of
// 255. A field has no attributes, so here its one run is its whole text. And the word
// or sentence at the end of the text is found without Qt's endless loop.
//
// Text set or inserted through the interface goes to the widget as Qt's own does,
// with setText, so that it reaches the form as any other change does. An insertion,
// deletion or replacement is first announced to the field with the range it replaces
// (ToolEditEvent), so that it reaches the form as the edit the tool made.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit &field);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit &Field() const;
    // The interface's offset -2 stands for the caret.
    int Resolved(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Makes the converter's field use FieldAccessible; other line edits keep Qt's own
// interface. Call it before the accessibility interface of the field is first asked
// for.
void UseFieldAccessible(QLineEdit &field);
