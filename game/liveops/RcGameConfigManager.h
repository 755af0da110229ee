#pragma once
// Turns the five JSON-valued remote keys into typed configurations over built-in
// defaults. Reloads on the first fetch and on every forced refetch, then tells
// its listeners through RemoteConfigGameConfigFelched.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/liveops/RcGameConfigs.h"

class EventManager;
class RemoteConfigManager;

class RcGameConfigManager : public engine::Component {
public:
    static RcGameConfigManager* Instance;

    RcGameConfigManager();
    ~RcGameConfigManager() override;

    const InterstitialNormalCapConfig interstitialNormalCapDefaults{};
    const InterstitialFirstInstallCapConfig interstitialFirstInstallCapDefaults{};
    const InterstitialOnLevelEndCapConfig interstitialOnLevelEndCapDefaults{};
    const RewardedValuesConfig rewardedValuesDefaults{};
    const DifficultyBaseMultiplierConfig difficultyBaseMultiplierDefaults{};

    // Live objects; every reload replaces them, so a reader holding an older
    // object keeps the older values.
    std::shared_ptr<InterstitialNormalCapConfig> InterstitialNormalCap;
    std::shared_ptr<InterstitialFirstInstallCapConfig> InterstitialFirstInstallCap;
    std::shared_ptr<InterstitialOnLevelEndCapConfig> InterstitialOnLevelEndCap;
    std::shared_ptr<RewardedValuesConfig> RewardedValues;
    std::shared_ptr<DifficultyBaseMultiplierConfig> DifficultyBaseMultiplier;

    bool IsInitialized = false;
    bool IsReady = false;

    void Initialize(RemoteConfigManager* remoteConfigManager, EventManager* eventManager);
    void LoadAllConfigs(const std::string& source);
    void OnRemoteConfigFetchCompleted(const EventArgsPtr& args);
    void OnRemoteConfigForceFelch(const EventArgsPtr& args);
    void ResetToDefaults();

    template <typename T>
    static std::shared_ptr<T> Clone(const T& source) {
        return std::make_shared<T>(source);
    }

    template <typename T>
    static void MergeJsonInto(const std::string& key, T& target, RemoteConfigManager* rc);

    // The enemy base multiplier factor of the level being played (stored
    // "Level" + 1); 1 without a matching row. A factor that is not finite or is
    // negative is an operator error and also gives 1.
    float GetCurrentLevelDifficultyBaseMultiplier() const;

private:
    RemoteConfigManager* _remoteConfigManager = nullptr;
    EventManager* _eventManager = nullptr;
};
