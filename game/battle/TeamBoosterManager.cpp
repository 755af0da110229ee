/*
 * Keeps the numbers that strengthen the two sides of a level and changes them as cards, boosters
 * and difficulty settings arrive. Blue's values grow step by step, while two of red's multipliers
 * are recomputed from a base multiplier. A booster request leads to a buy panel or to BoosterUse,
 * which spends one booster, raises events and starts a timer whose completion undoes the effect.
 * The manager handles its own activation events to switch shields and miners, so Initialize must
 * have registered the handlers before a booster is used.
 */
#include "game/battle/TeamBoosterManager.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BoosterTimer.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/Health.h"
#include "game/battle/TurretController.h"
#include "game/battle/MinerAreaBase.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

TeamBoosterManager* TeamBoosterManager::Instance = nullptr;

TeamBoosterData TeamBoosterData::FromJson(const nlohmann::ordered_json& row) {
    using ::detail::Read;
    // Starts from the struct's defaults and hands the matching field to Read for each key. The key
    // strings are the data format, so renaming a field must not change them.
    TeamBoosterData d;
    Read(row, "turretBoosterActive", d.turretBoosterActive);
    Read(row, "shieldBoosterActive", d.shieldBoosterActive);
    Read(row, "goldBoosterActive", d.goldBoosterActive);
    Read(row, "goldIncomeMultiplier", d.goldIncomeMultiplier);
    Read(row, "spawnSpeedMultiplier", d.spawnSpeedMultiplier);
    Read(row, "healthMultiplier", d.healthMultiplier);
    Read(row, "bossDamageMultiplier", d.bossDamageMultiplier);
    Read(row, "damageMultiplier", d.damageMultiplier);
    Read(row, "criticalPercent", d.criticalPercent);
    Read(row, "waveStartExtraGold", d.waveStartExtraGold);
    Read(row, "healthAddValue", d.healthAddValue);
    Read(row, "damageAddValue", d.damageAddValue);
    Read(row, "criticalAddValue", d.criticalAddValue);
    Read(row, "minerAddValue", d.minerAddValue);
    Read(row, "armorAddValue", d.armorAddValue);
    Read(row, "buffActive", d.buffActive);
    Read(row, "minerBuffActive", d.minerBuffActive);
    return d;
}

namespace {
constexpr float kDefaultBaseMultiplier = 1.2f;

Data::DynamicDifficultyController* Difficulty() {
    if (!MainManager::Instance || !MainManager::Instance->dynamicDifficultyController) return nullptr;
    return MainManager::Instance->dynamicDifficultyController.Get();
}

// A remote number that feeds the fight: unusable values give the default.
float Sane(float value, float fallback, const char* what) {
    // NaN, infinities and negative numbers are refused, because they would spread into red's
    // damage and health through multiplication. Zero passes as usable.
    if (std::isfinite(value) && value >= 0) return value;
    base::LogWarning(std::string("[TeamBoosterManager] Remote ") + what + " is not a usable number; " +
                     std::to_string(fallback) + " is used.");
    return fallback;
}
}  // namespace

TeamBoosterManager::~TeamBoosterManager() {
    // The check keeps a rejected second manager from clearing the pointer of the one still in
    // charge.
    if (Instance == this) Instance = nullptr;
}

// Returns a reference, so a caller that keeps it sees later card and booster changes, but must not
// hold it longer than the manager lives. Without a manager the caller gets neutral values: factors
// of 1 and additions of 0. Any team other than blue is given red's data.
const TeamBoosterData& TeamBoosterManager::DataFor(Teams team) {
    static const TeamBoosterData neutral{};
    if (!Instance) return neutral;
    return team == Teams::Blue ? Instance->blueTeamBoosterData : Instance->redTeamBoosterData;
}

void TeamBoosterManager::InitTest() {
    // A second manager is refused only while the registered one is alive; an instance that is no
    // longer alive is simply replaced.
    if (Instance && Instance != this && Instance->IsAlive()) {
        base::LogError("TeamBoosterManager already initialized!");
        return;
    }
    Instance = this;
}

void TeamBoosterManager::Inject(engine::SceneRegistry& registry) {
    InitTest();
    if (auto* miners = registry.TryResolve<Level::PlayerMinersManager>()) _playerMinersManager = miners;
}

