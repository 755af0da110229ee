/*
 * Keeps an attribution session and writes what is reported to it to a file of JSON lines. InitSdk
 * begins the first session at once unless the delay is on, in which case EndFirstSessionDelay
 * begins it. Requests for the attribution wait in a list until that moment, and then they and the
 * change callback receive the same fixed attribution. Events, revenue and identifiers don't depend
 * on the session. Answers go out through main-thread delivery.
 */
#include "platform/attribution/DesktopAttributionService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/Guid.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/Services.h"

namespace platform::attribution {

namespace {
using Json = nlohmann::ordered_json;

// Invalid UTF-8 is replaced instead of making dump throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Answer(TextCallback answer, std::string value) {
    Deliver(Delivery::MainThread, [answer = std::move(answer), value = std::move(value)] { answer(value); });
}
}  // namespace

DesktopAttributionService::DesktopAttributionService(std::filesystem::path dataDir, Attribution attribution,
                                                     std::string googleAdId)
    : _dir(std::move(dataDir)), _attribution(std::move(attribution)), _googleAdId(std::move(googleAdId)) {}

void DesktopAttributionService::InitSdk(const Config& config) {
    if (_started) {
        base::LogWarning("[DesktopAttribution] started twice; the second configuration is ignored");
        return;
    }
    _started = true;
    _changed = config.attributionChanged;
    Json start;
    start["environment"] = base::EnumName(config.environment);
    start["logLevel"] = base::EnumName(config.logLevel);
    start["externalDeviceId"] = config.externalDeviceId;
    start["firstSessionDelay"] = config.firstSessionDelayEnabled;
    // Records whether a token was given and keeps its text out of the file.
    start["appToken"] = config.appToken.empty() ? "missing" : "set";
    Append("start", Dump(start));
    base::LogInfo(std::string("[DesktopAttribution] started, first-session delay ") +
                  (config.firstSessionDelayEnabled ? "on" : "off"));
    if (!config.firstSessionDelayEnabled) StartFirstSession();
}

void DesktopAttributionService::EndFirstSessionDelay() {
    // A call before InitSdk is dropped, not remembered: a later start with the delay on still
    // waits for another call. Without the delay the session has already begun and nothing happens.
    if (!_started || _sessionStarted) return;
    StartFirstSession();
}

void DesktopAttributionService::StartFirstSession() {
    // Set before callbacks are sent, so a request made from one is answered directly rather than
    // joining the list.
    _sessionStarted = true;
    Append("firstSession", "\"started\"");
    base::LogInfo("[DesktopAttribution] first session started");
    auto attribution = _attribution;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    // Joins the end of the list, so requests that were already waiting are handed to Deliver
    // first.
    if (_changed) waiting.push_back(_changed);
    for (auto& callback : waiting)
        Deliver(Delivery::MainThread, [callback, attribution] { callback(attribution); });
}

void DesktopAttributionService::GetAttribution(AttributionCallback answer) {
    if (!_sessionStarted) {
        _waiting.push_back(std::move(answer));
        return;
    }
    auto attribution = _attribution;
    Deliver(Delivery::MainThread, [answer = std::move(answer), attribution] { answer(attribution); });
}

void DesktopAttributionService::TrackEvent(const std::string& token) { Append("event", Dump(Json(token))); }

void DesktopAttributionService::TrackAdRevenue(const AdRevenue& revenue) {
    Json j;
    j["source"] = revenue.source;
    j["revenue"] = revenue.revenue;
    j["currency"] = revenue.currency;
    j["network"] = revenue.network;
    j["unit"] = revenue.unit;
    j["placement"] = revenue.placement;
    Append("adRevenue", Dump(j));
}

// Looks in memory, then at the file's first line, and otherwise makes a new id. If the file can't
// be written, the id still holds for this object, but a later one may make another.
std::string DesktopAttributionService::DeviceId() {
    if (_deviceId) return *_deviceId;
    auto file = _dir / kDeviceIdFile;
    std::string id;
    if (std::ifstream in{file}) std::getline(in, id);
    if (id.empty()) {
        id = base::Guid::NewGuid().ToString();
        std::ofstream out(file, std::ios::trunc);
        out << id << '\n';
        if (!out) base::LogWarning("[DesktopAttribution] cannot keep the device id in " + file.string());
    }
    _deviceId = id;
    return id;
}

void DesktopAttributionService::GetAdid(TextCallback answer) { Answer(std::move(answer), DeviceId()); }
void DesktopAttributionService::GetGoogleAdId(TextCallback answer) { Answer(std::move(answer), _googleAdId); }
// Answers with empty text, through the same delivery as the other identifiers.
void DesktopAttributionService::GetIdfa(TextCallback answer) { Answer(std::move(answer), ""); }
void DesktopAttributionService::GetIdfv(TextCallback answer) { Answer(std::move(answer), ""); }

// The value must already be JSON, since it is pasted in as it stands: key event with value "abc"
// at 2.5 seconds gives {"event":"abc","gameTime":2.5}.
void DesktopAttributionService::Append(const std::string& key, const std::string& valueJson) {
    double gameTime = engine::HasWorld() ? static_cast<double>(engine::Time::timeMicros()) / 1e6 : 0.0;
    std::ofstream out(_dir / kFileName, std::ios::app | std::ios::binary);
    if (!out) {
        base::LogWarning("[DesktopAttribution] cannot write " + (_dir / kFileName).string());
        return;
    }
    out << "{\"" << key << "\":" << valueJson << ",\"gameTime\":" << Dump(Json(gameTime)) << "}\n";
}

}  // namespace platform::attribution
