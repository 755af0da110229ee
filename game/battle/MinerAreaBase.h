#pragma once
// The head-up display's miner area as the battle sees it. The area is part of
// the user interface, which sits above the battle, so the miners and the team
// boosters reach it through this face (game/ui's InGameMinerArea answers it).
#include "engine/Component.h"

namespace Game::Scripts::QuarryRaiders::Level {

class MinerAreaBase : public engine::Component {
public:
    // A miner of slot `index` was put to work without a purchase.
    virtual void ForceMinerAdd(int index) = 0;
    // The miners' speed changed (the miner speed booster started or ended).
    virtual void UpdateMinerData() = 0;
};

}  // namespace Game::Scripts::QuarryRaiders::Level