bool TeamBoosterManager::MinerAddAvailable() const {
    // Without a miners manager the answer is false, which also keeps the miner card out of both
    // draws below.
    return _playerMinersManager && _playerMinersManager->MinerAddAvailable();
}

// A miner card puts the next waiting miner to work, with the purchase sound.
void TeamBoosterManager::ForceMinerAdd() {
    if (_playerMinersManager) _playerMinersManager->ForceMinerAdd(true);
}

void TeamBoosterManager::UpdateMinerArea() {
    if (_inGameMinerArea) _inGameMinerArea->UpdateMinerData();
}

void TeamBoosterManager::Initialize() {
    auto* data = detail::Data();
    if (data) _boosterCardDataContainer = data->boosterCardDataContainer;
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::BoosterCardAdd, EventHandler::Of<&TeamBoosterManager::BoosterCardAdd>(this), true);
        bus->Register(EventTypes::BoosterUseRequest, EventHandler::Of<&TeamBoosterManager::BoosterUseRequest>(this),
                      true);
        bus->Register(EventTypes::PlayerBoosterActived,
                      EventHandler::Of<&TeamBoosterManager::PlayerBoosterActived>(this), true);
        bus->Register(EventTypes::PlayerBoosterDeActived,
                      EventHandler::Of<&TeamBoosterManager::PlayerBoosterDeActived>(this), true);
        bus->Register(EventTypes::RemoteConfigGameConfigFelched,
                      EventHandler::Of<&TeamBoosterManager::RemoteConfigGameConfigFelched>(this), true);
    }
    // Gives red its multipliers at the start, even if no remote configuration event ever comes.
    // When one does come, its handler repeats this step alone; the reward settings below are read
    // only here.
    GetBaseMultiplier();
    if (auto* rc = RcGameConfigManager::Instance; rc && rc->RewardedValues) {
        boosterBuyRewardedEnabled = rc->RewardedValues->booster_rewarded_button_enabled;
        minerExtraRewardedEnabled = rc->RewardedValues->miner_extra_rewarded_button_card_enabled;
        boosterRewardedButtonWatchedCountLimit = rc->RewardedValues->booster_rewarded_button_max_uses_per_level;
    } else {
        // The fallback values come from a default-constructed configuration, so they are kept in
        // one place and not repeated as numbers here.
        RewardedValuesConfig defaults;
        boosterBuyRewardedEnabled = defaults.booster_rewarded_button_enabled;
        minerExtraRewardedEnabled = defaults.miner_extra_rewarded_button_card_enabled;
        boosterRewardedButtonWatchedCountLimit = defaults.booster_rewarded_button_max_uses_per_level;
    }
    if (data && data->statsDataContainer) {
        // A missing row counts as 0, and the cast drops the fraction, so a value of 7.9 adds 7.
        auto stat = [&](StatsType type) {
            const auto* row = data->statsDataContainer->GetStatsData(type);
            return row ? static_cast<int>(row->GetValue()) : 0;
        };
        // Only the additive fields are assigned, so blue's multipliers keep the values they had
        // before.
        blueTeamBoosterData.healthAddValue = stat(StatsType::Health);
        blueTeamBoosterData.damageAddValue = stat(StatsType::Damage);
        blueTeamBoosterData.minerAddValue = stat(StatsType::MinerSpeed);
        blueTeamBoosterData.criticalAddValue = stat(StatsType::Lucky);
    }
}

// Builds the multiplier from scratch on each call, so repeated calls do not pile up. With a remote
// value of 1.2, theme index 2 and a level factor of 1.5 it is (1.2 + 0.2) x 1.5 = 2.1. Ends by
// passing the result on to red's data.
void TeamBoosterManager::GetBaseMultiplier() {
    float remote = kDefaultBaseMultiplier;
    if (MainManager::Instance && MainManager::Instance->remoteConfigManager) {
        std::string key;
        if (auto* data = detail::Data(); data && data->rcKeyContainer)
            key = data->rcKeyContainer->GetKey(RcKey::DifficultyBaseMultiplierValue);
        // An empty key means that there is nothing to look up, and the default of 1.2 stays.
        if (!key.empty())
            remote = Sane(MainManager::Instance->remoteConfigManager->GetFloat(key, kDefaultBaseMultiplier),
                          kDefaultBaseMultiplier, "difficulty base multiplier");
    }
    int themeIndex = 0;
    if (auto* data = detail::Data(); data && data->themeDataContainer) themeIndex = data->themeDataContainer->GetThemeIndex();
    float base = remote + 0.1f * static_cast<float>(themeIndex);
    if (auto* rc = RcGameConfigManager::Instance) base *= rc->GetCurrentLevelDifficultyBaseMultiplier();
    _baseMultiplier = base;
    EnemyAddValueSet();
}

