#pragma once
// Everything one call sends besides its method, path template and configuration.
// Every Api operation fills a fresh record and hands it to one verb of ApiClient.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "sdk/client/FileParameter.h"
#include "sdk/client/Http.h"
#include "sdk/client/Json.h"
#include "sdk/client/Multimap.h"
#include "sdk/client/StringMap.h"

namespace Tavro::Runtime {

// The request body: nothing, a FileParameter (sent as its raw stream), or any
// value the JSON codec can write (a model pointer, a map, a text, Json ...).
class RequestData {
public:
    RequestData() = default;
    RequestData(std::nullptr_t) {}  // NOLINT
    RequestData(FileParameterPtr file) : _file(std::move(file)) { _value = _file; }  // NOLINT
    template <typename T>
        requires(!std::is_same_v<std::decay_t<T>, RequestData> && !std::is_same_v<std::decay_t<T>, FileParameterPtr> &&
                 !std::is_same_v<std::decay_t<T>, std::nullptr_t> && JsonType<std::decay_t<T>>)
    RequestData(T&& value) {  // NOLINT: a body is written `options.Data = model;`
        using V = std::decay_t<T>;
        if (JsonTraits<V>::IsNull(value)) return;  // an empty pointer or optional is no body
        auto held = std::make_shared<V>(std::forward<T>(value));
        _value = *held;
        _write = [held](const JsonSerializerSettings& s) { return JsonTraits<V>::Write(*held, s); };
    }
    // Text goes through the codec like any object: it is sent as a JSON string.
    RequestData(const char* text) : RequestData(std::string(text)) {}  // NOLINT

    bool HasValue() const { return _file != nullptr || _write != nullptr; }
    const FileParameterPtr& File() const { return _file; }
    // The body object as stored (the same pointer for a model or a file).
    const std::any& Value() const { return _value; }
    Json ToJson(const JsonSerializerSettings& settings) const { return _write ? _write(settings) : Json(nullptr); }

private:
    FileParameterPtr _file;
    std::any _value;
    std::function<Json(const JsonSerializerSettings&)> _write;
};

// Path and form parameters: unique keys in the order added; Add refuses a duplicate.
using ParameterMap = StringMap;

class RequestOptions {
public:
    ParameterMap PathParameters;
    Multimap<std::string, std::string> QueryParameters;
    Multimap<std::string, std::string> HeaderParameters;
    ParameterMap FormParameters;
    Multimap<std::string, FileParameterPtr> FileParameters;
    CookieList Cookies;
    RequestData Data;
};

}  // namespace Tavro::Runtime
