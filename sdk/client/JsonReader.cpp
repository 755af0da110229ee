/*
 * Turns JSON text into a value behind a ReadSlot. For an untyped root Read first tries PlainJson,
 * which takes the whole text or gives up; otherwise the parser's events drive JsonReader through a
 * stack of frames. The frame on top says where the next value goes: an array's frame is asked when
 * the value comes, while for an object key stores the answer in _pending and the value event takes
 * it. Start and End push and pop frames and keep the depth count. The first error is stored by
 * Fail, and Read throws it once the text is parsed.
 */
#include "sdk/client/JsonReader.h"

#include "sdk/client/Json.h"

namespace Tavro::Runtime {

namespace detail {

namespace {
// The null is a placeholder that the element's own event overwrites. The pointer is good until the
// next push_back, which may move the elements; by then this element is complete, with any frame
// opened on it closed.
ReadSlot JsonElement(ReadFrame& frame) {
    auto& array = *static_cast<Json*>(frame.target);
    array.push_back(nullptr);
    return {&kReadOps<Json>, &array.back()};
}
// A key given twice keeps its place and its last value, as nlohmann's own documents do.
ReadSlot JsonMember(ReadFrame& frame, const std::string& key) {
    return {&kReadOps<Json>, &(*static_cast<Json*>(frame.target))[key]};
}
// TakeSlot tells arrays from objects by whether Element is set, so an object's frame must leave it
// null. With model false, Fail adds no path for these frames.
constexpr FrameOps kJsonArrayFrame{&JsonElement, nullptr, nullptr, false};
constexpr FrameOps kJsonObjectFrame{nullptr, &JsonMember, nullptr, false};

// The plain JSON most untyped bodies are: objects and arrays, strings of printable ASCII without
// escapes, integers of up to 18 digits, true, false and null, nested no deeper than the limit
// (and 32). Read straight into a value it gives what the events give, without the parser's
// machinery; anything else (an escape, a fraction, another byte, a fault) makes it give up,
// and the text is read again from its start the general way, which decides and reports.
class PlainJson {
public:
    // Value calls itself once per level, so the cap of 32 also bounds the stack it uses. With a
    // limit of 64, text nested 33 deep is given up here and still read by the events.
    PlainJson(std::string_view text, int maxDepth)
        : _at(text.data()), _end(text.data() + text.size()), _maxDepth(maxDepth < 32 ? maxDepth : 32) {}