// Overwrites red's two multipliers instead of adding to them, so it can be repeated whenever the
// base or the difficulty changes. A base of 2 and a health addition of 0.25 give 2 x 1.25 = 2.5.
// Without a difficulty controller both equal the base. Anything else written to these two fields
// is lost here.
void TeamBoosterManager::EnemyAddValueSet() {
    float damageAdd = 0, healthAdd = 0;
    if (auto* d = Difficulty()) {
        damageAdd = d->enemyTeamDamageAddValue;
        healthAdd = d->enemyTeamHealthAddValue;
    }
    redTeamBoosterData.damageMultiplier = _baseMultiplier * (1 + damageAdd);
    redTeamBoosterData.healthMultiplier = _baseMultiplier * (1 + healthAdd);
}

void TeamBoosterManager::RemoteConfigGameConfigFelched(const EventArgsPtr&) { GetBaseMultiplier(); }

void TeamBoosterManager::BoosterCardAdd(const EventArgsPtr& args) {
    auto* card = ArgsIf<BoosterCardArgs>(args);
    // Only blue collects cards; a card for another team, or arguments of another kind, are
    // ignored.
    if (!card || card->Team != Teams::Blue) return;
    BlueTeamBoosterAdd(card->BoosterCardType);
}

// Bonuses add up and do not compound: two damage cards take the multiplier from 1 to 1.3, not to
// 1.3225. Nothing here takes a card back, so its effect stays in the data.
void TeamBoosterManager::BlueTeamBoosterAdd(BoosterCardType type) {
    auto& b = blueTeamBoosterData;
    switch (type) {
        case BoosterCardType::GoldIncome: b.goldIncomeMultiplier += 0.2f; return;
        case BoosterCardType::SpawnSpeed: b.spawnSpeedMultiplier += 0.15f; return;
        case BoosterCardType::HealthExtra: b.healthMultiplier += 0.15f; return;
        case BoosterCardType::BossDamage: b.bossDamageMultiplier += 0.25f; return;
        case BoosterCardType::DamageExtra: b.damageMultiplier += 0.15f; return;
        case BoosterCardType::CriticalPercentage: b.criticalPercent += 5; return;
        case BoosterCardType::ExtraGoldPerWave: b.waveStartExtraGold += 50; return;
        case BoosterCardType::MinerExtra:
            // Availability is checked again when the card is taken, as the draw was made earlier.
            // With no miner left to add, the card does nothing.
            if (MinerAddAvailable()) ForceMinerAdd();
            return;
    }
    base::LogWarning("Unknown booster card type: " + std::to_string(static_cast<int>(type)));
}

bool TeamBoosterManager::GetBoosterActive(BoosterType type) const {
    switch (type) {
        case BoosterType::TurretBooster: return blueTeamBoosterData.turretBoosterActive;
        case BoosterType::ShieldBooster: return blueTeamBoosterData.shieldBoosterActive;
        case BoosterType::MinerSpeedBooster: return blueTeamBoosterData.goldBoosterActive;
    }
    return false;
}

