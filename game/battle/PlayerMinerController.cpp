/*
 * Turns the mining clip's events into gold: each "MINE" event reaches MineAction, which raises
 * CurrencyEarned with the current GetMineSpeed. Initialize sets the base speed and
 * SetActiveMinerIndex then scales it, so they must run in that order. The wave and booster methods
 * change which clip plays and refresh the speed text. The blue team's booster data is read afresh
 * on each use, so a new gold multiplier counts from the next swing.
 */
#include "game/battle/PlayerMinerController.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::QuarryRaiders::Level {

using FightSystem::GameFlow;
using FightSystem::TeamBoosterManager;
using FightSystem::Teams;

namespace {
const FightSystem::TeamBoosterData& Blue() { return TeamBoosterManager::DataFor(Teams::Blue); }
}  // namespace

void PlayerMinerController::Initialize() {
    _animationEvents.Listen(skeletonAnimation, [this](const engine::AnimationEvent& e) { OnAnimationEvent(e); });
    float base = 0;
    if (auto* data = detail::Data()) {
        // A failed lookup is logged and leaves the base at 0, so the miner then earns from
        // minerAddValue alone.
        try {
            base = data->GetMinerMineSpeed();
        } catch (const std::exception& e) {
            base::LogError(std::string("[PlayerMinerController] No miner data: ") + e.what());
        }
    }
    _mineSpeed = base + static_cast<float>(Blue().minerAddValue);
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::LocalizationLanguageUpdate, EventHandler::Of<&PlayerMinerController::SetTexts>(this),
                      true);
    UpdateText();
}

// The listener captures this miner, so it must be gone before the miner is.
void PlayerMinerController::OnDestroy() { _animationEvents.Reset(); }

void PlayerMinerController::SetActiveMinerIndex(int index) {
    activeMinerIndex = index;
    auto* data = detail::Data();
    if (data && data->minerDataContainer) {
        try {
            // Multiplies the stored speed in place, so a second call would scale it twice.
            // PlayerMinersManager calls it once, when the miner leaves the waiting list.
            _mineSpeed *= data->minerDataContainer->GetMinerSpeedGeneralMultiplier(index);
        } catch (const std::exception& e) {
            base::LogError(std::string("[PlayerMinerController] ") + e.what());
        }
    }
    UpdateText();
}

// For example, a speed of 2.5 with a multiplier of 1.5 gives 3.75, which pays 3 gold.
int PlayerMinerController::GetMineSpeed() const { return engine::Mathf::TruncToInt(_mineSpeed * Blue().goldIncomeMultiplier); }

bool PlayerMinerController::WaveComing() const { return _gameFlowManager && _gameFlowManager() == GameFlow::WaveComing; }

// Chooses the clip for a running wave and keeps the booster particle in step with it.
void PlayerMinerController::LoopMining() {
    if (Blue().goldBoosterActive) {
        if (boosterParticle) boosterParticle->Play();
        PlayAnimation(kMineBoosted, true);
    } else {
        if (boosterParticle) boosterParticle->Stop();
        PlayAnimation(kMine, true);
    }
}

// Also called for a miner bought between waves, which is why it can end in the idle clip.
void PlayerMinerController::MineStart() {
    if (Blue().minerBuffActive && buffVfx) {
        buffVfx->gameObject()->SetActive(true);
        buffVfx->Play();
    }
    UpdateText();
    if (WaveComing())
        LoopMining();
    else
        PlayAnimation(kIdle, true);
}

void PlayerMinerController::MineEnd() { PlayAnimation(kIdle, true); }

void PlayerMinerController::OnAnimationEvent(const engine::AnimationEvent& e) {
    // Other events of the clips earn nothing.
    if (e.name == kMineEvent) MineAction();
}

void PlayerMinerController::MineAction() {
    if (particle) particle->Play();
    if (punchAnim) punchAnim->Punch(0);
    detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(0, GetMineSpeed()));
}

void PlayerMinerController::MinerBoosterStart() {
    if (particle) particle->transform().localScale(engine::Vector3(1.5f, 1.5f, 1.5f));
    // Drops the timer of an earlier start, so that only the latest one switches the clip.
    _boosterActiveDisposable.Dispose();
    PlayAnimation(kBoosterActivated, false);
    _boosterActiveDisposable = StartTimer(kBoosterStartSeconds, [this] {
        UpdateText();
        // The wave is checked when the start clip's time is up, not when the booster began,
        // because it may have stopped in those 1.35 s.
        if (WaveComing()) {
            if (boosterParticle) boosterParticle->Play();
            PlayAnimation(kMineBoosted, true);
        } else {
            PlayAnimation(kIdle, true);
        }
    });
}

void PlayerMinerController::MinerBoosterEnd() {
    UpdateText();
    if (boosterParticle) boosterParticle->Stop();
    // If the booster ends during its start clip, the pending timer would otherwise put the miner
    // back on the boosted swing.
    _boosterActiveDisposable.Dispose();
    if (particle) particle->transform().localScale(engine::Vector3::one());
    PlayAnimation(WaveComing() ? kMine : kIdle, true);
}

void PlayerMinerController::UpdateText() {
    if (!minerSpeedText) return;
    using Game::Scripts::SDK::Localization::GameLocalizationManager;
    GameLocalizationManager::Localize(*this, "Second", [this](std::string second) {
        // The gold is worked out when the localized word arrives, so the text shows the speed of
        // that moment.
        if (minerSpeedText) minerSpeedText->text = "<sprite name=\"Gold\">" + std::to_string(GetMineSpeed()) + "/" + second;
    });
}

void PlayerMinerController::PlayAnimation(const std::string& name, bool loop, std::function<void()> callback) {
    _track.Play(skeletonAnimation, name, loop, std::move(callback), "PlayerMinerController");
}

}  // namespace Game::Scripts::QuarryRaiders::Level
