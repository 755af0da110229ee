#pragma once
// The advertising mediation vendor service, as the game uses it: one start
// with an initialised callback, and per kind (interstitial, rewarded) load,
// is-ready and show by ad-unit id, with the vendor's callbacks carrying the
// unit id and an ad record (or an error record). Callbacks come on the main
// thread: they raise game events and change the time scale.
#include <memory>
#include <string>

#include "base/EnumNames.h"
#include "base/Signal.h"

namespace platform::ads {

enum class AdKind { Interstitial, Rewarded };
constexpr auto EnumNames(AdKind) { return base::SequentialNames<AdKind>("Interstitial", "Rewarded"); }

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

struct AdEvents {
    base::Signal<const std::string&, const AdInfo&> loaded;
    base::Signal<const std::string&, const ErrorInfo&> loadFailed;
    base::Signal<const std::string&, const AdInfo&> displayed;
    base::Signal<const std::string&, const AdInfo&> clicked;
    base::Signal<const std::string&, const AdInfo&> hidden;
    base::Signal<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    base::Signal<const std::string&, const AdInfo&> revenuePaid;
    // Rewarded ads only.
    base::Signal<const std::string&, const Reward&, const AdInfo&> rewardReceived;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void InitializeSdk(const std::string& sdkKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
    virtual void Show(AdKind kind, const std::string& adUnitId) = 0;

    base::Signal<> initialized;
    AdEvents& Events(AdKind kind) { return kind == AdKind::Interstitial ? interstitial : rewarded; }
    AdEvents interstitial;
    AdEvents rewarded;
};

std::shared_ptr<IAdService> DefaultService();

}  // namespace platform::ads