void TeamBoosterManager::BoosterUseRequest(const EventArgsPtr& args) {
    if (!boosterAvailable) return;
    auto* request = ArgsIf<BoosterArgs>(args);
    if (!request) return;
    auto type = request->BoosterType;
    // With none in stock the request turns into an offer to buy and spends nothing. The player's
    // next request starts again from the top.
    if (engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(type), 0) <= 0) {
        detail::PlayAudio(AudioID::ButtonClick);
        // The panel without a rewarded option is chosen when the booster already runs, when
        // rewarded purchases are off, or when the limit is reached and the balance of currency 3
        // is zero. With 3 of 3 uses spent but a balance of 1, the rewarded panel still opens.
        bool gemOnly = GetBoosterActive(type) || !boosterBuyRewardedEnabled ||
                       (boosterRewardedButtonWatchedCount >= boosterRewardedButtonWatchedCountLimit &&
                        engine::PlayerPrefs::GetInt(PrefKeys::Currency(3), 0) == 0);
        auto* panel = gemOnly ? _boosterBuyPanel : _boosterBuyPanelWithRewarded;
        if (panel) panel->OpenPanel(type);
        return;
    }
    BoosterUse(type, request->IsRewarded);
}

void TeamBoosterManager::BoosterUse(BoosterType type, bool isRewarded) {
    // Leaving before anything is spent means that a second request for a running booster costs
    // nothing and does not extend its time.
    if (GetBoosterActive(type)) return;
    // The completion runs later from a timer and may find the manager gone, so the callbacks hold
    // this reference and test it instead of capturing the bare pointer.
    engine::Ref<TeamBoosterManager> self(this);
    switch (type) {
        case BoosterType::TurretBooster:
            // The active flag is set only after this call returns, so handlers of the events
            // raised inside it still read the booster as inactive. The timer must also complete
            // later and not within the call, or the flag would be set again after being cleared.
            BoosterUseAction(type, [self] {
                if (!self) return;
                self->blueTeamBoosterData.turretBoosterActive = false;
                if (self->turretController) self->turretController->DeActiveTurret();
            }, isRewarded);
            blueTeamBoosterData.turretBoosterActive = true;
            if (turretController) turretController->ActiveTurret();
            return;
        case BoosterType::ShieldBooster:
            BoosterUseAction(type, [self, type] {
                if (!self) return;
                self->blueTeamBoosterData.shieldBoosterActive = false;
                // Announces the end so that PlayerBoosterDeActived takes the shields off. The
                // turret needs no such event, as its callback switches it off directly.
                detail::Raise(EventTypes::PlayerBoosterDeActived, std::make_shared<BoosterArgs>(type, false));
            }, isRewarded);
            blueTeamBoosterData.shieldBoosterActive = true;
            return;
        case BoosterType::MinerSpeedBooster:
            BoosterUseAction(type, [self, type] {
                if (!self) return;
                self->blueTeamBoosterData.goldBoosterActive = false;
                // Must match the 1.5 added at the start. Subtracting, not resetting, keeps cards
                // picked up meanwhile: 1 becomes 2.5, a gold card makes it 2.7, and the end leaves
                // 1.2.
                self->blueTeamBoosterData.goldIncomeMultiplier -= 1.5f;
                detail::Raise(EventTypes::PlayerBoosterDeActived, std::make_shared<BoosterArgs>(type, false));
                self->UpdateMinerArea();
            }, isRewarded);
            blueTeamBoosterData.goldBoosterActive = true;
            blueTeamBoosterData.goldIncomeMultiplier += 1.5f;
            // The miner area is updated after the multiplier has changed, here and again when the
            // booster ends, so that it can work with the new value.
            UpdateMinerArea();
            detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(0, 125));
            return;
    }
}

// Takes one from the stored amount without looking at it, so the caller must make sure there is
// one to spend, as BoosterUseRequest does. The completion is handed to exactly one timer.
void TeamBoosterManager::BoosterUseAction(BoosterType type, std::function<void()> completedAction, bool isRewarded) {
    auto key = PrefKeys::BoosterAmount(type);
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) - 1);
    // Raised after the new amount is stored, so a listener that reads the preference gets the
    // reduced count.
    detail::Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(type, false));
    detail::Raise(EventTypes::PlayerBoosterActived, std::make_shared<BoosterArgs>(type, false));
    // The 30 seconds stand when there is no booster table or when the lookup throws for a missing
    // row, so a spent booster still runs and ends.
    float seconds = 30.0f;
    if (auto* data = detail::Data(); data && data->boosterDataContainer) {
        try {
            seconds = data->boosterDataContainer->GetBoosterData(type).boosterTime;
        } catch (const std::exception& e) {
            base::LogError(std::string("[TeamBoosterManager] No booster row: ") + e.what());
        }
    }
    // A rewarded use lasts half as long: the fallback of 30 seconds becomes 15.
    if (isRewarded) seconds *= 0.5f;
    // The timer object is preferred when the timer area has one for this type. Otherwise the
    // component's own timer runs the completion, so the booster ends either way.
    if (auto* timer = _boosterTimerArea ? _boosterTimerArea->GetBoosterTimerObject(type) : nullptr)
        timer->BoosterTimerStart(seconds, std::move(completedAction));
    else
        StartTimer(seconds, std::move(completedAction));
    if (auto* analytics = detail::Analytics()) analytics->BoosterUsed(type);
}

