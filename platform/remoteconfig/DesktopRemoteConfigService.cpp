#include "platform/remoteconfig/DesktopRemoteConfigService.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "base/Errors.h"
#include "base/Json.h"

namespace platform::remoteconfig {

namespace {

using Json = nlohmann::ordered_json;

// Collects the values while the file is parsed. A member's compact JSON text is
// written from the parser's events as they come (numbers keep the text they
// were written with), so no value is built as a tree and serialised back, and
// the shared depth limit refuses a hostile file before it gets deep.
class DocumentReader {
public:
    ConfigValues values;

    bool null() { return Scalar("null", ""); }
    bool boolean(bool v) { return Scalar(v ? "true" : "false"); }
    bool number_integer(Json::number_integer_t v) { return Scalar(std::to_string(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(std::to_string(v)); }
    bool number_float(Json::number_float_t, const std::string& raw) { return Scalar(raw); }
    bool string(std::string& v) {
        if (_depth.Current() == 1) return Put(std::move(v));
        return Scalar(Quoted(v));
    }
    bool binary(Json::binary_t&) { return true; }  // JSON text has none
    bool key(std::string& k) {
        if (_depth.Current() == 1) {
            _key = std::move(k);
            return true;
        }
        if (!_first) _text += ',';
        _text += Quoted(k);
        _text += ':';
        _afterKey = true;
        return true;
    }
    bool start_object(std::size_t) { return Open('{'); }
    bool end_object() { return Close('}'); }
    bool start_array(std::size_t) { return Open('['); }
    bool end_array() { return Close(']'); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        throw base::FormatException(e.what());
    }

private:
    static std::string Quoted(const std::string& s) { return Json(s).dump(); }
    [[noreturn]] static void NotAnObject() { throw base::FormatException("The remote configuration file is not a JSON object."); }

    // Before an element of the member being written: a comma unless it is the
    // first of its array or object, or the value of a key just written.
    void Separate() {
        if (_afterKey) _afterKey = false;
        else if (!_first) _text += ',';
    }
    bool Scalar(const std::string& text, const char* topLevelText = nullptr) {
        if (_depth.Current() == 0) NotAnObject();
        if (_depth.Current() == 1) return Put(topLevelText ? topLevelText : text);
        Separate();
        _text += text;
        _first = false;
        return true;
    }
    bool Open(char bracket) {
        if (_depth.Current() == 0) {
            if (bracket != '{') NotAnObject();
            _depth.Enter();
            return true;
        }
        if (_depth.Current() > 1) Separate();  // else it starts a member's value
        _depth.Enter();
        _text += bracket;
        _first = true;
        return true;
    }
    bool Close(char bracket) {
        _depth.Leave();
        if (_depth.Current() == 0) return true;
        _text += bracket;
        _first = false;
        if (_depth.Current() == 1) {
            Put(std::move(_text));
            _text.clear();
        }
        return true;
    }
    // A repeated key keeps its first place and takes the last value.
    bool Put(std::string text) {
        auto [it, added] = _index.try_emplace(_key, values.size());
        if (added) values.emplace_back(_key, ConfigValue(std::move(text)));
        else values[it->second].second = ConfigValue(std::move(text));
        return true;
    }

    base::JsonDepth _depth;
    std::string _key, _text;
    bool _first = true, _afterKey = false;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace

ConfigValues DesktopRemoteConfigService::ParseDocument(const std::string& text) {
    DocumentReader reader;
    base::ParseJsonWith<Json>(text, reader);
    return std::move(reader.values);
}

base::Task<DependencyStatus> DesktopRemoteConfigService::CheckAndFixDependenciesAsync() {
    return base::Task<DependencyStatus>::FromResult(DependencyStatus::Available);
}

base::Task<void> DesktopRemoteConfigService::FetchAsync(std::chrono::seconds) {
    try {
        ConfigValues values;
        std::error_code ec;
        if (std::filesystem::exists(_file, ec)) {
            std::ifstream in(_file, std::ios::binary);
            if (!in) throw base::IOException("Cannot open " + _file.string());
            std::stringstream buffer;
            buffer << in.rdbuf();
            try {
                values = ParseDocument(buffer.str());
            } catch (const base::FormatException& e) {
                throw base::FormatException(_file.string() + ": " + e.Message());
            }
        }
        _fetched = std::move(values);
        auto now = std::chrono::system_clock::now().time_since_epoch();
        _fetchedTime = ServiceTime{std::chrono::duration_cast<std::chrono::microseconds>(now).count(),
                                   DateTimeKind::Utc, 0};
        return base::CompletedTask();
    } catch (...) {
        return base::Task<void>::FromException(std::current_exception());
    }
}

base::Task<bool> DesktopRemoteConfigService::ActivateAsync() {
    _active = _fetched;
    _activeTime = _fetchedTime;
    return base::Task<bool>::FromResult(true);
}

}  // namespace platform::remoteconfig
