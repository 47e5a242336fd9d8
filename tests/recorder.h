#pragma once

#include "form/form.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// UTF-8 for messages and comparisons in tests.
std::string Utf8(const Text &text);
Text FromUtf8(const std::string &utf8);
std::string NameOf(FieldId field);

// The characters of a UTF-8 text as ICU's own character break iterator finds them,
// each in UTF-8: the oracle for counting and cutting.
std::vector<std::string> IcuCharacters(const std::string &utf8);

// Stands in for the window: records every write, limit, banner and prompt in the
// order they happen, and keeps a clock that only moves when a test moves it.
class Recorder final : public FormView, public Attention, public TimerHost {
public:
    void ShowText(FieldId field, const Text &text, int caret) override;
    // Logged as ShowText is; the field is also noted in programWrites.
    void ShowWrite(FieldId field, const Text &text) override;
    void ShowBanner(const Text &text) override;
    void ShowAttention(const Text &prompt) override;
    void Arm(TimerId timer, std::optional<std::chrono::milliseconds> after) override;
    double Seconds() override { return now; }

    // Runs inside ShowText, after the write is logged (a test reads the form's state there).
    std::function<void(FieldId field)> whileWriting;
    // Runs inside ShowAttention, as events handled while the message box is open.
    std::function<void(const Text &prompt)> whileShown;

    std::vector<std::string> log;
    std::vector<std::string> prompts;
    // The fields the program wrote (ShowWrite), in order, apart from the texts shown as
    // the form's answer to a user's edit, its check included.
    std::vector<FieldId> programWrites;
    std::map<TimerId, std::optional<std::chrono::milliseconds>> armed;
    std::map<TimerId, double> due; // clock reading at which an armed timer fires
    int lastCaret = -1;
    double now = 100.0;
};

// A form wired to a recorder, with the actions a user takes.
struct Bench {
    Recorder recorder;
    Form1 form{recorder, recorder, recorder};

    const Text &TextOf(FieldId field) const { return form.FieldOf(field).text; }
    std::string Utf8Of(FieldId field) const { return Utf8(TextOf(field)); }
    // Types each character at the end of the field, as the window and the terminal do:
    // its key press, then the edit that inserts it at the caret.
    void Type(FieldId field, const std::string &keys);
    // Selects the characters from `from` up to `to` and pastes the text over them, one
    // edit as the window makes it: typing at the caret when none is selected, deleting
    // them when the text is empty. Gives whether the field took it.
    bool Replace(FieldId field, int from, int to, const std::string &text);
    // The same over the field's whole text.
    void Set(FieldId field, const std::string &text);
    void Enter(FieldId field);
};
