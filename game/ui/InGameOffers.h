#pragma once
// The level's purchase panels as the level scene is built with them: the two
// booster panels, the in-level shop and the skip-ticket offer, wired to the
// controller that opens the last two. The shop and the skip-ticket offer take
// their product buttons from the authored shop layout (game/ui/ShopPrefabs.h).
#include "engine/GameObject.h"
#include "game/ui/ShopPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

class BoosterBuyPanel;
class BoosterBuyPanelWithRewarded;
class InGameOfferPanelController;
class SpecialOffer3SkipItInGame;

struct InGameOffers {
    InGameOfferPanelController* controller = nullptr;
    BoosterBuyPanel* boosterBuyPanel = nullptr;
    BoosterBuyPanelWithRewarded* boosterBuyPanelWithRewarded = nullptr;
    MainMenu::ShopPanel* shop = nullptr;
    SpecialOffer3SkipItInGame* skipTicketOffer = nullptr;
};

// The panels under `parent`, hidden and wired to each other and to `controller`
// (the level panels' one); nothing is started.
InGameOffers BuildInGameOffers(engine::Transform* parent, const ShopLayout& layout,
                               InGameOfferPanelController& controller);

}  // namespace Game::Scripts::QuarryRaiders::UI
