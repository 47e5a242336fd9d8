#include "tests/support/box_answerer.h"
#include "tests/support/converter_fixture.h"
#include "tests/support/input_events.h"
#include "window/converter_window.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// What a screen reader is told to say: the name of the window's notification each
// time it appears (the accessibility bridge turns its showing into the event that
// Orca speaks; offscreen there is no bridge to watch). Every object is watched, as the
// notification is made only at the first announcement.
class NoticeWatcher final : public QObject {
public:
    NoticeWatcher() { QCoreApplication::instance()->installEventFilter(this); }

    QStringList said;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(watched);
        if (accessible && accessible->role() == QAccessible::Notification)
            said << accessible->text(QAccessible::Name);
        return false;
    }
};
#else
// What a screen reader is told to say: the message of each announcement and the object
// it is sent from. Offscreen there is no accessibility bridge; an update handler, which
// Qt calls in the bridge's place, sees each event.
class AnnouncementWatcher final {
public:
    AnnouncementWatcher() : m_previous(QAccessible::installUpdateHandler(&Record))
    {
        m_current = this;
    }
    ~AnnouncementWatcher()
    {
        QAccessible::installUpdateHandler(m_previous);
        m_current = nullptr;
    }
    AnnouncementWatcher(const AnnouncementWatcher &) = delete;
    AnnouncementWatcher &operator=(const AnnouncementWatcher &) = delete;
    AnnouncementWatcher(AnnouncementWatcher &&) = delete;
    AnnouncementWatcher &operator=(AnnouncementWatcher &&) = delete;

    QStringList said;
    QList<const QObject *> from;

private:
    static inline AnnouncementWatcher *m_current = nullptr;
    QAccessible::UpdateHandler m_previous;

    static void Record(QAccessibleEvent *event)
    {
        const auto *announcement = dynamic_cast<const QAccessibleAnnouncementEvent *>(event);
        if (m_current == nullptr || announcement == nullptr)
            return;
        m_current->said << announcement->message();
        m_current->from << event->object();
    }
};
#endif

// The text that Orca 43 reads as a field's line: it walks the attribute runs from the
// start, each from where the last one ended (at least one character on), and joins
// the runs it found into one, which ends where the last run it was given ends.
QString OrcaReads(QAccessibleTextInterface &text)
{
    const int length = text.characterCount();
    int end = 0;
    for (int offset = 0; offset < length;) {
        int runStart = 0;
        int runEnd = 0;
        text.attributes(offset, &runStart, &runEnd);
        end = runEnd;
        offset = std::max(runEnd, offset + 1);
    }
    return text.text(0, end);
}

// Every object of the accessibility tree below `root`, as a screen reader that reviews
// the window meets them, one line each: "notification 'NAME' visible", or the role's
// number for other roles, and "invisible" for an object that is not showing.
QStringList TreeOf(QAccessibleInterface *root)
{
    QStringList lines;
    if (!root)
        return lines;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        const QString role = child->role() == QAccessible::Notification
                                 ? QStringLiteral("notification")
                                 : QString::number(child->role());
        QString line = QString("%1 '%2'").arg(role, child->text(QAccessible::Name));
        if (const QString value = child->text(QAccessible::Value); !value.isEmpty())
            line += QString(" value '%1'").arg(value);
        line += child->state().invisible ? " invisible" : " visible";
        lines << line;
        lines << TreeOf(child);
    }
    return lines;
}

// The lines of the tree that hold a text.
QStringList Holding(const QStringList &tree, const QString &text)
{
    QStringList found;
    for (const QString &line : tree) {
        if (line.contains(text))
            found << line;
    }
    return found;
}

QRect FromWidget(const QWidget &widget, QRect global)
{
    return global.isNull() ? global : global.translated(-widget.mapToGlobal(QPoint(0, 0)));
}

} // namespace

