#include "sdk/client/CustomJsonCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "sdk/client/Charset.h"
#include "sdk/client/ClientUtils.h"

namespace Tavro::Runtime {

namespace {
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
    if (!_serializerSettings) _serializerSettings = std::make_shared<JsonSerializerSettings>();
}

std::string CustomJsonCodec::Serialize(const RequestData& body) const {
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

std::string_view CustomJsonCodec::TextView(const HttpResponseMessage& response, std::string& converted) {
    if (!response.Content) return {};
    return BodyTextView(response.Content->Body, response.Content->Header("Content-Type"), converted);
}

bool CustomJsonCodec::IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

std::optional<std::string> CustomJsonCodec::FileNameOf(const HttpResponseMessage& response) {
    static const std::regex pattern(R"re(Content-Disposition=.*filename=['"]?([^'"\s]+)['"]?$)re",
                                    std::regex::ECMAScript | std::regex::icase);
    std::vector<std::string> lines;
    for (auto& [name, values] : response.Headers) lines.push_back(name + "=" + JoinValues(values));
    if (response.Content)
        for (auto& [name, values] : response.Content->Headers) lines.push_back(name + "=" + JoinValues(values));
    for (auto& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) return ClientUtilsCore::SanitizeFilename(m[1].str());
    }
    return std::nullopt;
}

Stream CustomJsonCodec::SpoolStream(const HttpResponseMessage& response) const {
    const std::string& bytes = Body(response);
    auto name = FileNameOf(response);
    if (!name) return std::make_shared<std::stringstream>(bytes, std::ios::in | std::ios::out | std::ios::binary);
    // The server chooses the name: only a plain file name inside the folder is accepted.
    if (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
        name->find('\\') != std::string::npos || name->find('\0') != std::string::npos)
        throw base::ArgumentException("The file name given by the server is not a plain file name.", "filename");
    std::string folder = _configuration ? _configuration->TempFolderPath() : std::string();
    if (folder.empty()) folder = PlatformTempPath();
    if (folder.back() != '/') folder += '/';
    std::string path = folder + *name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw base::IOException("Could not create the file '" + *name + "' in the temporary folder.");
    ::fchmod(fd, 0600);  // also when an older file of that name is replaced
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            throw base::IOException("Could not write the file '" + *name + "'.");
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    auto stream = std::make_shared<FileStream>(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!*stream) throw base::IOException("Could not open the file '" + *name + "'.");
    return stream;
}

}  // namespace Tavro::Runtime
