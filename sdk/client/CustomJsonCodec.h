#pragma once
// The codec of one request: writes request bodies as JSON and decodes a
// success body by the operation's response type - raw bytes, a FileParameter,
// a byte stream (spooled to a file when the server names one), the text as is,
// or JSON read into the type. Every JSON failure becomes ApiException(500).
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Task.h"
#include "sdk/client/ApiException.h"
#include "sdk/client/Configuration.h"
#include "sdk/client/FileParameter.h"
#include "sdk/client/Http.h"
#include "sdk/client/Json.h"
#include "sdk/client/RequestOptions.h"

namespace Tavro::Runtime {

using ByteArray = std::vector<std::uint8_t>;
// The byte-stream response type.
using Stream = std::shared_ptr<std::iostream>;

class CustomJsonCodec {
public:
    explicit CustomJsonCodec(ReadableConfigurationPtr configuration);
    // `serializerSettings` is shared, not copied.
    CustomJsonCodec(std::shared_ptr<const JsonSerializerSettings> serializerSettings, ReadableConfigurationPtr configuration);

    // JSON text of a body ("null" when there is none).
    std::string Serialize(const RequestData& body) const;
    template <typename T>
    std::string Serialize(const T& value) const {
        return DumpJson(JsonTraits<T>::Write(value, *_serializerSettings), false);
    }

    // The body of a success response as T. The body is already held in full, so
    // the task is complete when it is returned; failures end the task.
    template <typename T>
    base::Task<T> Deserialize(const std::shared_ptr<HttpResponseMessage>& response) const {
        try {
            return base::Task<T>::FromResult(DeserializeNow<T>(*response));
        } catch (...) {
            return base::Task<T>::FromException(std::current_exception());
        }
    }

    template <typename T>
    T DeserializeNow(const HttpResponseMessage& response) const {
        if constexpr (std::is_same_v<T, ByteArray>) {
            const auto& body = Body(response);
            return ByteArray(body.begin(), body.end());
        } else if constexpr (std::is_same_v<T, FileParameterPtr>) {
            auto name = FileNameOf(response);
            auto stream = std::make_shared<std::stringstream>(Body(response), std::ios::in | std::ios::binary);
            return name ? std::make_shared<FileParameter>(*name, stream) : std::make_shared<FileParameter>(stream);
        } else if constexpr (std::is_same_v<T, Stream>) {
            return SpoolStream(response);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return TextOf(response);
        } else {
            try {
                // Read in place: the body is only copied when its charset must be converted.
                std::string converted;
                std::string_view text = TextView(response, converted);
                if (IsBlank(text)) {
                    if constexpr (requires { T{} == nullptr; } || requires(T t) { t.has_value(); } || std::is_same_v<T, Json>) {
                        return T{};
                    } else {
                        throw JsonException("No JSON content to read into a value that cannot be absent.");
                    }
                }
                return DeserializeJson<T>(text, *_serializerSettings);
            } catch (const std::exception& e) {
                throw ApiException(500, e.what());
            }
        }
    }

    std::string ContentType() const { return "application/json"; }
    [[noreturn]] void ContentType(const std::string&) const;

    std::optional<std::string> RootElement;
    std::optional<std::string> Namespace;
    std::optional<std::string> DateFormat;

    const std::shared_ptr<const JsonSerializerSettings>& SerializerSettings() const { return _serializerSettings; }
    // The file name a "Content-Disposition" header gives, cleaned; none when no header line matches.
    static std::optional<std::string> FileNameOf(const HttpResponseMessage& response);

private:
    static const std::string& Body(const HttpResponseMessage& response);
    static std::string TextOf(const HttpResponseMessage& response);
    static std::string_view TextView(const HttpResponseMessage& response, std::string& converted);
    static bool IsBlank(std::string_view text);
    Stream SpoolStream(const HttpResponseMessage& response) const;

    ReadableConfigurationPtr _configuration;
    std::shared_ptr<const JsonSerializerSettings> _serializerSettings;
};

}  // namespace Tavro::Runtime