// What a screen reader gets: the results said after Enter, and each field's text
// interface as Qt's own for a plain line edit.
class AccessibilityTest : public ConverterFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void enterAnnouncesTheResults_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("said");
        QTest::newRow("255 in Text1") << "Text1"
                                      << "255"
                                      << "hexadecimal F F, binary 1 1 1 1 1 1 1 1";
        QTest::newRow("ff in Text2") << "Text2"
                                     << "ff"
                                     << "decimal 255, binary 1 1 1 1 1 1 1 1";
        QTest::newRow("1010 in Text3") << "Text3"
                                       << "1010"
                                       << "decimal 10, hexadecimal A";
        QTest::newRow("101 in Text3") << "Text3"
                                      << "101"
                                      << "decimal 5, hexadecimal incalculable !";
        QTest::newRow("0 in Text1") << "Text1"
                                    << "0"
                                    << "hexadecimal 0, binary 0";
        QTest::newRow("nothing in Text1") << "Text1"
                                          << ""
                                          << "";
    }
    // After Enter the results are said, once, with their fields' names; the focus
    // stays, and nothing shows on the screen that was not there without it.
    void enterAnnouncesTheResults()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, said);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        const NoticeWatcher watcher;
#else
        const AnnouncementWatcher watcher;
#endif
        QLineEdit *edit = Field(field);
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QVERIFY(watcher.said.isEmpty());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(watcher.said, said.isEmpty() ? QStringList{} : QStringList{said});
        QCOMPARE(QApplication::focusWidget(), edit);

        // Enter again: the same results, said again.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(watcher.said.size(), said.isEmpty() ? 0 : 2);
        QCOMPARE(watcher.said.value(1), said.isEmpty() ? QString() : said);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Made at the first announcement, and not before.
        auto *notice = Window().findChild<QWidget *>("Announcement");
        QCOMPARE(notice != nullptr, !said.isEmpty());
        if (!notice)
            return;
        QVERIFY(notice->size().isEmpty());
        QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
        const QImage shown = Grab();
        notice->hide();
        QCOMPARE(Grab(), shown);
#else
        // Said from the field the number was entered in, and nothing added to the window.
        QCOMPARE(watcher.from.size(), watcher.said.size());
        QVERIFY(std::all_of(watcher.from.begin(), watcher.from.end(),
                            [edit](const QObject *from) { return from == edit; }));
        QVERIFY(!Window().findChild<QWidget *>("Announcement"));
#endif
    }

    // Once said, the results leave the accessibility tree, and as soon as a field
    // changes, no object there holds results that the fields no longer show: a user who
    // reviews the window's objects meets only what is there.
    void theResultsLeaveTheTreeOnceSaid()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        const QString said = "hexadecimal F F, binary 1 1 1 1 1 1 1 1";
#endif
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&Window());
        QVERIFY(window);
        const auto tree = [window] { return TreeOf(window); };
        Convert("Text1", "255");
        QCOMPARE(Texts(), (QStringList{"255", "FF", "11111111"}));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Said as the notification appears, and true to what the fields show.
        QCOMPARE(Holding(tree(), said), QStringList{"notification '" + said + "' visible"});
#endif
        // Withdrawn once it has been read: waited for, within a bound.
        const bool withdrawn =
            QTest::qWaitFor([&] { return Holding(tree(), "F F").isEmpty(); }, 10000);
        QVERIFY2(withdrawn, qPrintable(Holding(tree(), "F F").join('\n')));
        // What is left of it, if anything, is hidden and says nothing.
        for (const QString &line : Holding(tree(), "notification"))
            QCOMPARE(line, QString("notification '' invisible"));
        QCOMPARE(Holding(tree(), "binary 1"), QStringList{});

        // Said again, then the binary field changes before it is withdrawn: at once,
        // nothing in the tree says eight ones any more.
        QTest::keyClick(Field("Text1"), Qt::Key_Return);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(Holding(tree(), said).size(), 1);
