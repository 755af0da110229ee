/*
 * Keeps the gold-per-second readout current and builds the miner area with its add-miner buttons.
 * Purchases and forced adds raise _minerCount; these and the booster, wave and language events end
 * in UpdateText. That asks for the localized word and computes the speed only when the word
 * arrives, from the miner data, the blue team's booster values and the slot multipliers as they
 * are then. The builder only wires the objects, so Initialize has to follow before events reach
 * the area.
 */
#include "game/ui/InGameMinerArea.h"

#include <string>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleServices.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RcGameConfigManager.h"

namespace Game::Scripts::QuarryRaiders::UI {

using FightSystem::TeamBoosterManager;
using FightSystem::Teams;

void InGameMinerArea::Initialize() {
    // Without an event bus the area still shows its first text and picks its extra button, but no
    // event refreshes it.
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::BoosterCardAdd, EventHandler::Of<&InGameMinerArea::BoosterAdd>(this), true);
        bus->Register(EventTypes::MinerPurchase, EventHandler::Of<&InGameMinerArea::MinerPurchase>(this), true);
        bus->Register(EventTypes::LocalizationLanguageUpdate, EventHandler::Of<&InGameMinerArea::SetTexts>(this), true);
        bus->Register(EventTypes::NextWave, EventHandler::Of<&InGameMinerArea::BoosterAdd>(this), true);
    }
    UpdateText();
    // The default of a freshly made config applies unless remote values are present. The choice is
    // made once here, so values that arrive later do not change the button.
    bool rewarded = RewardedValuesConfig{}.miner_extra_rewarded_button_in_game_enabled;
    if (auto* rc = RcGameConfigManager::Instance; rc && rc->RewardedValues)
        rewarded = rc->RewardedValues->miner_extra_rewarded_button_in_game_enabled;
    if (minerAddRewardedButton) minerAddRewardedButton->SetActive(rewarded);
    if (minerAddNoneRewardedButton) minerAddNoneRewardedButton->SetActive(!rewarded);
}

void InGameMinerArea::MinerPurchase(const EventArgsPtr&) {
    ++_minerCount;
    UpdateText();
}

// Counts the miner even when no button carries its index, as with slot 0. The loop does not stop
// at the first match, because the last slot has two buttons and both must go.
void InGameMinerArea::ForceMinerAdd(int index) {
    ++_minerCount;
    UpdateText();
    for (auto* button : minerButtons)
        if (button && button->minerIndex == index) button->gameObject()->SetActive(false);
}

// Adds up (mine speed + booster add) x slot multiplier x income multiplier over the counted
// miners. With speed 3, add 1, slots 1.0 and 1.5 and income 2, that is 8 + 12 = 20. No data or no
// miners gives 0.
int InGameMinerArea::GetTotalMinerSpeed() const {
    auto* data = detail::Data();
    if (!data || _minerCount <= 0) return 0;
    float mineSpeed = 0;
    try {
        mineSpeed = data->GetMinerMineSpeed();
    } catch (const std::exception& e) {
        base::LogError(std::string("[InGameMinerArea] No miner data: ") + e.what());
        return 0;
    }
    const float add = static_cast<float>(TeamBoosterManager::DataFor(Teams::Blue).minerAddValue);
    float sum = 0;
    for (int i = 0; i < _minerCount; ++i) {
        // A slot whose multiplier is missing or cannot be read counts at plain speed instead of
        // dropping out of the sum.
        float slot = 1;
        if (data->minerDataContainer) {
            try {
                slot = data->minerDataContainer->GetMinerSpeedGeneralMultiplier(i);
            } catch (const std::exception& e) {
                base::LogError(std::string("[InGameMinerArea] ") + e.what());
            }
        }
        sum += (mineSpeed + add) * slot * TeamBoosterManager::DataFor(Teams::Blue).goldIncomeMultiplier;
    }
    // The fraction is cut once, after summing: two miners at 1.5 give 3, where cutting each first
    // would give 2.
    return engine::Mathf::TruncToInt(sum);
}

void InGameMinerArea::UpdateText() {
    if (!goldPerSecondText) return;
    using Game::Scripts::SDK::Localization::GameLocalizationManager;
    // The answer may come frames later, so the text is checked again inside the callback and the
    // speed is not computed beforehand.
    GameLocalizationManager::Localize(*this, "Second", [this](std::string second) {
        if (goldPerSecondText)
            goldPerSecondText->text = "(" + std::to_string(GetTotalMinerSpeed()) + "/" + second + ")";
    });
}

namespace {

Level::AddMinerButton* BuildButton(engine::Transform& parent, const char* name, int slot, bool rewarded,
                                   Level::PlayerMinersManager* miners) {
    auto* object = engine::GameObject::Create(name, &parent);
    auto* button = object->AddComponent<Level::AddMinerButton>();
    button->isRewarded = rewarded;
    button->minerIndex = slot;
    button->addMinerButton = object->AddComponent<engine::Button>();
    button->addMinerPurchaseText = engine::GameObject::Create("Price", &object->transform())->AddComponent<engine::Text>();
    if (rewarded) {
        button->rewardedAdMark = engine::GameObject::Create("AdMark", &object->transform());
        button->skipTicketMark = engine::GameObject::Create("TicketMark", &object->transform());
    }
    button->_playerMinersManager = miners;
    return button;
}

}  // namespace

InGameMinerArea* BuildInGameMinerArea(engine::Transform* parent, Level::PlayerMinersManager* miners, int minerSlots) {
    auto* object = engine::GameObject::Create("InGameMinerArea", parent);
    auto* area = object->AddComponent<InGameMinerArea>();
    area->_playerMinersManager = miners;
    area->goldPerSecondText = engine::GameObject::Create("GoldPerSecond", &object->transform())->AddComponent<engine::Text>();
    // The last slot is the extra one. Four slots give plain buttons for 1 and 2 and a pair for 3;
    // two slots give only the pair, and a single slot gives no button.
    const int extra = minerSlots - 1;
    for (int slot = 1; slot < extra; ++slot)
        area->minerButtons.push_back(BuildButton(object->transform(), "AddMinerButton", slot, false, miners));
    if (extra >= 1) {
        // Each variant sits in a holder of its own. Initialize switches the holders and
        // ForceMinerAdd the buttons inside, so choosing a variant never brings back a button that
        // was hidden for its slot.
        area->minerAddRewardedButton = engine::GameObject::Create("ExtraMinerRewarded", &object->transform());
        area->minerButtons.push_back(BuildButton(area->minerAddRewardedButton->transform(), "AddMinerButton", extra, true, miners));
        area->minerAddNoneRewardedButton = engine::GameObject::Create("ExtraMiner", &object->transform());
        area->minerButtons.push_back(BuildButton(area->minerAddNoneRewardedButton->transform(), "AddMinerButton", extra, false, miners));
    }
    // The link back lets a forced add made through the miners manager reach this area.
    if (miners) miners->inGameMinerArea = area;
    return area;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
