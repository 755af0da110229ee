/*
 * Counts each request and answers it from values the test has set, handing the answer to Deliver
 * with the chosen delivery. The four identifier getters share AnswerNext and differ only in the
 * list and counter they pass.
 */
#include "platform/attribution/ScriptedAttributionService.h"

#include <algorithm>

namespace platform::attribution {

void ScriptedAttributionService::InitSdk(const Config& c) {
    ++initCalls;
    config = c;
}

void ScriptedAttributionService::GetAttribution(AttributionCallback answer) {
    ++attributionRequests;
    // The value is copied at the time of the request, so a later ChangeAttribution does not alter
    // an answer still waiting.
    auto current = attribution;
    Deliver(delivery, [answer = std::move(answer), current] { answer(current); });
}

void ScriptedAttributionService::ChangeAttribution(const std::optional<Attribution>& changed) {
    attribution = changed;
    // Before InitSdk there is no callback to call, and only the stored value changes.
    if (config && config->attributionChanged) config->attributionChanged(changed);
}

void ScriptedAttributionService::AnswerNext(const std::vector<std::string>& answers, int& requests,
                                            TextCallback answer) {
    std::string value;
    // The counter still holds the number of earlier requests: with two answers the third request
    // has index 2, cut to 1, and repeats the last.
    if (!answers.empty()) value = answers[std::min<std::size_t>(static_cast<std::size_t>(requests), answers.size() - 1)];
    ++requests;
    Deliver(delivery, [answer = std::move(answer), value] { answer(value); });
}

void ScriptedAttributionService::GetAdid(TextCallback answer) { AnswerNext(adidAnswers, adidRequests, std::move(answer)); }
void ScriptedAttributionService::GetGoogleAdId(TextCallback answer) {
    AnswerNext(googleAdIdAnswers, googleAdIdRequests, std::move(answer));
}
void ScriptedAttributionService::GetIdfa(TextCallback answer) { AnswerNext(idfaAnswers, idfaRequests, std::move(answer)); }
void ScriptedAttributionService::GetIdfv(TextCallback answer) { AnswerNext(idfvAnswers, idfvRequests, std::move(answer)); }

}  // namespace platform::attribution
