/*
 * Picks the face of a rewarded offer from the saved ticket count, read afresh on each call; a
 * missing count reads as 0, giving the advertisement face.
 */
#include "game/ui/PanelFaces.h"

#include "engine/Preferences.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/PrefKeys.h"

namespace Game::Scripts::QuarryRaiders::UI {

bool HoldsSkipTicket() { return engine::PlayerPrefs::GetInt(PrefKeys::Currency(CurrencyManager::kSkipTicket), 0) > 0; }

void ShowRewardedFace(engine::GameObject* adFace, engine::GameObject* ticketFace) {
    const bool ticket = HoldsSkipTicket();
    Show(ticketFace, ticket);
    Show(adFace, !ticket);
}

}  // namespace Game::Scripts::QuarryRaiders::UI
