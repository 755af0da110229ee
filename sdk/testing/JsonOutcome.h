#pragma once
// What reading a JSON text into a type gives, as text two readers can be held
// against each other with: the value written back, or the error's type and
// message. Used to hold the streaming reader to reading the parsed document.
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "sdk/client/Json.h"

namespace Tavro::Testing {

template <typename Read>
std::string OutcomeOf(Read read) {
    try {
        return "value " + read();
    } catch (const std::exception& e) {
        return std::string("error ") + typeid(e).name() + ": " + e.what();
    }
}

// `text` streamed straight into a T.
template <typename T>
std::string StreamedOutcome(std::string_view text, const Runtime::JsonSerializerSettings& settings) {
    return OutcomeOf([&] { return Runtime::SerializeJson(Runtime::DeserializeJson<T>(text, settings)); });
}

// `text` parsed into a document first, which is then read as a T.
template <typename T>
std::string ParsedDocumentOutcome(std::string_view text, const Runtime::JsonSerializerSettings& settings) {
    return OutcomeOf([&] { return Runtime::SerializeJson(Runtime::JsonTraits<T>::Read(Runtime::ParseJson(text), settings)); });
}

}  // namespace Tavro::Testing
