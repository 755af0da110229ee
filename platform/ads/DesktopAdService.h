#pragma once
// Desktop stand-in for the runner: loads succeed a few frames after they are
// asked for; a show "plays" for a few seconds of unscaled time (the game
// freezes its own clock meanwhile), reports a small revenue when it appears,
// grants a rewarded ad's reward at its end and then hides. Each step is one
// log line, without unit ids or keys.
#include <map>
#include <string>

#include "base/Task.h"
#include "platform/ads/AdService.h"

namespace platform::ads {

class DesktopAdService : public IAdService {
public:
    static constexpr int kLoadFrames = 3;
    static constexpr float kShowSeconds = 3.0f;
    static constexpr double kRevenue = 0.0015;  // US dollars per impression
    static constexpr const char* kNetwork = "DesktopNetwork";

    void InitializeSdk(const std::string& sdkKey) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(AdKind kind, const std::string& adUnitId) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) const override;
    void Show(AdKind kind, const std::string& adUnitId) override;

private:
    base::Task<void> LoadAfterFrames(AdKind kind, std::string unit);
    base::Task<void> Play(AdKind kind, std::string unit);

    bool _initialized = false;
    std::map<AdKind, std::string> _loaded;
};

}  // namespace platform::ads
