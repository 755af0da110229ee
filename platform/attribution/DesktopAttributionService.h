#pragma once
// Desktop stand-in for the runner. The install's attribution comes from the
// run settings (network "Organic" and an empty campaign unless set); it is
// known once the first session has started, that is at start without a
// first-session delay, else when the delay is ended. The configuration (never
// the app token), every tracked event and every ad-revenue report are appended
// to DIR/attribution.jsonl, one JSON object a line:
//   {"start":{"environment":"Production","logLevel":"Verbose","externalDeviceId":"...","firstSessionDelay":true,"appToken":"set"},"gameTime":1.5}
//   {"firstSession":"started","gameTime":1.5}
//   {"event":"abc123","gameTime":30.25}
//   {"adRevenue":{"source":"...","revenue":0.0015,"currency":"USD","network":"...","unit":"...","placement":"..."},"gameTime":40}
// The device id is made once and kept in DIR/attribution-device-id; the Google
// advertising id is the setting (may be empty); IDFA and IDFV are empty. Every
// answer comes on the main thread, a frame later.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/attribution/AttributionService.h"

namespace platform::attribution {

class DesktopAttributionService : public IAttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    static constexpr const char* kDeviceIdFile = "attribution-device-id";

    DesktopAttributionService(std::filesystem::path dataDir, Attribution attribution, std::string googleAdId);

    void InitSdk(const Config& config) override;
    void GetAttribution(AttributionCallback answer) override;
    void EndFirstSessionDelay() override;
    void TrackEvent(const std::string& token) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;
    void GetAdid(TextCallback answer) override;
    void GetGoogleAdId(TextCallback answer) override;
    void GetIdfa(TextCallback answer) override;
    void GetIdfv(TextCallback answer) override;

private:
    void StartFirstSession();
    void Append(const std::string& key, const std::string& valueJson);
    std::string DeviceId();

    std::filesystem::path _dir;
    Attribution _attribution;
    std::string _googleAdId;
    bool _started = false;
    bool _sessionStarted = false;
    AttributionCallback _changed;
    std::vector<AttributionCallback> _waiting;
    std::optional<std::string> _deviceId;
};

}  // namespace platform::attribution
