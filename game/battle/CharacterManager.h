#pragma once
// The level scene's register of fighters: spawns them from the pools at the
// lane's spawn points, keeps both teams' lists, and every 0.2 s removes the
// dead and the escaped, charges the tower for red fighters that got through and
// proposes a target to every fighter.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class CharacterInformationDataContainer;

namespace Game::Scripts::QuarryRaiders::FightSystem {

class CharacterBase;

// The balanced target choice of one side of a targeting pass, on what the pass
// reads of the fighters. Each attacker in turn gets the opponent with the
// fewest attackers so far among the living ones closer than its reach, the
// nearer at equal counts; with none in reach, the nearest living one; the one
// earlier in the list wins a tie. Opponents sit in a tree kept with their
// attacker counts, so a pass costs n log n rather than n squared.
// Positions and reaches must be finite.
struct TargetPass {
    struct Fighter {
        engine::Vector3 position;
        bool alive = true;
        float reach = 0;  // read for attackers only
    };
    // chosen[i]: the opponent index given to attacker i, or -1 when none lives.
    static void Pick(const std::vector<Fighter>& attackers, const std::vector<Fighter>& opponents,
                     std::vector<int>& chosen);
};

class CharacterManager : public engine::Component, public IInitializable, public engine::IInjectable {
public:
    static CharacterManager* Instance;
    ~CharacterManager() override;

    engine::Transform* blueTeamOutSidePoint = nullptr;
    engine::Transform* redTeamOutSidePoint = nullptr;
    engine::Transform* playerSpawnStartPoint = nullptr;
    engine::Transform* enemySpawnStartPoint = nullptr;
    std::vector<engine::Transform*> playerSpawnPoints;
    std::vector<engine::Transform*> enemySpawnPoints;
    std::vector<CharacterBase*> activePlayerCharacters;
    std::vector<CharacterBase*> activeEnemyCharacters;
    std::vector<CharacterBase*> spawnedEnemyCharacters;
    std::vector<CharacterBase*> waitingDisableCharacters;
    int _playerSpawnCounter = 0;
    int _enemySpawnCounter = 0;
    int _bestLockDistanceLimit = 3;
    engine::TimerHandle characterCheckDisposable;
    std::shared_ptr<CharacterInformationDataContainer> _characterInformationDataContainer;

    void InitTest();
    // The scene container's injection hook: the same registration as InitTest.
    void Inject(engine::SceneRegistry&) override { InitTest(); }
    void Initialize() override;
    void LevelEnded(const EventArgsPtr& args);
    void OnCharacterSpawn(const EventArgsPtr& args);

    CharacterBase* PlayerCharacterSpawn(CharacterType type);
    CharacterBase* EnemyCharacterSpawn(CharacterType type);
    void WaitingDisableCharacterAdd(CharacterBase* character);

    CharacterBase* GetNearestEnemy(engine::Vector3 position) const;
    CharacterBase* GetNearestPlayer(engine::Vector3 position) const;
    CharacterBase* GetBalancedEnemy(engine::Vector3 position, const CharacterBase* characterBase) const;
    CharacterBase* GetBalancedPlayer(engine::Vector3 position) const;

    float PlayerSoldierRemoveAction();
    void CheckAllPlayer();
    void CheckDieCharacters();

    // Tower cost of an escaped red fighter, and the boss of a theme index.
    static int TowerCost(CharacterType type);
    static CharacterType ThemeBoss(int themeIndex);

    void OnDestroy() override;

private:
    CharacterBase* Spawn(CharacterType type, engine::Transform* startPoint,
                         const std::vector<engine::Transform*>& points, int& counter, bool enemy);
    // An empty spawn-point list is reported once per side, not on every spawn of a wave.
    bool _reportedNoSpawnPoints[2] = {false, false};
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
