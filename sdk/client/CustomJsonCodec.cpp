/*
 * Turns request bodies into JSON text and gives the decoding templates their access to a response:
 * its raw bytes, its text, the file name its headers offer, and a stream over its body. A stream
 * response first looks for a file name. Without one the bytes stay in memory; with one they are
 * written to the configured temporary folder and reopened from there. The configuration is
 * consulted only for that folder, while the serializer settings shape the JSON.
 */
#include "sdk/client/CustomJsonCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string_view>

#include "base/Format.h"
#include "sdk/client/Charset.h"
#include "sdk/client/ClientUtils.h"

namespace Tavro::Runtime {

namespace {
// Body returns a reference, so a response without content needs an empty string that outlives the
// call.
const std::string kEmpty;

std::string JoinValues(const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
    return out;
}
}  // namespace

CustomJsonCodec::CustomJsonCodec(ReadableConfigurationPtr configuration)
    : _configuration(std::move(configuration)), _serializerSettings(std::make_shared<JsonSerializerSettings>()) {}

CustomJsonCodec::CustomJsonCodec(std::shared_ptr<const JsonSerializerSettings> serializerSettings,
                                 ReadableConfigurationPtr configuration)
    : _configuration(std::move(configuration)), _serializerSettings(std::move(serializerSettings)) {
    // The settings are dereferenced without a check elsewhere, so a null argument is replaced by
    // defaults here.
    if (!_serializerSettings) _serializerSettings = std::make_shared<JsonSerializerSettings>();
}

std::string CustomJsonCodec::Serialize(const RequestData& body) const {
    // A file has no JSON form in this codec, so it gives the same "null" as a missing body.
    if (!body.HasValue() || body.File()) return "null";
    return DumpJson(body.ToJson(*_serializerSettings), false);
}

void CustomJsonCodec::ContentType(const std::string&) const {
    throw base::InvalidOperationException("Not allowed to set content type.");
}

const std::string& CustomJsonCodec::Body(const HttpResponseMessage& response) {
    return response.Content ? response.Content->Body : kEmpty;
}

std::string CustomJsonCodec::TextOf(const HttpResponseMessage& response) {
    return response.Content ? response.Content->ReadAsString() : std::string();
}

// The view may point into the response body or into `converted`, so the caller must keep both
// alive while reading it.
std::string_view CustomJsonCodec::TextView(const HttpResponseMessage& response, std::string& converted) {
    if (!response.Content) return {};
    return BodyTextView(response.Content->Body, response.Content->HeaderView("Content-Type"), converted);
}

// Accepts just the four blanks JSON allows between tokens; empty text counts as blank too.
bool CustomJsonCodec::IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

namespace {

// What `Content-Disposition=.*filename=['"]?([^'"\s]+)['"]?$` (case-insensitive, searched, "." not
// crossing CR or LF) captures in one "Name=value,value" line, found in one pass: a regex engine
// recurses per character and a hostile header runs it out of stack.
std::optional<std::string> FileNameInLine(std::string_view line) {
    auto isQuote = [](char c) { return c == '\'' || c == '"'; };
    auto isBad = [&](char c) { return isQuote(c) || std::isspace(static_cast<unsigned char>(c)); };
    auto findNoCase = [](std::string_view text, std::string_view word, std::size_t from) {
        for (std::size_t i = from; i + word.size() <= text.size(); ++i)
            if (base::EqualsIgnoreCase(text.substr(i, word.size()), word)) return i;
        return std::string_view::npos;
    };
    // The capture runs to the end of the text, so all of it lies after the last line break.
    auto lastBreak = line.find_last_of("\r\n");
    std::string_view segment = lastBreak == std::string_view::npos ? line : line.substr(lastBreak + 1);
    constexpr std::string_view kHeader = "content-disposition=", kName = "filename=";
    auto header = findNoCase(segment, kHeader, 0);
    if (header == std::string_view::npos) return std::nullopt;
    // The name ends at the text's end, or one closing quote before it; no quote or blank inside.
    std::size_t end = !segment.empty() && isQuote(segment.back()) ? segment.size() - 1 : segment.size();
    // One backward scan finds the last quote or blank before the end. A name fits only if it
    // starts after that position, which saves rescanning for each candidate.
    std::size_t lastBad = std::string_view::npos;
    for (std::size_t i = end; i-- > 0;)
        if (isBad(segment[i])) {
            lastBad = i;
            break;
        }
    // The greedy ".*" takes the last "filename=" after which a name fits.
    std::optional<std::string> found;
    // In `filename="c.txt"` the end lies before the closing quote and the last bad character is
    // the opening one, so c.txt is captured. In `filename=a b; filename="c.txt"` the first start
    // lies before a blank and is passed over. An empty `filename=""` leaves start equal to end and
    // finds nothing.
    for (auto at = findNoCase(segment, kName, header + kHeader.size()); at != std::string_view::npos;
         at = findNoCase(segment, kName, at + 1)) {
        std::size_t start = at + kName.size();
        if (start < segment.size() && isQuote(segment[start])) ++start;
        if (start < end && (lastBad == std::string_view::npos || start > lastBad))
            found = std::string(segment.substr(start, end - start));
    }
    return found;
}

}  // namespace

std::optional<std::string> CustomJsonCodec::FileNameOf(const HttpResponseMessage& response) {
    // The first header that yields a name decides, and the response's own headers are searched
    // before those of the content.
    auto inLines = [](const HeaderList& headers) -> std::optional<std::string> {
        for (auto& [name, values] : headers)
            if (auto found = FileNameInLine(name + "=" + JoinValues(values))) return ClientUtilsCore::SanitizeFilename(*found);
        return std::nullopt;
    };
    if (auto found = inLines(response.Headers)) return found;
    if (response.Content) return inLines(response.Content->Headers);
    return std::nullopt;
}

Stream CustomJsonCodec::SpoolStream(const HttpResponseMessage& response) const {
    const std::string& bytes = Body(response);
    auto name = FileNameOf(response);
    // With no name offered there is nothing to store on disk, so the stream works on its own copy
    // of the bytes.
    if (!name) return std::make_shared<std::stringstream>(bytes, std::ios::in | std::ios::out | std::ios::binary);
    // The server chooses the name: only a plain file name inside the folder is accepted.
    if (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
        name->find('\\') != std::string::npos || name->find('\0') != std::string::npos)
        throw base::ArgumentException("The file name given by the server is not a plain file name.", "filename");
    std::string folder = _configuration ? _configuration->TempFolderPath() : std::string();
    // This fallback must come before the slash check, because back() on an empty string is
    // undefined.
    if (folder.empty()) folder = PlatformTempPath();
    if (folder.back() != '/') folder += '/';
    std::string path = folder + *name;
    // O_NOFOLLOW makes the open fail if the name is already a symbolic link, so the write cannot
    // land elsewhere. O_TRUNC drops the content of an older file with that name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw base::IOException("Could not create the file '" + *name + "' in the temporary folder.");
    ::fchmod(fd, 0600);  // also when an older file of that name is replaced
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so the loop continues from the count reached so
    // far. A failure closes the descriptor before throwing, though the partly written file
    // remains.
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            throw base::IOException("Could not write the file '" + *name + "'.");
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The file is opened again by path for reading and writing, so the caller's stream starts at
    // the first byte.
    auto stream = std::make_shared<FileStream>(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!*stream) throw base::IOException("Could not open the file '" + *name + "'.");
    return stream;
}

}  // namespace Tavro::Runtime
