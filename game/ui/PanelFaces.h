#pragma once
// Showing and hiding the parts of a panel, any of which a scene may leave out,
// and the two faces of every rewarded offer: an advertisement face while the
// player holds no skip ticket, a ticket face while one is held.
#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders::UI {

inline void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
inline void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// Saved "Currency3" above 0.
bool HoldsSkipTicket();
// The ticket face while a ticket is held, else the advertisement face.
void ShowRewardedFace(engine::GameObject* adFace, engine::GameObject* ticketFace);

}  // namespace Game::Scripts::QuarryRaiders::UI
