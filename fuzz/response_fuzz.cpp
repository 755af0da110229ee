// A response body as a hostile server may send it, decoded as the client
// decodes a success body: every body ends as a value or as the codec's
// ApiException 500, in bounded time and stack, and the streaming reader
// decides it as reading the parsed document does (decimals aside, which the
// parsed document holds only as doubles, and members given twice: the parsed
// document keeps the last value alone, the streaming reader judges both).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "sdk/client/CustomJsonCodec.h"
#include "sdk/services/BAdEventService/Model/AdEvent.h"
#include "sdk/services/BTournamentApi/Model/Tournament.h"
#include "sdk/testing/JsonOutcome.h"

namespace {

using Tavro::Runtime::Json;
using Tavro::Runtime::JsonSerializerSettings;

// Through the codec: a value, or ApiException 500 and nothing else.
template <typename T>
void Decode(const Tavro::Runtime::HttpResponseMessage& response) {
    Tavro::Runtime::CustomJsonCodec codec(nullptr);
    try {
        (void)codec.DeserializeNow<T>(response);
    } catch (const Tavro::Runtime::ApiException& e) {
        FUZZ_CHECK(e.ErrorCode == 500);
    }
}

// Whether some object of the text gives one key twice.
class RepeatedKeys : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        _keys.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (!_keys.back().insert(k).second) found = true;
        return true;
    }
    bool end_object() override {
        _keys.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool found = false;

private:
    std::vector<std::set<std::string>> _keys;
};

bool GivesAKeyTwice(std::string_view text) {
    RepeatedKeys sax;
    Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, false);
    return sax.found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    auto response = std::make_shared<Tavro::Runtime::HttpResponseMessage>();
    response->Content = std::make_shared<Tavro::Runtime::HttpContent>();
    response->Content->Body = std::string(text);

    using Tavro::BTournamentApi::Model::Tournament;
    Decode<std::shared_ptr<Tavro::BAdEventService::Model::AdEvent>>(*response);
    Decode<std::shared_ptr<Tournament>>(*response);
    Decode<std::optional<std::vector<std::shared_ptr<Tournament>>>>(*response);
    Decode<Json>(*response);
    Decode<bool>(*response);

    if (text.size() > 4096 || GivesAKeyTwice(text)) return 0;  // deep texts are for the codec's checks above
    JsonSerializerSettings keepNulls, skipNulls;
    skipNulls.IgnoreNullValues = true;
    for (const auto* settings : {&keepNulls, &skipNulls}) {
        FUZZ_CHECK(Tavro::Testing::StreamedOutcome<std::shared_ptr<Tournament>>(text, *settings) ==
                   Tavro::Testing::ParsedDocumentOutcome<std::shared_ptr<Tournament>>(text, *settings));
        FUZZ_CHECK(Tavro::Testing::StreamedOutcome<Json>(text, *settings) ==
                   Tavro::Testing::ParsedDocumentOutcome<Json>(text, *settings));
    }
    return 0;
}
