#pragma once
// Reading JSON that comes from outside the program: content, settings, remote
// configuration, stored files, responses. nlohmann's parser keeps its own stack
// and copes with any depth, but almost everything done with a value afterwards
// (copying, comparing, dumping, mapping it onto a type) recurses once per level,
// so a hostile document a few hundred thousand levels deep ends the process.
// Every document is therefore refused while it is parsed as soon as it nests
// arrays and objects deeper than one shared limit, before anything is built at
// that depth.
//
// `ParseJson` is the plain way. A reader that needs its own event handler
// (raw number text, values rendered as they stream past) derives from
// `DepthLimitedDomSax` or counts with `JsonDepth` itself.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Errors.h"

namespace base {

// The deepest nesting of arrays and objects any document may have: `[[1]]` is
// two levels. No document the program reads comes near it, and 64 frames of
// any recursive walk are nothing for a stack.
inline constexpr int kJsonMaxDepth = 64;

// A document nested past the limit. It is a FormatException like any other
// malformed document; a reader with wording of its own for this case catches it first.
class JsonDepthException : public FormatException {
public:
    using FormatException::FormatException;
};

// Counts open arrays and objects in an event handler and refuses one past the limit.
class JsonDepth {
public:
    explicit JsonDepth(int limit = kJsonMaxDepth) : _limit(limit) {}
    // Throws JsonDepthException when this array or object would go past the limit.
    void Enter() {
        if (++_depth > _limit)
            throw JsonDepthException("The JSON document nests arrays and objects deeper than " + std::to_string(_limit) +
                                  " levels.");
    }
    void Leave() { --_depth; }
    // Open arrays and objects around the current event.
    int Current() const { return _depth; }
    int Limit() const { return _limit; }

private:
    int _limit;
    int _depth = 0;
};

// nlohmann's DOM builder with the depth limit. nlohmann calls handlers through
// the concrete type, so a derived handler's hiding members are the ones used.
template <typename Json>
class DepthLimitedDomSax : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit DepthLimitedDomSax(Json& result, int limit = kJsonMaxDepth) : Base(result, true), _depth(limit) {}

    bool start_object(std::size_t elements) {
        _depth.Enter();
        return Base::start_object(elements);
    }
    bool end_object() {
        _depth.Leave();
        return Base::end_object();
    }
    bool start_array(std::size_t elements) {
        _depth.Enter();
        return Base::start_array(elements);
    }
    bool end_array() {
        _depth.Leave();
        return Base::end_array();
    }

private:
    JsonDepth _depth;
};

// Runs nlohmann's parser over the whole of `text` (blanks around one value
// allowed, nothing after it) with `sax`. Malformed text and a handler's refusal
// throw FormatException with the reader's message.
template <typename Json, typename Sax>
void ParseJsonWith(std::string_view text, Sax& sax) {
    try {
        Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const nlohmann::json::exception& e) {
        throw FormatException(e.what());
    }
}

// Parses one JSON document refusing nesting deeper than `limit`; throws
// FormatException for malformed text and JsonDepthException (a
// FormatException) for a document over the limit.
template <typename Json = nlohmann::ordered_json>
Json ParseJson(std::string_view text, int limit = kJsonMaxDepth) {
    Json result;
    DepthLimitedDomSax<Json> sax(result, limit);
    ParseJsonWith<Json>(text, sax);
    return result;
}

}  // namespace base