// Receives the event that BoosterUseAction raises and applies the booster to the characters and
// miners active at that moment. For the turret only the click sounds here, since BoosterUse
// switches it on itself.
void TeamBoosterManager::PlayerBoosterActived(const EventArgsPtr& args) {
    auto* a = ArgsIf<BoosterArgs>(args);
    if (!a) return;
    detail::PlayAudio(AudioID::ButtonClick);
    if (a->BoosterType == BoosterType::ShieldBooster) {
        if (auto* manager = CharacterManager::Instance)
            for (auto* c : manager->activePlayerCharacters)
                if (c->health) c->health->ShieldActiveChange(true);
    } else if (a->BoosterType == BoosterType::MinerSpeedBooster) {
        if (_playerMinersManager)
            for (auto& miner : _playerMinersManager->activePlayerMinerControllers)
                if (miner) miner->MinerBoosterStart();
    }
}

// Undoes the activation for whoever is active now, which may be a different set from the one that
// got it. The shield and miner types have to stay paired with the handler above.
void TeamBoosterManager::PlayerBoosterDeActived(const EventArgsPtr& args) {
    auto* a = ArgsIf<BoosterArgs>(args);
    if (!a) return;
    if (a->BoosterType == BoosterType::ShieldBooster) {
        if (auto* manager = CharacterManager::Instance)
            for (auto* c : manager->activePlayerCharacters)
                if (c->health) c->health->ShieldActiveChange(false);
    } else if (a->BoosterType == BoosterType::MinerSpeedBooster) {
        if (_playerMinersManager)
            for (auto& miner : _playerMinersManager->activePlayerMinerControllers)
                if (miner) miner->MinerBoosterEnd();
    }
}

void TeamBoosterManager::PlayerBuffActive() {
    // Set before the loop, so the flag already stands when BuffCheck runs on the active
    // characters.
    blueTeamBoosterData.buffActive = true;
    if (auto* manager = CharacterManager::Instance)
        for (auto* c : manager->activePlayerCharacters) c->BuffCheck();
}

// Chest cards work on the same fields as booster cards but in far larger steps: a damage
// multiplier of 1.15 becomes 6.15. The fighting cards also switch on the buff, while the gold
// production card sets the miners' own flag.
void TeamBoosterManager::BlueTeamChestOfferCardAdd(InGameOfferCardType type) {
    auto& b = blueTeamBoosterData;
    switch (type) {
        case InGameOfferCardType::GoldIncome:
            detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(0, 100));
            break;
        case InGameOfferCardType::MinerExtra:
            if (MinerAddAvailable()) ForceMinerAdd();
            break;
        case InGameOfferCardType::DamageExtra:
            PlayerBuffActive();
            b.damageMultiplier += 5;
            break;
        case InGameOfferCardType::HealthExtra:
            PlayerBuffActive();
            b.healthMultiplier += 5;
            break;
        case InGameOfferCardType::CriticalPercentage:
            PlayerBuffActive();
            b.criticalPercent += 100;
            break;
        case InGameOfferCardType::GoldProd:
            b.minerBuffActive = true;
            b.goldIncomeMultiplier += 5;
            break;
        default:
            base::LogWarning("Unknown booster card type: " + std::to_string(static_cast<int>(type)));
            // Returns instead of breaking, so an unknown card shows no information text.
            return;
    }
    // The text is optional: without the hook, the table or a row for this type, the card's effect
    // stands and nothing is shown.
    if (auto* data = detail::Data(); data && data->inGameOfferCardDataContainer && hooks.infoAdd) {
        if (const auto* row = data->inGameOfferCardDataContainer->GetInGameOfferCardDataByType(type))
            hooks.infoAdd(row->infoDescription);
    }
}

