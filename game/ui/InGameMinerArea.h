#pragma once
// The head-up display's miner area: the gold-per-second readout of the working
// miners and the add-miner buttons, with the extra add-miner button in its
// rewarded or plain variant as remote configuration says.
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/battle/AddMinerButton.h"
#include "game/battle/MinerAreaBase.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders::Level {
class PlayerMinersManager;
}

namespace Game::Scripts::QuarryRaiders::UI {

class InGameMinerArea : public Level::MinerAreaBase, public IInitializable {
public:
    engine::Text* goldPerSecondText = nullptr;
    std::vector<Level::AddMinerButton*> minerButtons;
    engine::GameObject* minerAddRewardedButton = nullptr;
    engine::GameObject* minerAddNoneRewardedButton = nullptr;
    engine::Ref<Level::PlayerMinersManager> _playerMinersManager;
    int _minerCount = 0;  // miners the area counts as working; only grows

    void Initialize() override;
    void MinerPurchase(const EventArgsPtr& args);
    void ForceMinerAdd(int index) override;
    void UpdateMinerData() override { UpdateText(); }
    void BoosterAdd(const EventArgsPtr&) { UpdateText(); }
    void SetTexts(const EventArgsPtr&) { UpdateText(); }
    // Gold per second of the counted miners, cut toward zero.
    int GetTotalMinerSpeed() const;
    // "(" + gold per second + "/" + the localized "Second" + ")", the speed taken
    // when the word arrives.
    void UpdateText();
};

// The miner area under `parent`, for a field of `minerSlots` miners: a gold
// button for every slot but the first (whose miner starts the level working),
// and the last slot's rewarded and plain variants as the extra button. Nothing
// is started.
InGameMinerArea* BuildInGameMinerArea(engine::Transform* parent, Level::PlayerMinersManager* miners, int minerSlots);

}  // namespace Game::Scripts::QuarryRaiders::UI
