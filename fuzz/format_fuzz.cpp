// Composite format texts and number format strings, as localized texts and
// remote values may carry them: output or FormatException, never more output
// than the bounds on alignment and precision allow.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/Format.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    // Each item gives at most its alignment (1000) or the widest argument text below
    // under a precision of 99; a custom pattern adds about its own length.
    const std::size_t bound = 1500 * (text.size() + 1);
    static const std::vector<base::FormatArg> args = {
        42, -7.25, 0.25f, "x{0}y", true, std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::min(),
        1e300};
    try {
        FUZZ_CHECK(base::FormatList(text, args).size() <= bound);
    } catch (const base::FormatException&) {
    }
    for (double value : {0.0, -1234.5678, 1e20, 3.0e-7}) {
        try {
            FUZZ_CHECK(base::FormatNumber(value, text).size() <= bound);
            FUZZ_CHECK(base::FormatNumber(value, text, true).size() <= bound);
        } catch (const base::FormatException&) {
        }
    }
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-255}, std::numeric_limits<std::int64_t>::min()}) {
        try {
            FUZZ_CHECK(base::FormatInteger(value, text).size() <= bound);
        } catch (const base::FormatException&) {
        }
    }
    const std::size_t length = base::Utf8Length(text);
    FUZZ_CHECK(length <= text.size());
    const std::string left = base::Utf8Left(text, length / 2);
    FUZZ_CHECK(text.substr(0, left.size()) == left);
    return 0;
}
