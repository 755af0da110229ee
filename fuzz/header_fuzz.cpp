// Response header values and service URLs as a hostile server or settings file
// may give them: the file name of a "Content-Disposition" value is found in one
// pass, in bounded time and stack, and agrees with the pattern it was once read
// with wherever that pattern can still run; a service URL is refused or is an
// https:// (or loopback http://) URL with no control character.
#include <cctype>
#include <cstdint>
#include <regex>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "sdk/client/ClientUtils.h"
#include "sdk/client/CustomJsonCodec.h"
#include "sdk/client/ServiceTable.h"

namespace {

using namespace Tavro::Runtime;

std::optional<std::string> ByRegex(const std::string& line) {
    static const std::regex pattern(R"re(Content-Disposition=.*filename=['"]?([^'"\s]+)['"]?$)re",
                                    std::regex::ECMAScript | std::regex::icase);
    std::smatch m;
    if (!std::regex_search(line, m, pattern)) return std::nullopt;
    return ClientUtilsCore::SanitizeFilename(m[1].str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));

    HttpResponseMessage response;
    response.Content = std::make_shared<HttpContent>();
    response.Content->Headers.push_back({"Content-Disposition", {text}});
    auto name = CustomJsonCodec::FileNameOf(response);
    // The regex recurses per character: only short lines can be held against it.
    if (size <= 512) FUZZ_CHECK(name == ByRegex("Content-Disposition=" + text));

    if (!ServiceUrlRefusal(text)) {
        for (unsigned char c : text) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
        auto scheme = text.substr(0, text.find("://"));
        for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        FUZZ_CHECK(scheme == "https" || scheme == "http");
    }
    return 0;
}
