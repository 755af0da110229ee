#pragma once
// A hero figure in the main menu: dressed in the skin of its evolve stage,
// shown once its unlock card has been shown (or when forced open), with a mark
// while the player can afford its next upgrade.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

namespace engine {
class SkeletonGraphic;
}

namespace Game::Scripts::QuarryRaiders {

class CharacterVisual : public engine::Component, public IInitializable {
public:
    FightSystem::CharacterType characterType = FightSystem::CharacterType::BlueMelee;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;  // the figure
    engine::GameObject* upgradeVisual = nullptr;         // the affordable-upgrade mark
    bool forceOpen = false;

    void Initialize() override;
    void CharacterUpdate(const EventArgsPtr& args);
};

}  // namespace Game::Scripts::QuarryRaiders
