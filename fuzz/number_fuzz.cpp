// Invariant number parsing, as settings, preferences and content read numbers:
// the whole text or nothing, and what is read writes back as the same value
// (zero's sign aside: negative zero is written "0").
#include <cmath>
#include <cstdint>
#include <string>

#include "base/Format.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    int i = 0;
    std::int64_t l = 0;
    if (base::TryParseInt(text, i)) {
        FUZZ_CHECK(base::TryParseInt64(text, l) && l == i);
    }
    if (base::TryParseInt64(text, l)) {
        std::int64_t back = 0;
        FUZZ_CHECK(base::TryParseInt64(base::ToInvariant(l), back) && back == l);
    }
    double d = 0;
    if (base::TryParseDouble(text, d) && !std::isnan(d)) {
        double back = 0;
        FUZZ_CHECK(base::TryParseDouble(base::ToInvariant(d), back) && back == d);
    }
    float f = 0;
    if (base::TryParseFloat(text, f) && !std::isnan(f)) {
        float back = 0;
        FUZZ_CHECK(base::TryParseFloat(base::ToInvariant(f), back) && back == f);
    }
    return 0;
}