namespace {
// Draws up to three distinct entries by weight, without replacement. A total
// weight of 0 draws uniformly. Never loops: each draw removes its pick.
template <typename T>
std::vector<T> DrawDistinct(std::vector<std::pair<T, int>> pool, std::size_t wanted, std::vector<T> out,
                            const char* what) {
    // Entries already in `out` count towards `wanted`, so a list that starts with one card gets
    // two more when three are wanted.
    while (out.size() < wanted && !pool.empty()) {
        long long total = 0;
        // Negative weights count as 0, and the wide type keeps the sum of many int weights from
        // overflowing.
        for (auto& [t, w] : pool) total += std::max(w, 0);
        std::size_t pick = pool.size() - 1;
        if (total <= 0) {
            pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
        } else {
            // Picks the first entry whose running total exceeds r. With weights 10, 0 and 30, r
            // from 0 to 9 gives the first and r from 10 to 39 the third; the zero weight is passed
            // over while a positive one remains. The total is capped because Range is given an
            // int.
            int r = engine::Random::Range(0, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
            long long running = 0;
            for (std::size_t i = 0; i < pool.size(); ++i) {
                running += std::max(pool[i].second, 0);
                if (running > r) {
                    pick = i;
                    break;
                }
            }
        }
        out.push_back(pool[pick].first);
        // Removing the pick keeps the results distinct and ends the loop. The next round sums the
        // weights again, so the remaining entries share the whole chance.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // The result may be shorter than asked, even empty, so callers must not assume that `wanted`
    // entries came back.
    if (out.size() < wanted)
        base::LogWarning(std::string("[TeamBoosterManager] Only ") + std::to_string(out.size()) + " " + what +
                         " can be offered.");
    return out;
}
}  // namespace

std::vector<BoosterCardType> TeamBoosterManager::GetBoosterCardTypes() {
    std::vector<std::pair<BoosterCardType, int>> pool;
    if (_boosterCardDataContainer) {
        for (const auto& row : _boosterCardDataContainer->boosterCardDataArray) {
            // The miner card enters the pool only if a miner can be added and the remote switch
            // allows it, so no slot is spent on a card without effect.
            if (row.boosterCardType == BoosterCardType::MinerExtra && !(MinerAddAvailable() && minerExtraRewardedEnabled))
                continue;
            // Rows of the same type are merged by adding their weights, so 10 and 15 become one
            // entry of 25. Left separate, the same card could be drawn twice in one offer.
            auto it = std::find_if(pool.begin(), pool.end(), [&](auto& p) { return p.first == row.boosterCardType; });
            if (it == pool.end())
                pool.emplace_back(row.boosterCardType, row.percentage);
            else
                it->second += row.percentage;
        }
    }
    return DrawDistinct(std::move(pool), 3, {}, "booster cards");
}

std::vector<InGameOfferCardType> TeamBoosterManager::GetOfferCardTypes() {
    // Without a remote configuration the miner card is allowed here, subject to the availability
    // check below.
    bool specialOffer = true;
    if (auto* rc = RcGameConfigManager::Instance; rc && rc->RewardedValues)
        specialOffer = rc->RewardedValues->miner_extra_rewarded_button_special_offer_enabled;
    std::vector<std::pair<InGameOfferCardType, int>> pool;
    // The range is fixed to the values 1 to 5, so a card type numbered 6 or higher is not drawn
    // until the bound is raised. GoldIncome must stay outside it, because it is added separately
    // below and would otherwise appear twice.
    for (int v = 1; v < 6; ++v) {
        auto type = static_cast<InGameOfferCardType>(v);
        if (type == InGameOfferCardType::MinerExtra && !(MinerAddAvailable() && specialOffer)) continue;
        // With every weight at 0 the total is 0 as well, which sends the draw into its uniform
        // branch.
        pool.emplace_back(type, 0);  // uniform
    }
    // GoldIncome is guaranteed and comes first, and two more are drawn. Even without the miner
    // card four types remain in the pool, so the offer has three cards.
    return DrawDistinct(std::move(pool), 3, {InGameOfferCardType::GoldIncome}, "chest-offer cards");
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
