#pragma once
// One operation per game happening: each sends one typed analytics event (the
// default parameters first, then its own, in a fixed order) and, for some, a
// parameterless level event, an attribution event by token, an ad-revenue
// report or a backend progress report. Runs on the main thread.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/liveops/AnalyticsParamProvider.h"
#include "game/liveops/IAPObjectType.h"
#include "platform/ads/AdService.h"
#include "platform/attribution/AttributionService.h"

namespace Game::Scripts::SDK {

class FirebaseManager;
class ILoseStreakSource;

class AnalyticsManager : public engine::Component {
public:
    // Unset: the world's installed attribution service (events by token, ad revenue).
    std::shared_ptr<platform::attribution::IAttributionService> attribution;

    // Takes its collaborators from the registry (the lose streak from the
    // difficulty controller in the loaded scenes) and follows LevelStart.
    void Initialize();

    void LevelStart(const EventArgsPtr& args);
    void LevelFail(int failWave, int totalWave, int playSecond);
    void LevelSuccess(int playSecond);
    void IAPSuccess(const std::string& productId, const std::string& orderAmount, IAPObjectType type);
    void IAPFailed(const std::string& productId, const std::string& orderAmount);
    void InterstitialAdShown(const std::string& adSlotName);
    void RewardedAdShown(const std::string& adSlotName);
    void AdRevenuePaidEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo, platform::ads::AdKind adKind);
    void BoosterBuyPanelOpen(QuarryRaiders::FightSystem::BoosterType type);
    void BoosterPurchase(QuarryRaiders::FightSystem::BoosterType type);
    void ChestBoosterPurchase(QuarryRaiders::FightSystem::InGameOfferCardType type);
    void BoosterUsed(QuarryRaiders::FightSystem::BoosterType type);
    void BoosterCardSelected(QuarryRaiders::FightSystem::BoosterCardType type);
    void SkillUsed(QuarryRaiders::FightSystem::SkillType type);
    void CharacterUpgrade(QuarryRaiders::FightSystem::CharacterType type, int newLevel);
    void StatsPanelPurchased(QuarryRaiders::FightSystem::StatsType type);
    void DailyPanelRewardClaimed(int dayLevel);
    void SendEventDefault(QuarryRaiders::FightSystem::FirebaseEventType type);
    // The attribution service's event with this token.
    void TrackEvent(const std::string& token);
    std::string GetLevel() const;

private:
    void Send(QuarryRaiders::FightSystem::FirebaseEventType type, const std::vector<AnalyticsParam>& extras);
    void TrackCase(const std::string& token, const std::string& what);
    int FailTimes() const;
    std::shared_ptr<platform::attribution::IAttributionService> Attribution() const;

    engine::Ref<FirebaseManager> _firebaseManager;
    ILoseStreakSource* _dynamicDifficultyController = nullptr;
    engine::Ref<AnalyticsParamProvider> _analyticsParamProvider;
};

}  // namespace Game::Scripts::SDK
