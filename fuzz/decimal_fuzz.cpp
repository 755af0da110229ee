// Decimal text as a response body or a content table may carry it: any text
// reads in bounded time as a decimal, is refused, or is told apart as too large;
// what reads back keeps its digits, and arithmetic rounds or refuses, never wraps.
#include "base/Decimal.h"
#include "base/Errors.h"
#include "fuzz/FuzzCheck.h"

namespace {
void CheckArithmetic(const base::Decimal& a, const base::Decimal& b) {
    for (int op = 0; op < 3; ++op) {
        try {
            base::Decimal r = op == 0 ? a + b : (op == 1 ? a - b : a * b);
            FUZZ_CHECK(r.Scale() >= 0 && r.Scale() <= 28);
            FUZZ_CHECK(base::Decimal::TryParse(r.ToString()).has_value());
        } catch (const base::OverflowException&) {
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    const auto d = base::Decimal::TryParse(text);
    try {
        const auto parsed = base::Decimal::Parse(text);
        FUZZ_CHECK(d && parsed == *d);
    } catch (const base::FormatException&) {
        FUZZ_CHECK(!d);
    } catch (const base::OverflowException&) {
        FUZZ_CHECK(!d);
    }
    if (!d) return 0;
    FUZZ_CHECK(d->Scale() >= 0 && d->Scale() <= 28);
    const std::string shown = d->ToString();
    const auto again = base::Decimal::TryParse(shown);
    FUZZ_CHECK(again && again->ToString() == shown && *again == *d);
    FUZZ_CHECK(!(*d < *d) && *d == *d);
    CheckArithmetic(*d, *d);
    CheckArithmetic(*d, base::Decimal::Parse("0.0000000000000000000000000001"));
    FUZZ_CHECK((*d - *d) == base::Decimal(0));
    try {
        (void)base::Decimal::FromDouble(d->ToDouble());
    } catch (const base::OverflowException&) {
    }
    return 0;
}
