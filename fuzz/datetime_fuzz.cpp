// Date-time text as responses and notification messages carry it: anything
// accepted lies in years 1 to 9999 in UTC, reads back as itself, and nothing
// done with it afterwards throws. Custom format texts give bounded output.
#include <cstdlib>
#include <string>

#include "base/DateTime.h"
#include "base/Errors.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed zone east of UTC without daylight saving, so local readings move
    // away from UTC the same way on every machine.
    setenv("TZ", "QRT-05:45", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    if (auto dt = base::DateTime::TryParseIso8601(text)) {
        FUZZ_CHECK(dt->Year() >= 1 && dt->Year() <= 9999);
        const auto utc = dt->ToUniversalTime();
        (void)utc.ToUnixSeconds();
        (void)dt->Date().ToString("s");
        const std::string shown = dt->ToString("o");
        const auto again = base::DateTime::TryParseIso8601(shown);
        FUZZ_CHECK(again && again->Ticks() == dt->Ticks() && again->Kind() == dt->Kind());
    }
    if (auto dto = base::DateTimeOffset::TryParseIso8601(text)) {
        const auto utc = dto->UtcDateTime();
        FUZZ_CHECK(*dto == *dto);
        const std::string shown = dto->ToString("o");
        const auto again = base::DateTimeOffset::TryParseIso8601(shown);
        FUZZ_CHECK(again && again->UtcDateTime() == utc && again->OffsetMinutes() == dto->OffsetMinutes());
    }
    // The text as a custom format of a fixed value.
    try {
        const std::string out = base::DateTime(2024, 2, 29, 23, 59, 58, base::DateTimeKind::Local).ToString(text);
        FUZZ_CHECK(out.size() <= 8 * text.size() + 64);
    } catch (const base::FormatException&) {
    }
    return 0;
}
