// The desktop remote-configuration file as a broken install or a careless hand
// may leave it: any text gives the key and value list or a FormatException, in
// bounded time and stack, and every value read gives its typed views without
// failing.
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "platform/remoteconfig/DesktopRemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    try {
        const auto values = platform::remoteconfig::DesktopRemoteConfigService::ParseDocument(text);
        for (const auto& [key, value] : values) {
            (void)value.LongValue();
            (void)value.DoubleValue();
            (void)value.BooleanValue();
        }
    } catch (const base::FormatException&) {
        // Refused as malformed, as the game's start refuses it and plays on.
    }
    return 0;
}
