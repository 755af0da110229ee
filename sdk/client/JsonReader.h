#pragma once
// Reading JSON text straight into typed values, in one pass and with no
// document built in between. nlohmann's parser hands its events to a
// JsonReader; the reader fills the target through a table of functions per
// type (ReadOps) and a stack of the arrays and objects that are open
// (ReadFrame), counting their depth against the shared limit as it goes
// (base/Json.h). A type that does not take a container itself (a number where
// an array came, or a type that only reads held values) has that container
// gathered into a value and handed to its reading of held values, so both
// ways of reading judge it alike.
//
// A value that does not fit does not stop the parse: the rest of the text is
// still read, so malformed text and nesting past the limit are the errors
// reported, as they would be had the whole document been parsed first; of
// the values that do not fit, the first is reported.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Json.h"

namespace Tavro::Runtime {

using Json = nlohmann::ordered_json;
struct JsonSerializerSettings;

namespace detail {

// One scalar, as a parse event brings it or as a held value has it.
struct JsonScalar {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedValue = 0;
    double number = 0;
    // String: the text. Float: the number as it was written, when it comes from
    // text (empty for a held value, which keeps only the double).
    std::string_view text;
};

class JsonReader;
struct ReadFrame;

// What one type does with the events of its value; `target` is a T*.
struct ReadOps {
    void (*Scalar)(void* target, const JsonScalar& value, const JsonSerializerSettings& settings);
    // An array (`object` false) or an object begins: pushes the frame that
    // takes its content and returns true, or returns false when the type takes
    // no such container.
    bool (*Open)(void* target, bool object, JsonReader& reader);
    // Reads a held value.
    void (*FromJson)(void* target, const Json& value, const JsonSerializerSettings& settings);
};

// Where the next value goes.
struct ReadSlot {
    const ReadOps* ops = nullptr;  // none: the value is skipped (a member the model does not know)
    void* target = nullptr;
    // A model member: its wire name, and what it says about null.
    const std::string* member = nullptr;
    bool required = false;
    bool nullable = false;
};

// What an open array or object does with its content.
struct FrameOps {
    ReadSlot (*Element)(ReadFrame& frame);                         // arrays: where the next element goes
    ReadSlot (*Member)(ReadFrame& frame, const std::string& key);  // objects: where the member `key` goes
    void (*Close)(ReadFrame& frame);                                // when it ends; may be none
    bool model;  // a model's members: an error inside names the member it was read for
};

struct ReadFrame {
    const FrameOps* ops = nullptr;
    void* target = nullptr;
    const void* info = nullptr;  // a model's description
    // A model: the members met (one bit each), where to look for the next
    // key, and the member being read (its wire name, or the key as written
    // when it matched without regard to case), for the path of an error.
    std::uint64_t seen = 0;
    std::size_t next = 0;
    const std::string* wireName = nullptr;
    bool keyAsWritten = false;
    std::string key;
    // A gathered value: the slot that reads it once it is complete.
    ReadSlot owner;
};

// Whether a null met for a model member is skipped (nulls left out by the
// settings); throws JsonException for a required member that cannot hold none.
bool SkipsNull(const std::string& wireName, bool required, bool nullable, const JsonSerializerSettings& settings);

// The held form of a scalar, and the scalar of a held value that is no array or object.
Json ToJson(const JsonScalar& value);
JsonScalar ScalarOf(const Json& value);

class JsonReader {
public:
    explicit JsonReader(const JsonSerializerSettings& settings);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Parses `text` (one JSON value, blanks around it allowed) into `root`.
    // Throws JsonException for malformed text, for nesting past the limit
    // ("The reader's MaxDepth of 64 has been exceeded.") and for a value that
    // does not fit; an error of another kind raised by a conversion (a model's
    // required-member check) as it was raised.
    void Read(std::string_view text, ReadSlot root);

    // Opens the frame of an array or object that a type takes (from ReadOps::Open).
    ReadFrame& Push(const FrameOps& ops, void* target, const void* info = nullptr);

    // nlohmann's event interface.
    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& value);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error);

private:
    bool Scalar(const JsonScalar& value);
    bool Start(bool object);
    bool End();
    ReadSlot TakeSlot();
    // Keeps the error being handled as the outcome (a JsonException with the
    // members it was read for) and reads the rest of the text only to check it.
    // `ownMember`: the error concerns the member slot itself, not its content,
    // so the innermost model's member is not named.
    void Fail(bool ownMember);

    const JsonSerializerSettings& _settings;
    base::JsonDepth _depth;
    std::vector<ReadFrame> _frames;  // kept between uses, so their texts keep their room
    std::size_t _open = 0;
    ReadSlot _root;
    ReadSlot _pending;  // after a key: where its value goes
    int _skipping = 0;  // open arrays and objects of a value that is skipped
    Json _gathered;
    std::exception_ptr _error;
};

}  // namespace detail
}  // namespace Tavro::Runtime
