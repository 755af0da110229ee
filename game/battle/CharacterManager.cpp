#include "game/battle/CharacterManager.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CharacterInformationDataContainer.h"
#include "game/battle/Health.h"
#include "game/battle/ThemeDataContainer.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

CharacterManager* CharacterManager::Instance = nullptr;

namespace {
bool AliveOpponent(const CharacterBase* c) { return c && c->health && c->health->Alive(); }
template <typename T>
bool Contains(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
template <typename T>
void Remove(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

CharacterManager::~CharacterManager() {
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::InitTest() {
    if (Instance && Instance != this && Instance->IsAlive()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void CharacterManager::Initialize() {
    if (auto* bus = battle::Bus()) {
        bus->Register(EventTypes::CharacterSpawn, EventHandler::Of<&CharacterManager::OnCharacterSpawn>(this), true);
        bus->Register(EventTypes::LevelEnded, EventHandler::Of<&CharacterManager::LevelEnded>(this), true);
    }
    if (auto* data = battle::Data()) _characterInformationDataContainer = data->characterInformationDataContainer;
    characterCheckDisposable.Dispose();
    characterCheckDisposable = StartTimer(0.2f, [this] { CheckAllPlayer(); }, engine::Clock::Game, true);
}

void CharacterManager::LevelEnded(const EventArgsPtr&) { characterCheckDisposable.Dispose(); }

void CharacterManager::OnCharacterSpawn(const EventArgsPtr& args) {
    auto* payload = ArgsIf<CharacterBaseArgs>(args);
    if (!payload || !payload->Value) return;
    auto* c = payload->Value;
    if (c->team() == Teams::Blue) {
        if (!Contains(activePlayerCharacters, c)) activePlayerCharacters.push_back(c);
    } else {
        if (!Contains(activeEnemyCharacters, c)) activeEnemyCharacters.push_back(c);
        Remove(spawnedEnemyCharacters, c);
    }
}

int CharacterManager::TowerCost(CharacterType type) { return IsBossType(type) ? 50 : 1; }

CharacterType CharacterManager::ThemeBoss(int themeIndex) {
    switch (themeIndex) {
        case 0: return CharacterType::RedBoss1;
        case 1: return CharacterType::RedBoss2;
        case 2: return CharacterType::RedBoss3;
        case 3: return CharacterType::RedBoss4;
        default: return CharacterType::RedBoss2;
    }
}

CharacterBase* CharacterManager::Spawn(CharacterType type, engine::Transform* startPoint,
                                       const std::vector<engine::Transform*>& points, int& counter, bool enemy) {
    auto* data = battle::Data();
    auto container = _characterInformationDataContainer
                         ? _characterInformationDataContainer
                         : (data ? data->characterInformationDataContainer : nullptr);
    const CharacterInformation* info = container ? container->Find(type) : nullptr;
    if (!info) {
        base::LogError("[CharacterManager] No character information for " + std::string(EnumName(type)) +
                       "; nothing spawned.");
        return nullptr;
    }
    if (points.empty()) {
        base::LogError("[CharacterManager] No spawn points for the " + std::string(enemy ? "red" : "blue") +
                       " team; nothing spawned.");
        return nullptr;
    }
    auto* go = battle::TakeFromPool(info->poolID);
    if (!go) return nullptr;
    auto* character = go->GetComponent<CharacterBase>();
    if (!character) {
        base::LogError("[CharacterManager] Pool " + std::string(EnumName(info->poolID)) + " holds no character.");
        return nullptr;
    }
    if (startPoint) go->transform().position(startPoint->position());
    character->Initialize(type);
    auto target = points[static_cast<std::size_t>(counter) % points.size()]->position();
    if (enemy && IsBossType(type)) {
        target.x += 2;
        target.z = 1;
    }
    if (enemy) spawnedEnemyCharacters.push_back(character);
    character->SpawnAction(target);
    ++counter;
    return character;
}

CharacterBase* CharacterManager::PlayerCharacterSpawn(CharacterType type) {
    return Spawn(type, playerSpawnStartPoint, playerSpawnPoints, _playerSpawnCounter, false);
}

CharacterBase* CharacterManager::EnemyCharacterSpawn(CharacterType type) {
    if (IsBossType(type)) {
        int themeIndex = 0;
        if (auto* data = battle::Data(); data && data->themeDataContainer)
            themeIndex = data->themeDataContainer->GetActiveTheme().themeIndex;
        type = ThemeBoss(themeIndex);
    }
    return Spawn(type, enemySpawnStartPoint, enemySpawnPoints, _enemySpawnCounter, true);
}

void CharacterManager::WaitingDisableCharacterAdd(CharacterBase* character) {
    if (character && !Contains(waitingDisableCharacters, character)) waitingDisableCharacters.push_back(character);
}

namespace {
CharacterBase* Nearest(const std::vector<CharacterBase*>& list, engine::Vector3 position) {
    CharacterBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* c : list) {
        if (!AliveOpponent(c)) continue;
        float d = (c->transform().position() - position).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

CharacterBase* Balanced(const std::vector<CharacterBase*>& list, engine::Vector3 position, float reach) {
    CharacterBase* best = nullptr;
    float bestDistance = 0;
    for (auto* c : list) {
        if (!AliveOpponent(c)) continue;
        float d = (c->transform().position() - position).magnitude();
        if (d >= reach) continue;
        if (!best || c->lockedCharacterCount < best->lockedCharacterCount ||
            (c->lockedCharacterCount == best->lockedCharacterCount && d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

CharacterBase* CharacterManager::GetNearestEnemy(engine::Vector3 position) const {
    return Nearest(activeEnemyCharacters, position);
}

CharacterBase* CharacterManager::GetNearestPlayer(engine::Vector3 position) const {
    return Nearest(activePlayerCharacters, position);
}

CharacterBase* CharacterManager::GetBalancedEnemy(engine::Vector3 position, const CharacterBase* characterBase) const {
    float reach = static_cast<float>(_bestLockDistanceLimit) + (characterBase ? characterBase->bestLookDistanceAddValue : 0);
    return Balanced(activeEnemyCharacters, position, reach);
}

CharacterBase* CharacterManager::GetBalancedPlayer(engine::Vector3 position) const {
    return Balanced(activePlayerCharacters, position, static_cast<float>(_bestLockDistanceLimit));
}

void CharacterManager::CheckDieCharacters() {
    for (auto* list : {&activePlayerCharacters, &activeEnemyCharacters}) {
        std::vector<CharacterBase*> keep;
        keep.reserve(list->size());
        auto current = *list;
        for (auto* c : current) {
            if (c->health && c->health->Alive()) {
                keep.push_back(c);
            } else {
                c->GoToPool();
            }
        }
        *list = std::move(keep);
    }
    auto waiting = std::move(waitingDisableCharacters);
    waitingDisableCharacters.clear();
    for (auto* c : waiting) {
        if (c->team() == Teams::Red) {
            Remove(activeEnemyCharacters, c);
            // One that escaped before it joined would otherwise be counted by the
            // wave spawner for ever.
            Remove(spawnedEnemyCharacters, c);
            c->ForceCloseCharacter();
            battle::Raise(EventTypes::PlayerHealthReduceRequest, std::make_shared<IntArgs>(TowerCost(c->characterType)));
            battle::Raise(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(c));
        } else if (Contains(activePlayerCharacters, c)) {
            Remove(activePlayerCharacters, c);
            c->ForceCloseCharacter();
            battle::Raise(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(c));
        }
    }
}

void CharacterManager::CheckAllPlayer() {
    CheckDieCharacters();
    if (activePlayerCharacters.empty() || activeEnemyCharacters.empty()) return;
    for (auto* c : activePlayerCharacters) c->lockedCharacterCount = 0;
    for (auto* c : activeEnemyCharacters) c->lockedCharacterCount = 0;
    auto blue = activePlayerCharacters;
    for (auto* c : blue) {
        auto position = c->transform().position();
        auto* candidate = GetBalancedEnemy(position, c);
        if (!candidate) candidate = GetNearestEnemy(position);
        if (!candidate) continue;
        c->SetTarget(candidate);
        ++candidate->lockedCharacterCount;
    }
    auto red = activeEnemyCharacters;
    for (auto* c : red) {
        auto position = c->transform().position();
        auto* candidate = GetBalancedPlayer(position);
        if (!candidate) candidate = GetNearestPlayer(position);
        if (!candidate) continue;
        c->SetTarget(candidate);
        ++candidate->lockedCharacterCount;
    }
}

float CharacterManager::PlayerSoldierRemoveAction() {
    auto fighters = activePlayerCharacters;
    std::size_t n = fighters.size();
    float step = n < 11 ? 0.2f : 0.15f;
    auto* data = battle::Data();
    for (std::size_t i = 0; i < n; ++i) {
        int price = 0;
        if (data && data->characterCardDataContainer) {
            if (const auto* card = data->characterCardDataContainer->GetCharacterCardData(fighters[i]->characterType))
                price = card->chartBasePurchasePrice;
        }
        fighters[i]->ForceCloseCharacterByBlueTeam(step * static_cast<float>(i + 1), price / 2);
    }
    activePlayerCharacters.clear();
    return step * static_cast<float>(n);
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
