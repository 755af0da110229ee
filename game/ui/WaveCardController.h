#pragma once
// One dealt wave-end booster card (its picture, title, description, rarity
// label and the badges of a card taken through a rewarded advertisement or a
// skip ticket), and one preview of the cards picked so far in the level.
#include <optional>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/data/BoosterCardDataContainer.h"

class PunchAnim;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

class WaveCardController : public engine::Component, public IInitializable {
public:
    FightSystem::BoosterCardType myBoosterCardType{};
    engine::Image* cardImage = nullptr;
    engine::Text* cardTitle = nullptr;
    engine::Text* cardDescription = nullptr;
    engine::Text* cardRareObject = nullptr;
    engine::Text* cardEpicObject = nullptr;
    engine::Text* cardLegendaryObject = nullptr;
    engine::GameObject* addFreeObject = nullptr;
    engine::GameObject* addUseObject = nullptr;  // may be absent
    engine::Button* cardButton = nullptr;
    // The dealt card's row; none when the table has no row of its type.
    std::optional<BoosterCardData> myBoosterCardData;

    void Initialize() override;
    void SetCard(FightSystem::BoosterCardType boosterCardType);
    void UpdateText(const BoosterCardData& data);
    // A rewarded card shows its skip-ticket face while a ticket is held.
    void SetToken();
    void RewardedTicketUpdate(const EventArgsPtr&) { SetToken(); }
};

class PreviewCardImage : public engine::Component {
public:
    FightSystem::BoosterCardType boosterCardType{};
    engine::Text* cardAmountText = nullptr;
    int cardAmount = 0;
    PunchAnim* punchAnim = nullptr;  // may be absent

    // One more copy of this card was picked: shown, with "x" and the count from the second on.
    void SelectedCard();
};

}  // namespace Game::Scripts::QuarryRaiders::UI
