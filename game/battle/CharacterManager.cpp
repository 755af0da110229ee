#include "game/battle/CharacterManager.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/Health.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"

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
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::CharacterSpawn, EventHandler::Of<&CharacterManager::OnCharacterSpawn>(this), true);
        bus->Register(EventTypes::LevelEnded, EventHandler::Of<&CharacterManager::LevelEnded>(this), true);
    }
    if (auto* data = detail::Data()) _characterInformationDataContainer = data->characterInformationDataContainer;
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
    auto* data = detail::Data();
    auto container = _characterInformationDataContainer
                         ? _characterInformationDataContainer
                         : (data ? data->characterInformationDataContainer : nullptr);
    const CharacterInformation* info = container ? container->Find(type) : nullptr;
    if (!info) {
        base::LogError("[CharacterManager] No character information for " + std::string(base::EnumName(type)) +
                       "; nothing spawned.");
        return nullptr;
    }
    if (points.empty()) {
        if (!_reportedNoSpawnPoints[enemy ? 1 : 0]) {
            _reportedNoSpawnPoints[enemy ? 1 : 0] = true;
            base::LogError("[CharacterManager] No spawn points for the " + std::string(enemy ? "red" : "blue") +
                           " team; nothing is spawned there.");
        }
        return nullptr;
    }
    auto* go = detail::TakeFromPool(info->poolID);
    if (!go) return nullptr;
    auto* character = go->GetComponent<CharacterBase>();
    if (!character) {
        base::LogError("[CharacterManager] Pool " + std::string(base::EnumName(info->poolID)) + " holds no character.");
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
        if (auto* data = detail::Data(); data && data->themeDataContainer)
            themeIndex = data->themeDataContainer->GetActiveTheme().themeIndex;
        type = ThemeBoss(themeIndex);
    }
    return Spawn(type, enemySpawnStartPoint, enemySpawnPoints, _enemySpawnCounter, true);
}

void CharacterManager::WaitingDisableCharacterAdd(CharacterBase* character) {
    if (character && !Contains(waitingDisableCharacters, character)) waitingDisableCharacters.push_back(character);
}

namespace {
// One opponent as a targeting pass sees it: positions are read once per pass.
struct Candidate {
    CharacterBase* character;
    engine::Vector3 position;
    bool alive;
};

std::vector<Candidate> Candidates(const std::vector<CharacterBase*>& list) {
    std::vector<Candidate> out;
    out.reserve(list.size());
    for (auto* c : list) out.push_back({c, c->transform().position(), AliveOpponent(c)});
    return out;
}

// Squared distances order the same way as distances; ties keep the earlier one.
CharacterBase* Nearest(const std::vector<Candidate>& list, engine::Vector3 position) {
    CharacterBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& c : list) {
        if (!c.alive) continue;
        float d = (c.position - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = c.character;
        }
    }
    return best;
}

CharacterBase* Balanced(const std::vector<Candidate>& list, engine::Vector3 position, float reach) {
    CharacterBase* best = nullptr;
    float bestDistance = 0;
    float reachSquared = reach * reach;
    for (const auto& c : list) {
        if (!c.alive || reach <= 0) continue;
        float d = (c.position - position).sqrMagnitude();
        if (d >= reachSquared) continue;
        int locked = c.character->lockedCharacterCount;
        if (!best || locked < best->lockedCharacterCount || (locked == best->lockedCharacterCount && d < bestDistance)) {
            best = c.character;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

CharacterBase* CharacterManager::GetNearestEnemy(engine::Vector3 position) const {
    return Nearest(Candidates(activeEnemyCharacters), position);
}

CharacterBase* CharacterManager::GetNearestPlayer(engine::Vector3 position) const {
    return Nearest(Candidates(activePlayerCharacters), position);
}

CharacterBase* CharacterManager::GetBalancedEnemy(engine::Vector3 position, const CharacterBase* characterBase) const {
    float reach = static_cast<float>(_bestLockDistanceLimit) + (characterBase ? characterBase->bestLookDistanceAddValue : 0);
    return Balanced(Candidates(activeEnemyCharacters), position, reach);
}

CharacterBase* CharacterManager::GetBalancedPlayer(engine::Vector3 position) const {
    return Balanced(Candidates(activePlayerCharacters), position, static_cast<float>(_bestLockDistanceLimit));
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
            detail::Raise(EventTypes::PlayerHealthReduceRequest, std::make_shared<IntArgs>(TowerCost(c->characterType)));
            detail::Raise(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(c));
        } else if (Contains(activePlayerCharacters, c)) {
            Remove(activePlayerCharacters, c);
            c->ForceCloseCharacter();
            detail::Raise(EventTypes::CharacterDie, std::make_shared<CharacterBaseArgs>(c));
        }
    }
}

void CharacterManager::CheckAllPlayer() {
    CheckDieCharacters();
    if (activePlayerCharacters.empty() || activeEnemyCharacters.empty()) return;
    for (auto* c : activePlayerCharacters) c->lockedCharacterCount = 0;
    for (auto* c : activeEnemyCharacters) c->lockedCharacterCount = 0;
    // Fighters do not move during the pass, so positions and liveness are read once.
    auto blue = Candidates(activePlayerCharacters);
    auto red = Candidates(activeEnemyCharacters);
    float limit = static_cast<float>(_bestLockDistanceLimit);
    for (const auto& b : blue) {
        auto* candidate = Balanced(red, b.position, limit + b.character->bestLookDistanceAddValue);
        if (!candidate) candidate = Nearest(red, b.position);
        if (!candidate) continue;
        b.character->SetTarget(candidate);
        ++candidate->lockedCharacterCount;
    }
    for (const auto& r : red) {
        auto* candidate = Balanced(blue, r.position, limit);
        if (!candidate) candidate = Nearest(blue, r.position);
        if (!candidate) continue;
        r.character->SetTarget(candidate);
        ++candidate->lockedCharacterCount;
    }
}

float CharacterManager::PlayerSoldierRemoveAction() {
    auto fighters = activePlayerCharacters;
    std::size_t n = fighters.size();
    float step = n < 11 ? 0.2f : 0.15f;
    auto* data = detail::Data();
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
