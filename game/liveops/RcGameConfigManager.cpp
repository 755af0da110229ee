/*
 * Rebuilds the live configuration objects from their defaults plus the remote JSON, and answers
 * the difficulty factor for the current level. Initialize must succeed first: it stores the two
 * managers, fills the objects with defaults and registers both event handlers, which lead to
 * LoadAllConfigs. That method resets the objects, merges one remote document into each through
 * MergeJsonInto, sets IsReady and then raises its own event. A document that cannot be applied
 * costs only its own object's remote values.
 */
#include "game/liveops/RcGameConfigManager.h"

#include <cmath>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/RemoteConfigManager.h"

RcGameConfigManager* RcGameConfigManager::Instance = nullptr;

RcGameConfigManager::RcGameConfigManager() = default;

RcGameConfigManager::~RcGameConfigManager() {
    // A newer object may have taken over Instance in its own Initialize, so the pointer is cleared
    // only while it still refers to this one.
    if (Instance == this) Instance = nullptr;
}

void RcGameConfigManager::Initialize(RemoteConfigManager* remoteConfigManager, EventManager* eventManager) {
    if (IsInitialized) {
        base::LogWarning("[RcGameConfigManager] Zaten Initialize edilmiş, tekrar çağrıldı.");
        return;
    }
    if (!remoteConfigManager) {
        base::LogError("[RcGameConfigManager] RemoteConfigManager null, Initialize iptal.");
        return;
    }
    if (!eventManager) {
        base::LogError("[RcGameConfigManager] EventManager null, Initialize iptal.");
        return;
    }
    _remoteConfigManager = remoteConfigManager;
    _eventManager = eventManager;
    Instance = this;
    // The live pointers are empty until this runs. It comes before registration so that they hold
    // defaults by the time an event can arrive.
    ResetToDefaults();
    _eventManager->Register(EventTypes::RemoteConfigFetchCompleted,
                            EventHandler::Of<&RcGameConfigManager::OnRemoteConfigFetchCompleted>(this), false);
    _eventManager->Register(EventTypes::RemoteConfigForceFelch,
                            EventHandler::Of<&RcGameConfigManager::OnRemoteConfigForceFelch>(this), false);
    // LoadAllConfigs refuses to run before this is set. The early returns above leave it false, so
    // a call refused for a null manager can be repeated with valid ones.
    IsInitialized = true;
    IsReady = false;
    base::LogInfo("[RcGameConfigManager] Initialize tamamlandı. Defaultlar set edildi, event'lere register olundu.");
}

void RcGameConfigManager::OnRemoteConfigFetchCompleted(const EventArgsPtr&) {
    base::LogInfo("[RcGameConfigManager] RemoteConfigFetchCompleted event'i geldi → JSON configler yükleniyor.");
    LoadAllConfigs("RemoteConfigFetchCompleted");
}

void RcGameConfigManager::OnRemoteConfigForceFelch(const EventArgsPtr&) {
    base::LogInfo("[RcGameConfigManager] RemoteConfigForceFelch event'i geldi → JSON configler yeniden yükleniyor.");
    LoadAllConfigs("RemoteConfigForceFelch");
}

void RcGameConfigManager::ResetToDefaults() {
    // Clone allocates a new object each time, so later merges write to that copy and never to the
    // const defaults.
    InterstitialNormalCap = Clone(interstitialNormalCapDefaults);
    InterstitialFirstInstallCap = Clone(interstitialFirstInstallCapDefaults);
    InterstitialOnLevelEndCap = Clone(interstitialOnLevelEndCapDefaults);
    RewardedValues = Clone(rewardedValuesDefaults);
    DifficultyBaseMultiplier = Clone(difficultyBaseMultiplierDefaults);
}

template <typename T>
void RcGameConfigManager::MergeJsonInto(const std::string& key, T& target, RemoteConfigManager* rc) {
    // A null manager, an unknown key and a cache that is not ready all give nullopt here. They are
    // treated like empty text, and the target stays as it was.
    auto json = rc ? rc->GetString(key) : std::nullopt;
    if (!json || json->empty()) {
        base::LogInfo("[RcGameConfigManager] RC key yok veya boş: " + key + " → defaultlar kullanılmaya devam.");
        return;
    }
    try {
        // Applied to a copy first: a document that fails half-way changes nothing.
        T merged = target;
        merged.OverwriteFrom(base::ParseJson<nlohmann::json>(*json));
        target = std::move(merged);
        base::LogInfo("[RcGameConfigManager] RC key merge edildi: " + key);
    } catch (const std::exception& e) {
        base::LogWarning("[RcGameConfigManager] JSON parse/overwrite hatası. key=" + key + ", err=" + e.what());
    }
}

void RcGameConfigManager::LoadAllConfigs(const std::string& source) {
    if (!IsInitialized) {
        base::LogWarning("[RcGameConfigManager] Initialize edilmeden LoadAllConfigs çağrıldı. source=" + source);
        return;
    }
    IsReady = false;
    if (!_remoteConfigManager) {
        base::LogWarning("[RcGameConfigManager] _remoteConfigManager null, defaults kullanılacak. source=" + source);
        IsReady = true;
        return;
    }
    // Starting from defaults lets a key that has disappeared remotely fall back, instead of
    // keeping the value merged by the previous reload.
    ResetToDefaults();
    MergeJsonInto("rc_interstitial_normal_cap_values", *InterstitialNormalCap, _remoteConfigManager);
    MergeJsonInto("rc_interstitial_first_install_cap_values_json", *InterstitialFirstInstallCap, _remoteConfigManager);
    MergeJsonInto("rc_interstitial_on_level_end_cap_values_json", *InterstitialOnLevelEndCap, _remoteConfigManager);
    MergeJsonInto("rc_rewarded_values_json", *RewardedValues, _remoteConfigManager);
    MergeJsonInto("rc_difficulty_base_multiplier_value_with_levels", *DifficultyBaseMultiplier, _remoteConfigManager);
    // Set before the event goes out, so a listener that checks IsReady in its handler sees true.
    IsReady = true;
    base::LogInfo("[RcGameConfigManager] Tüm JSON configler yüklendi. source=" + source);
    if (_eventManager) _eventManager->InvokeEvent(EventTypes::RemoteConfigGameConfigFelched);
}

float RcGameConfigManager::GetCurrentLevelDifficultyBaseMultiplier() const {
    if (!DifficultyBaseMultiplier || DifficultyBaseMultiplier->values.empty()) return 1.0f;
    // With a stored level of 4 the row for level 5 is wanted; with nothing stored, the row for
    // level 1.
    int playing = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) + 1;
    for (const auto& row : DifficultyBaseMultiplier->values) {
        if (row.level != playing) continue;
        // Zero passes this test and is returned as a factor. The first row for the level decides,
        // so an unusable value gives 1 even if a later row repeats the level.
        if (!std::isfinite(row.value) || row.value < 0) {
            base::LogWarning("[RcGameConfigManager] Level factor for level " + std::to_string(playing) +
                             " is not a usable number; 1 is used.");
            return 1.0f;
        }
        return row.value;
    }
    return 1.0f;
}
