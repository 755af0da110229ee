#pragma once
// Test stand-in: records the configuration and every call; the test sets the
// attribution and the identifier answers, and fires the attribution callback
// itself. Identifier requests are answered on the chosen delivery (the main
// thread by default); an answer left unset is "" (the service always answers).
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/attribution/AttributionService.h"

namespace platform::attribution {

class ScriptedAttributionService : public IAttributionService {
public:
    std::optional<Config> config;
    int initCalls = 0;
    int attributionRequests = 0;
    int endDelayCalls = 0;
    std::vector<std::string> trackedEvents;
    std::vector<AdRevenue> adRevenues;

    // What GetAttribution answers.
    std::optional<Attribution> attribution;
    // Identifier answers, one per request in order; past the end the last one
    // repeats ("" when none is scripted).
    std::vector<std::string> adidAnswers, googleAdIdAnswers, idfaAnswers, idfvAnswers;
    int adidRequests = 0, googleAdIdRequests = 0, idfaRequests = 0, idfvRequests = 0;
    Delivery delivery = Delivery::MainThread;

    void InitSdk(const Config& c) override;
    void GetAttribution(AttributionCallback answer) override;
    void EndFirstSessionDelay() override { ++endDelayCalls; }
    void TrackEvent(const std::string& token) override { trackedEvents.push_back(token); }
    void TrackAdRevenue(const AdRevenue& revenue) override { adRevenues.push_back(revenue); }
    void GetAdid(TextCallback answer) override;
    void GetGoogleAdId(TextCallback answer) override;
    void GetIdfa(TextCallback answer) override;
    void GetIdfv(TextCallback answer) override;

    // Calls the configuration's attribution-changed callback now.
    void ChangeAttribution(const std::optional<Attribution>& changed);

private:
    void AnswerNext(const std::vector<std::string>& answers, int& requests, TextCallback answer);
};

}  // namespace platform::attribution