    bool Read(Json& out) {
        SkipBlanks();
        if (!Value(out, 0)) return false;
        SkipBlanks();
        return _at == _end;
    }

private:
    void SkipBlanks() {
        while (_at != _end && (*_at == ' ' || *_at == '\t' || *_at == '\n' || *_at == '\r')) ++_at;
    }
    // Consumes c when it comes next; on a mismatch just the blanks are gone, so a caller may ask
    // for a comma and then for a bracket at the same place.
    bool Next(char c) {
        SkipBlanks();
        if (_at == _end || *_at != c) return false;
        ++_at;
        return true;
    }
    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }
    // At the opening quote.
    bool String(std::string& out) {
        const char* start = ++_at;
        for (; _at != _end; ++_at) {
            auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                out.assign(start, _at);
                ++_at;
                return true;
            }
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
        }
        return false;
    }
    bool Number(Json& out) {
        bool negative = *_at == '-';
        if (negative) ++_at;
        const char* digits = _at;
        while (_at != _end && *_at >= '0' && *_at <= '9') ++_at;
        auto count = static_cast<std::size_t>(_at - digits);
        // Eighteen digits reach at most 999999999999999999, below 2^63, so neither the sum nor its
        // negation can overflow. The count is 0 for a lone minus, and a leading zero passes just
        // when it is the whole number: 0 but not 01.
        if (count == 0 || count > 18 || (count > 1 && *digits == '0')) return false;
        if (_at != _end && (*_at == '.' || *_at == 'e' || *_at == 'E')) return false;
        std::uint64_t value = 0;
        for (const char* d = digits; d != _at; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
        // The parser's kinds: unsigned without a sign, signed with one.
        if (negative) out = -static_cast<std::int64_t>(value);
        else out = value;
        return true;
    }
    // depth counts the containers already open around this value. With a limit of 2, [[1]] enters
    // at 0 and 1 and reads the 1 at depth 2, which is allowed; a third bracket would make 3 and
    // give up.
    bool Value(Json& out, int depth) {
        if (_at == _end) return false;
        switch (*_at) {
            case '{': {
                if (depth + 1 > _maxDepth) return false;
                ++_at;
                // Assigning a fresh object drops what an earlier member of the same name left, so
                // {"a":{"b":1},"a":{"c":2}} ends with just c inside a.
                out = Json::object();
                if (Next('}')) return true;
                std::string key;
                do {
                    SkipBlanks();
                    if (_at == _end || *_at != '"' || !String(key) || !Next(':')) return false;
                    SkipBlanks();
                    // A key given twice keeps its place and its last value, as the events leave it.
                    if (!Value(out[key], depth + 1)) return false;
                } while (Next(','));
                return Next('}');
            }
            case '[': {
                if (depth + 1 > _maxDepth) return false;
                ++_at;
                out = Json::array();
                if (Next(']')) return true;
                do {
                    SkipBlanks();
                    out.push_back(nullptr);
                    if (!Value(out.back(), depth + 1)) return false;
                } while (Next(','));
                return Next(']');
            }
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                if (!Word("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Word("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Word("null")) return false;
                out = nullptr;
                return true;
            default:
                if (*_at == '-' || (*_at >= '0' && *_at <= '9')) return Number(out);
                return false;
        }
    }

    const char* _at;
    const char* _end;
    int _maxDepth;
};
}  // namespace

bool SkipsNull(const std::string& wireName, bool required, bool nullable, const JsonSerializerSettings& settings) {
    // A required member that cannot hold none (a number, an identifier, an enumeration) refuses null.
    if (required && !nullable) throw JsonException("Required property '" + wireName + "' expects a non-null value.");
    return settings.IgnoreNullValues;
}

Json ToJson(const JsonScalar& v) {
    switch (v.kind) {
        case JsonScalar::Kind::Boolean:
            return v.boolean;
        case JsonScalar::Kind::Integer:
            return v.integer;
        case JsonScalar::Kind::Unsigned:
            return v.unsignedValue;
        case JsonScalar::Kind::Float:
            return v.number;
        case JsonScalar::Kind::String:
            return std::string(v.text);
        case JsonScalar::Kind::Null:
            break;
    }
    return nullptr;
}

// For a string the result views the text inside j, so j must outlive it unchanged. An array or
// object would come out as Null, so callers have to sort those out first.
JsonScalar ScalarOf(const Json& j) {
    JsonScalar v;
    switch (j.type()) {
        case Json::value_t::boolean:
            v.kind = JsonScalar::Kind::Boolean;
            v.boolean = j.get<bool>();
            break;
        case Json::value_t::number_integer:
            v.kind = JsonScalar::Kind::Integer;
            v.integer = j.get<std::int64_t>();
            break;
        case Json::value_t::number_unsigned:
            v.kind = JsonScalar::Kind::Unsigned;
            v.unsignedValue = j.get<std::uint64_t>();
            break;
        case Json::value_t::number_float:
            v.kind = JsonScalar::Kind::Float;
            v.number = j.get<double>();
            break;
        case Json::value_t::string:
            v.kind = JsonScalar::Kind::String;
            v.text = j.get_ref<const std::string&>();
            break;
        default:
            break;  // null (and binary, which JSON text never holds)
    }
    return v;
}

// A MaxDepth of zero or less means the shared default. The settings are held by reference and must
// outlive the reader.
JsonReader::JsonReader(const JsonSerializerSettings& settings)
    : _settings(settings), _depth(settings.MaxDepth > 0 ? settings.MaxDepth : base::kJsonMaxDepth) {}

void JsonReader::Read(std::string_view text, ReadSlot root) {
    if (root.ops == &kReadOps<Json>) {
        // Filled apart from the target, so that giving up halfway leaves the target as it was for
        // the second reading.
        Json plain;
        if (PlainJson(text, _depth.Limit()).Read(plain)) {
            *static_cast<Json*>(root.target) = std::move(plain);
            return;
        }
    }
    _root = root;
    _open = 0;
    _pending = {};
    _skipping = 0;
    _error = nullptr;
    try {
        base::ParseJsonWith<Json>(text, *this);
    } catch (const base::JsonDepthException&) {
        throw JsonException("The reader's MaxDepth of " + std::to_string(_depth.Limit()) + " has been exceeded.");
    } catch (const base::FormatException& e) {
        throw JsonException(e.Message());
    }
    if (_error) std::rethrow_exception(_error);
}

ReadFrame& JsonReader::Push(const FrameOps& ops, void* target, const void* info) {
    // Frames are reused, so each field but key is set anew; a left-over owner would make End hand
    // _gathered to the wrong slot. Fail reads key just when keyAsWritten is set. Growing the
    // vector may move the frames, so a returned reference holds until the next Push.
    if (_open == _frames.size()) _frames.emplace_back();
    ReadFrame& frame = _frames[_open++];
    frame.ops = &ops;
    frame.target = target;
    frame.info = info;
    frame.seen = 0;
    frame.next = 0;
    frame.wireName = nullptr;
    frame.keyAsWritten = false;
    frame.owner = {};
    return frame;
}

// Call once for each value: an Element function may append to its array, and _pending is emptied
// as it is handed out.
ReadSlot JsonReader::TakeSlot() {
    if (_open == 0) return _root;
    ReadFrame& top = _frames[_open - 1];
    if (top.ops->Element) return top.ops->Element(top);
    return std::exchange(_pending, ReadSlot{});
}

void JsonReader::Fail(bool ownMember) {
    try {
        // A bare throw raises the error being handled again so that it can be sorted by type, so
        // Fail has to be called from inside a catch block.
        throw;
    } catch (const JsonException& e) {
        // Named from the innermost member outwards, as each model names the member it was reading.
        std::string message = e.Message();
        // For a bad kind inside child the innermost model comes first: the message gains " Path
        // 'kind'." and then " Path 'child'."
        for (std::size_t i = _open; i-- > 0;) {
            const ReadFrame& frame = _frames[i];
            if (!frame.ops->model || !frame.wireName) continue;
            if (ownMember && i + 1 == _open) continue;
            message += " Path '" + (frame.keyAsWritten ? frame.key : *frame.wireName) + "'.";
        }
        _error = std::make_exception_ptr(JsonException(std::move(message)));
    } catch (...) {
        _error = std::current_exception();
    }
}

bool JsonReader::Scalar(const JsonScalar& value) {
    if (_error || _skipping) return true;
    try {
        ReadSlot slot = TakeSlot();
        if (!slot.ops) return true;
        if (value.kind == JsonScalar::Kind::Null && slot.member) {
            bool skip = false;
            try {
                skip = SkipsNull(*slot.member, slot.required, slot.nullable, _settings);
            } catch (...) {
                Fail(true);
                return true;
            }
            if (skip) return true;
        }
        slot.ops->Scalar(slot.target, value, _settings);
    } catch (...) {
        Fail(false);
    }
    return true;
}

bool JsonReader::Start(bool object) {
    // Comes before the error and skip checks so that nesting is counted in every state and matches
    // the Leave in End. It is outside the try, so what it throws reaches Read and not Fail.
    _depth.Enter();
    if (_error) return true;
    if (_skipping) {
        // For an unknown member holding [[1],2] the count goes 1, 2, 1, 0, and at 0 the next key
        // is read again.
        ++_skipping;
        return true;
    }
    try {
        ReadSlot slot = TakeSlot();
        if (!slot.ops) {
            _skipping = 1;
            return true;
        }
        if (!slot.ops->Open(slot.target, object, *this)) {
            // Gathered whole, then judged by the type's reading of held values.
            _gathered = nullptr;
            // One _gathered is enough: the frame pushed here is a Json one, and containers nested
            // in it are taken by the same Open, which returns true, so this branch is not entered
            // again until End has handed the value over.
            JsonTraits<Json>::Open(_gathered, object, *this);
            _frames[_open - 1].owner = slot;
        }
    } catch (...) {
        Fail(false);
    }
    return true;
}

bool JsonReader::End() {
    _depth.Leave();
    if (_error) return true;
    if (_skipping) {
        --_skipping;
        return true;
    }
    try {
        // _open drops before Close and FromJson run, so an error from them is named after the
        // members still open around this container and not after one inside it.
        ReadFrame& frame = _frames[--_open];
        if (frame.ops->Close) frame.ops->Close(frame);
        if (frame.owner.ops) frame.owner.ops->FromJson(frame.owner.target, _gathered, _settings);
    } catch (...) {
        Fail(false);
    }
    return true;
}

bool JsonReader::null() { return Scalar({}); }

bool JsonReader::boolean(bool value) {
    JsonScalar v;
    v.kind = JsonScalar::Kind::Boolean;
    v.boolean = value;
    return Scalar(v);
}

bool JsonReader::number_integer(std::int64_t value) {
    JsonScalar v;
    v.kind = JsonScalar::Kind::Integer;
    v.integer = value;
    return Scalar(v);
}

bool JsonReader::number_unsigned(std::uint64_t value) {
    JsonScalar v;
    v.kind = JsonScalar::Kind::Unsigned;
    v.unsignedValue = value;
    return Scalar(v);
}

bool JsonReader::number_float(double value, const std::string& text) {
    JsonScalar v;
    v.kind = JsonScalar::Kind::Float;
    v.number = value;
    v.text = text;
    return Scalar(v);
}

bool JsonReader::string(std::string& value) {
    JsonScalar v;
    v.kind = JsonScalar::Kind::String;
    // The view lasts for this call, so a type's Scalar has to copy the text it wants to keep.
    v.text = value;
    return Scalar(v);
}

bool JsonReader::binary(Json::binary_t&) { return true; }  // JSON text has none

bool JsonReader::start_object(std::size_t) { return Start(true); }

bool JsonReader::key(std::string& value) {
    if (_error || _skipping) return true;
    try {
        ReadFrame& top = _frames[_open - 1];
        _pending = top.ops->Member(top, value);
    } catch (...) {
        Fail(false);
    }
    return true;
}

bool JsonReader::end_object() { return End(); }

bool JsonReader::start_array(std::size_t) { return Start(false); }

bool JsonReader::end_array() { return End(); }

bool JsonReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    throw error;
}

}  // namespace detail

// The frame keeps the address of v, so v must not move while the container is open.
bool JsonTraits<Json>::Open(Json& v, bool object, detail::JsonReader& reader) {
    v = object ? Json::object() : Json::array();
    reader.Push(object ? detail::kJsonObjectFrame : detail::kJsonArrayFrame, &v);
    return true;
}

}  // namespace Tavro::Runtime
