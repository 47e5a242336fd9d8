// The cost of one conversion on the form model, from the Enter key to the last field
// write with its nested checks, beside the standard library's formatting of the same
// value as the floor. The argument is the length of the entered text.
#include "form/form.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

class Quiet final : public FormView, public Attention, public TimerHost {
public:
    void ShowText(FieldId, const Text &, int) override {}
    void ShowBanner(const Text &) override {}
    void ShowAttention(const Text &) override {}
    void Arm(TimerId, std::optional<std::chrono::milliseconds>) override {}
    double Seconds() override { return 0; }
};

// The largest value of the given number of digits in the base, as typed.
std::string Largest(int base, std::int64_t digits)
{
    const char digit = base == 10 ? '9' : base == 16 ? 'F' : '1';
    return std::string(static_cast<std::size_t>(digits), digit);
}

void Convert(benchmark::State &state, FieldId field, int base)
{
    Quiet host;
    Form1 form(host, host, host);
    const Text typed = FromAscii(Largest(base, state.range(0)));
    const FieldId other = field == FieldId::Text1 ? FieldId::Text2 : FieldId::Text1;
    form.Focus(field);
    for (auto _ : state) {
        form.Edit(field, FieldEdit{0, 0, typed}); // pasted into the empty field
        form.KeyPress(13);
        benchmark::DoNotOptimize(form.FieldOf(other).text.data());
        // Empty the written fields so that every round writes them afresh.
        for (const FieldId written : {FieldId::Text1, FieldId::Text2, FieldId::Text3})
            form.Edit(written, FieldEdit{0, TextLength(form.FieldOf(written).text), {}});
    }
}

// The floor: parse the text and format the value in the two other bases.
void Format(benchmark::State &state, int base)
{
    const std::string typed = Largest(base, state.range(0));
    std::array<char, 72> buffer{};
    for (auto _ : state) {
        std::uint64_t value = 0;
        std::from_chars(typed.data(), typed.data() + typed.size(), value, base);
        for (const int to : {2, 10, 16}) {
            if (to != base) {
                auto result =
                    std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, to);
                benchmark::DoNotOptimize(result.ptr);
            }
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(Convert, DecimalEntry, FieldId::Text1, 10)->Arg(1)->Arg(4)->Arg(7)->Arg(10);
BENCHMARK_CAPTURE(Format, DecimalFloor, 10)->Arg(1)->Arg(4)->Arg(7)->Arg(10);
BENCHMARK_CAPTURE(Convert, HexadecimalEntry, FieldId::Text2, 16)->Arg(1)->Arg(6)->Arg(12);
BENCHMARK_CAPTURE(Format, HexadecimalFloor, 16)->Arg(1)->Arg(6)->Arg(12);
BENCHMARK_CAPTURE(Convert, BinaryEntry, FieldId::Text3, 2)->Arg(1)->Arg(16)->Arg(32)->Arg(48);
BENCHMARK_CAPTURE(Format, BinaryFloor, 2)->Arg(1)->Arg(16)->Arg(32)->Arg(48);
BENCHMARK_MAIN();