#endif
        FocusOn(Field("Text3"));
        QTest::keyClick(Field("Text3"), Qt::Key_0);
        QCOMPARE(Field("Text3")->text(), QString("111111110"));
        QCOMPARE(Holding(tree(), "1 1 1 1 1 1 1 1"), QStringList{});
        QCOMPARE(Holding(tree(), "F F"), QStringList{});
    }

    void aToolsEditIsTheEditItMade_data()
    {
        // clang-format off
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected"); // the insertion cut where it was made
        const auto row = [](const char *name, const char *field, const QString &text, int start,
                            int end, const QString &inserted, const QString &expected) {
            QTest::newRow(name) << field << text << start << end << inserted << expected;
        };
        row("112345678, insert 19 at 0", "Text1", "112345678", 0, 0, "19", "1112345678");
        row("123456789, insert 98 at 0", "Text1", "123456789", 0, 0, "98", "9123456789");
        row("112345678, insert 91 at 1", "Text1", "112345678", 1, 1, "91", "1912345678");
        row("111222333, insert 12 at 0", "Text1", "111222333", 0, 0, "12", "1111222333");
        row("111111112, insert 19 at 4", "Text1", "111111112", 4, 4, "19", "1111111112");
        row("1123456789 full, insert 19 at 0", "Text1", "1123456789", 0, 0, "19", "1123456789");
        row("11, insert 11 at 1", "Text1", "11", 1, 1, "11", "1111");
        row("AABBCCDDEEF, insert AF at 0", "Text2", "AABBCCDDEEF", 0, 0, "AF", "AAABBCCDDEEF");
        row("50 ones, insert 10 at 0", "Text3", QString(50, '1'), 0, 0, "10", QString(51, '1'));
        row("1111222233, delete the 2s at 4 and 5", "Text1", "1111222233", 4, 6, "", "11112233");
        row("1111111111, delete the first 1", "Text1", "1111111111", 0, 1, "", "111111111");
        row("11111, delete the last 1", "Text1", "11111", 4, 5, "", "1111");
        row("1122334455 full, replace the first 1 by 11", "Text1", "1122334455", 0, 1, "11",
            "1122334455");
        row("9911223344 full, replace the first 1 by 21", "Text1", "9911223344", 2, 3, "21",
            "9921223344");
        row("1111122222, replace 12 by 1", "Text1", "1111122222", 4, 6, "1", "111112222");
        row("11111, replace 111 by 1", "Text1", "11111", 1, 4, "1", "111");
        row("111111111, replace the 1s by 2222222222", "Text1", "111111111", 0, 9, "2222222222",
            "2222222222");
        // clang-format on
    }
    // An assistive tool's insertion, deletion or replacement through the editable text
    // interface reaches the form as the edit the tool made: cut where it was made, the
    // characters already there kept, as a plain QLineEdit with the field's limit keeps
    // them for the same insertion at the same place. The tool reads its result back at
    // once, and the form holds the same once the edit has been applied.
    void aToolsEditIsTheEditItMade()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        QLineEdit plain;
        plain.setMaxLength(UserLimit(field));
        plain.setText(text);
        plain.setSelection(start, end - start);
        plain.insert(inserted);
        QCOMPARE(plain.text(), expected);

        QLineEdit *edit = Field(field);
        FocusOn(edit);
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
        BoxAnswerer answerer;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible && accessible->editableTextInterface());
        QAccessibleEditableTextInterface &tool = *accessible->editableTextInterface();
        if (inserted.isEmpty())
            tool.deleteText(start, end);
        else if (start == end)
            tool.insertText(start, inserted);
        else
            tool.replaceText(start, end, inserted);
        QCOMPARE(accessible->text(QAccessible::Value), expected);
        QCoreApplication::processEvents();
        QCOMPARE(answerer.prompts, QStringList{});
        QCOMPARE(edit->text(), expected);
        VerifyInStep();
    }

    void aFieldReadsAsAPlainLineEdit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart"); // -1: none, the caret at the end
        QTest::addColumn<int>("selectionLength");
        QTest::newRow("empty") << "Text1"
                               << "" << -1 << 0;
        QTest::newRow("255, caret at the end") << "Text1"
                                               << "255" << -1 << 0;
        QTest::newRow("FF, all selected") << "Text2"
                                          << "FF" << 0 << 2;
        QTest::newRow("incalculable !, a word selected") << "Text2"
                                                         << "incalculable !" << 2 << 4;
        QTest::newRow("eight ones, selected backwards") << "Text3"
                                                        << "11111111" << 8 << -8;
    }
    // A field's accessible interface answers as Qt's own for a plain line edit with the
    // same text, font, size and selection, except for the attribute runs: Qt's end
    // where they start, and Orca reads the plain field a character short.
    void aFieldReadsAsAPlainLineEdit()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QLineEdit *edit = Field(field);
        QLineEdit plain;
        plain.setFont(edit->font());
        plain.resize(edit->size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        for (QLineEdit *each : {edit, &plain}) {
            const QSignalBlocker blocker(each); // as the program writes it
            each->setText(text);
            if (selectionStart >= 0)
                each->setSelection(selectionStart, selectionLength);
        }
        QAccessibleInterface *ours = QAccessible::queryAccessibleInterface(edit);
        QAccessibleInterface *qts = QAccessible::queryAccessibleInterface(&plain);
        if (!ours || !qts || !ours->textInterface() || !qts->textInterface() ||
            !ours->editableTextInterface() || !qts->editableTextInterface())
            QFAIL("a line edit without its text interfaces");

        QCOMPARE(ours->role(), qts->role());
        const QAccessible::State a = ours->state();
        const QAccessible::State b = qts->state();
        QCOMPARE(a.editable, b.editable);
        QCOMPARE(a.readOnly, b.readOnly);
        QCOMPARE(a.selectableText, b.selectableText);
        QCOMPARE(a.passwordEdit, b.passwordEdit);
        QCOMPARE(a.focusable, b.focusable);
        QCOMPARE(ours->text(QAccessible::Value), qts->text(QAccessible::Value));

        QAccessibleTextInterface &x = *ours->textInterface();
        QAccessibleTextInterface &y = *qts->textInterface();
        const int length = y.characterCount();
        QCOMPARE(x.characterCount(), length);
        QCOMPARE(x.text(0, length), y.text(0, length));
        QCOMPARE(x.cursorPosition(), y.cursorPosition());
        QCOMPARE(x.selectionCount(), y.selectionCount());
        int xs = 0;
        int xe = 0;
        int ys = 0;
        int ye = 0;
        x.selection(0, &xs, &xe);
        y.selection(0, &ys, &ye);
        QCOMPARE(std::pair(xs, xe), std::pair(ys, ye));
        for (const auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (int offset = -2; offset <= length + 1; ++offset) {
                const QByteArray where =
                    QByteArray::number(boundary) + " at " + QByteArray::number(offset);
                // Qt's own never returns from a word or sentence at the end of the text
                // (-1 stands for it); the field's is the one at the last character.
                const int resolved = offset == -2 ? y.cursorPosition() : offset;
                const bool endless = (boundary == QAccessible::WordBoundary ||
                                      boundary == QAccessible::SentenceBoundary) &&
                                     length > 0 && (resolved == -1 || resolved == length);
                xs = xe = ys = ye = 0;
                QCOMPARE(x.textAtOffset(offset, boundary, &xs, &xe),
                         y.textAtOffset(endless ? length - 1 : offset, boundary, &ys, &ye));
                QVERIFY2(std::pair(xs, xe) == std::pair(ys, ye), where);
                xs = xe = ys = ye = 0;
                QCOMPARE(x.textBeforeOffset(offset, boundary, &xs, &xe),
                         y.textBeforeOffset(offset, boundary, &ys, &ye));
                QVERIFY2(std::pair(xs, xe) == std::pair(ys, ye), where);
                xs = xe = ys = ye = 0;
                QCOMPARE(x.textAfterOffset(offset, boundary, &xs, &xe),
                         y.textAfterOffset(offset, boundary, &ys, &ye));
                QVERIFY2(std::pair(xs, xe) == std::pair(ys, ye), where);
            }
        }
        for (int offset = -1; offset <= length; ++offset) {
            QCOMPARE(FromWidget(*edit, x.characterRect(offset)),
                     FromWidget(plain, y.characterRect(offset)));
        }
        for (int px = 0; px < edit->width(); px += 3) {
            const QPoint at(px, edit->height() / 2);
            QCOMPARE(x.offsetAtPoint(edit->mapToGlobal(at)),
                     y.offsetAtPoint(plain.mapToGlobal(at)));
        }

        // The attributes: one run over the whole text, where Qt's are empty.
        for (int offset = 0; offset < length; ++offset) {
            QCOMPARE(x.attributes(offset, &xs, &xe), QString());
            QCOMPARE(std::pair(xs, xe), std::pair(0, length));
            QCOMPARE(y.attributes(offset, &ys, &ye), QString());
            QCOMPARE(std::pair(ys, ye), std::pair(offset, offset));
        }
        QCOMPARE(OrcaReads(x), text);
        QCOMPARE(OrcaReads(y), text.chopped(std::min<qsizetype>(1, text.size())));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
