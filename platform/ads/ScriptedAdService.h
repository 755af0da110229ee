#pragma once
// Test stand-in: records every call. Loads succeed at the next main-queue drain
// unless the test scripts failures or holds them; a shown ad stays up until the
// test hides it, fails its display, grants its reward or pays its revenue.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace platform::ads {

class ScriptedAdService : public IAdService {
public:
    enum class LoadAnswer { Success, Failure, Hold };

    std::vector<std::string> sdkKeys;  // one per InitializeSdk call
    bool holdInitialization = false;
    // Answers of the next loads of each kind, in order; when empty, `defaultLoadAnswer`.
    std::map<AdKind, std::deque<LoadAnswer>> loadAnswers;
    LoadAnswer defaultLoadAnswer = LoadAnswer::Success;
    std::map<AdKind, std::vector<std::string>> loads;  // unit ids, one per Load call
    std::map<AdKind, std::vector<std::string>> shows;  // unit ids, one per Show call
    std::string network = "ScriptedNetwork";

    void InitializeSdk(const std::string& sdkKey) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(AdKind kind, const std::string& adUnitId) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) const override;
    void Show(AdKind kind, const std::string& adUnitId) override;

    // Answers a held initialisation / a held load of `kind`.
    void CompleteInitialization();
    void CompleteLoad(AdKind kind, bool success);
    // Ends the ad on screen.
    void Hide(AdKind kind);
    void FailDisplay(AdKind kind);
    void GrantReward();
    void PayRevenue(AdKind kind, double revenue);
    bool IsShowing(AdKind kind) const { return _showing.count(kind) > 0; }

private:
    AdInfo Info(AdKind kind, const std::string& unit) const;
    void Answer(AdKind kind, const std::string& unit, LoadAnswer answer);
    // Takes the ad of `kind` off the screen; none when none was up.
    std::optional<std::string> EndShow(AdKind kind);

    bool _initialized = false;
    std::map<AdKind, std::string> _loaded;   // kind -> unit ready to show
    std::map<AdKind, std::string> _showing;  // kind -> unit on screen
    std::map<AdKind, std::string> _held;     // kind -> unit of a held load
};

}  // namespace platform::ads
