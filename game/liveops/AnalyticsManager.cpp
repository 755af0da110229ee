/*
 * Turns game happenings into reports for Firebase analytics, an attribution service and the game's
 * backend. The operations gather their own parameters and Send joins them with the defaults, while
 * TrackCase sends attribution tokens chosen by level, product type or ad count. Levels and ad
 * counts are read at the moment of the call, so the reports depend on when callers change them.
 * Initialize has to run first, because Send drops events until then. A missing receiver is skipped
 * and doesn't stop the other reports.
 */
#include "game/liveops/AnalyticsManager.h"

#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/AdjustDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/LiveOpsPorts.h"

namespace Game::Scripts::SDK {

namespace {

using namespace QuarryRaiders::FightSystem;
using P = AnalyticsParameters;

AnalyticsParam Param(P name, AnalyticsValue value) { return {base::EnumName(name), std::move(value)}; }

int StoredLevel() { return engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0); }

// The level being played, one-based, as the backend counts it.
int PlayedLevel() {
    // Widened before adding, so the largest stored int can't overflow and is held at that maximum;
    // a stored 5 gives 6.
    auto next = static_cast<std::int64_t>(StoredLevel()) + 1;
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

// Returns a copy. When the registry, data manager or container is absent, a default-built
// container is returned, so level reports can still be sent.
GeneralEconomyDataContainer Economy() {
    auto* main = MainManager::Instance;
    if (main && main->dataManager && main->dataManager->generalEconomyDataContainer)
        return *main->dataManager->generalEconomyDataContainer;
    return {};
}

// Borrowed from the data manager, for use within the call. Null means there is no container, and
// callers then skip the attribution event.
const AdjustDataContainer* Tokens() {
    auto* main = MainManager::Instance;
    if (main && main->dataManager && main->dataManager->adjustDataContainer)
        return main->dataManager->adjustDataContainer.get();
    return nullptr;
}

AdsManager* Ads() { return MainManager::Instance ? MainManager::Instance->adsManager.Get() : nullptr; }

}  // namespace

// Needs the registry instance and its event manager in place, as both are used directly. The other
// collaborators may be null; the senders check for them.
void AnalyticsManager::Initialize() {
    auto* main = MainManager::Instance;
    _firebaseManager = main->firebaseManager;
    _analyticsParamProvider = main->analyticsParamProvider;
    _dynamicDifficultyController = engine::FindObjectOfType<ILoseStreakSource>(true);
    main->eventManager->Register(EventTypes::LevelStart, EventHandler::Of<&AnalyticsManager::LevelStart>(this), false);
}

std::shared_ptr<platform::attribution::IAttributionService> AnalyticsManager::Attribution() const {
    return attribution ? attribution : platform::attribution::DefaultService();
}

// With no lose-streak source the reports carry 0 failures.
int AnalyticsManager::FailTimes() const {
    return _dynamicDifficultyController ? _dynamicDifficultyController->ActiveLoseStreaks() : 0;
}

std::string AnalyticsManager::GetLevel() const { return AnalyticsParamProvider::GetLevel(); }

void AnalyticsManager::Send(FirebaseEventType type, const std::vector<AnalyticsParam>& extras) {
    // Events sent before Initialize has found both collaborators are dropped without a log entry.
    if (!_firebaseManager || !_analyticsParamProvider) return;
    _firebaseManager->SendEvent(type, _analyticsParamProvider->BuildWithDefaults(extras));
}

void AnalyticsManager::TrackEvent(const std::string& token) {
    if (auto service = Attribution()) service->TrackEvent(token);
}

// An empty token means no event for that case. The token itself is a setting
// and stays out of the log.
void AnalyticsManager::TrackCase(const std::string& token, const std::string& what) {
    if (token.empty()) return;
    TrackEvent(token);
    base::LogInfo("[AnalyticsManager] Attribution event sent: " + what);
}

void AnalyticsManager::LevelStart(const EventArgsPtr&) {
    Send(FirebaseEventType::c_StartLevel, {Param(P::fail_times, FailTimes())});
    // The level is part of the event name: a stored level of 5 gives c_start_level_0006.
    if (_firebaseManager) _firebaseManager->StringLogEvent("c_start_level_" + GetLevel());
}

void AnalyticsManager::LevelFail(int failWave, int totalWave, int playSecond) {
    auto economy = Economy();
    Send(FirebaseEventType::c_FailLevel,
         {Param(P::fail_times, FailTimes()), Param(P::play_sec, playSecond), Param(P::wave_fail, failWave),
          Param(P::wave_total, totalWave), Param(P::win_gem1, economy.loseCurrencyAmountGem1),
          Param(P::win_gem2, economy.loseCurrencyAmountGem2)});
    if (_firebaseManager) _firebaseManager->StringLogEvent("c_fail_level_" + GetLevel());
}

// One finished level is numbered two ways: with 5 stored, the attribution key is looked up by 5,
// while the event name and the backend use 6. Both come from the stored level, so this has to run
// before that value advances.
void AnalyticsManager::LevelSuccess(int playSecond) {
    auto economy = Economy();
    Send(FirebaseEventType::c_CompleteLevel,
         {Param(P::fail_times, FailTimes()), Param(P::play_sec, playSecond), Param(P::win_gem1, economy.winCurrencyAmountGem1),
          Param(P::win_gem2, economy.winCurrencyAmountGem2)});
    if (const auto* tokens = Tokens())
        TrackCase(tokens->GetLevelAdjustKey(StoredLevel()), "level " + std::to_string(StoredLevel()));
    if (_firebaseManager) _firebaseManager->StringLogEvent("c_completed_level_" + GetLevel());
    if (auto backend = BackendClient()) backend->SendLevelCompleteEventAsync(PlayedLevel());
}

void AnalyticsManager::IAPSuccess(const std::string& productId, const std::string& orderAmount, IAPObjectType type) {
    Send(FirebaseEventType::order_pay, {Param(P::item_id, productId), Param(P::order_amount, orderAmount),
                                        Param(P::pay_result, std::string("success"))});
    if (const auto* tokens = Tokens()) TrackCase(tokens->GetIapAdjustKey(type), "purchase of " + base::EnumName(type));
    // The flag is stored before the event goes out, so later purchases skip this branch. This
    // event comes on top of the one for the purchase type and doesn't replace it.
    if (engine::PlayerPrefs::GetInt(PrefKeys::kFirstIAPPurchasedCheck, 0) == 0) {
        engine::PlayerPrefs::SetInt(PrefKeys::kFirstIAPPurchasedCheck, 1);
        TrackEvent(engine::Settings::Current().firstPurchaseEventToken);
        base::LogInfo("[AnalyticsManager] First purchase attribution event sent");
    }
}

// Uses the same order_pay event as a success, told apart by pay_result. No attribution event is
// sent, and the first-purchase flag stays as it is.
void AnalyticsManager::IAPFailed(const std::string& productId, const std::string& orderAmount) {
    Send(FirebaseEventType::order_pay, {Param(P::item_id, productId), Param(P::order_amount, orderAmount),
                                        Param(P::pay_result, std::string("failed"))});
}

// The counts are read as they stand, so an ad is included only when its count was raised before
// this call.
void AnalyticsManager::InterstitialAdShown(const std::string& adSlotName) {
    auto* ads = Ads();
    int inter = ads ? ads->interstitialStrick : 0;
    int rewarded = ads ? ads->rewardedStrick : 0;
    // Summed in 64 bits, since two counts near the largest int would overflow an int. With 3
    // interstitials and 2 rewarded ads the total is 5, but the token below is chosen by the 3
    // alone.
    Send(FirebaseEventType::c_Interstital, {Param(P::ad_slot_name, adSlotName),
                                            Param(P::total_ads_showed, static_cast<std::int64_t>(inter) + rewarded)});
    if (const auto* tokens = Tokens())
        TrackCase(tokens->GetInterAdjustKey(inter), "interstitial count " + std::to_string(inter));
}

void AnalyticsManager::RewardedAdShown(const std::string& adSlotName) {
    auto* ads = Ads();
    int inter = ads ? ads->interstitialStrick : 0;
    int rewarded = ads ? ads->rewardedStrick : 0;
    // With 3 interstitials and 2 rewarded ads this sends 5 and 2, and the token is chosen by the
    // 2.
    Send(FirebaseEventType::c_Rewarded,
         {Param(P::ad_slot_name, adSlotName), Param(P::total_ads_showed, static_cast<std::int64_t>(inter) + rewarded),
          Param(P::total_rewarded_ads_showed, rewarded)});
    if (const auto* tokens = Tokens())
        TrackCase(tokens->GetRewardedAdjustKey(rewarded), "rewarded count " + std::to_string(rewarded));
}

void AnalyticsManager::AdRevenuePaidEvent(const std::string&, const platform::ads::AdInfo& adInfo,
                                          platform::ads::AdKind) {
    // The unit id is a setting: the log names the revenue and the network only.
    base::LogInfo("Revenue Test Revenue: " + base::ToInvariant(adInfo.revenue) + "Network: " + adInfo.networkName);
    // Attribution is reported first, so a missing Firebase manager or a failure there can't hold
    // it back.
    if (auto service = Attribution())
        service->TrackAdRevenue({"applovin_max_sdk", adInfo.revenue, "USD", adInfo.networkName, adInfo.adUnitIdentifier,
                                 adInfo.placement});
    // Goes past Send, so the default level and gem parameters are not added. An exception raised
    // while the parameters are built or sent ends here as a warning and doesn't reach the caller.
    try {
        if (!_firebaseManager) return;
        _firebaseManager->SendEvent(
            "ad_impression", AnalyticsParamProvider::ToFirebaseParams({{"ad_platform", std::string("AppLovin")},
                                                                       {"ad_source", adInfo.networkName},
                                                                       {"ad_unit_name", adInfo.adUnitIdentifier},
                                                                       {"ad_format", adInfo.adFormat},
                                                                       {"value", adInfo.revenue},
                                                                       {"currency", std::string("USD")}}));
    } catch (const std::exception& e) {
        base::LogWarning(std::string("[AnalyticsManager] ad_impression not sent: ") + e.what());
    }
}

void AnalyticsManager::BoosterBuyPanelOpen(BoosterType type) {
    // The enum value goes out by name, so renaming an enumerator also changes what the reports
    // contain.
    Send(FirebaseEventType::booster_add_panel_open, {Param(P::booster_type, base::EnumName(type))});
}
void AnalyticsManager::BoosterPurchase(BoosterType type) {
    Send(FirebaseEventType::booster_purchase, {Param(P::booster_type, base::EnumName(type))});
}
// Chest offers share the event and the parameter name with BoosterPurchase, so only the reported
// type name tells them apart.
void AnalyticsManager::ChestBoosterPurchase(InGameOfferCardType type) {
    Send(FirebaseEventType::booster_purchase, {Param(P::booster_type, base::EnumName(type))});
}
void AnalyticsManager::BoosterUsed(BoosterType type) {
    Send(FirebaseEventType::booster_used, {Param(P::booster_type, base::EnumName(type))});
}
void AnalyticsManager::BoosterCardSelected(BoosterCardType type) {
    Send(FirebaseEventType::booster_card_selected, {Param(P::card_type, base::EnumName(type))});
}
void AnalyticsManager::SkillUsed(SkillType type) {
    Send(FirebaseEventType::skill_used, {Param(P::skill_type, base::EnumName(type))});
}
void AnalyticsManager::CharacterUpgrade(CharacterType type, int newLevel) {
    Send(FirebaseEventType::upgrade_character, {Param(P::character_type, base::EnumName(type)), Param(P::character_level, newLevel)});
}
void AnalyticsManager::StatsPanelPurchased(StatsType type) {
    Send(FirebaseEventType::stats_panel_purchased, {Param(P::stats_type, base::EnumName(type))});
}
void AnalyticsManager::DailyPanelRewardClaimed(int dayLevel) {
    Send(FirebaseEventType::daily_panel_reward_claimed, {Param(P::day_level, dayLevel)});
}
// For events without parameters of their own; the defaults are still added.
void AnalyticsManager::SendEventDefault(FirebaseEventType type) { Send(type, {}); }

}  // namespace Game::Scripts::SDK
