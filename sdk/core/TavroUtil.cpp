#include "sdk/core/TavroUtil.h"

#include "sdk/core/CoreContext.h"
#include "sdk/core/Host.h"

namespace Tavro::Utilities {

namespace {
// Length in UTF-16 units of the UTF-8 sequence starting with `lead`.
int Utf16Units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }
int Utf8Bytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string ShortenAndClean(const std::string& productName) {
    std::string cleaned;
    for (char c : productName) {
        if (c != ' ') cleaned += c;
    }
    // The limit counts UTF-16 units, as the product name is measured on the
    // device; a character is never split.
    int units = 0;
    std::size_t i = 0;
    while (i < cleaned.size()) {
        auto lead = static_cast<unsigned char>(cleaned[i]);
        units += Utf16Units(lead);
        i += static_cast<std::size_t>(Utf8Bytes(lead));
    }
    if (units <= 5) return cleaned;
    std::string out;
    units = 0;
    i = 0;
    while (i < cleaned.size()) {
        auto lead = static_cast<unsigned char>(cleaned[i]);
        if (units + Utf16Units(lead) > 5) break;
        units += Utf16Units(lead);
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Utf8Bytes(lead)), cleaned.size() - i);
        out.append(cleaned, i, n);
        i += n;
    }
    return out;
}

}  // namespace

using Tavro::Api::Core::CoreContext;

bool TavroUtil::IsEditor() { return CoreContext::Current().platform.isEditor; }
bool TavroUtil::IsAndroid() { return CoreContext::Current().platform.isAndroid; }
bool TavroUtil::IsIOS() { return CoreContext::Current().platform.isIOS; }

std::string TavroUtil::GetShortenedAndCleanedGameName() {
    return ShortenAndClean(Tavro::Api::Core::Host::Current().ProductName());
}

}  // namespace Tavro::Utilities
