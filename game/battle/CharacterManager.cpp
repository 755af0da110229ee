/*
 * Spawning takes a character from its pool, initializes it and sends it towards a spawn point. A
 * CharacterSpawn event then puts it in its side's active list, which for red also takes it off the
 * spawned list. A 0.2 s timer, armed by Initialize and disposed at level end, drives the rest: it
 * clears out the dead and the escaped, then proposes a target to the fighters of both sides. A
 * pass prefers the opponent with the fewest attackers within reach and falls back to the nearest,
 * using a k-d tree or, for input the tree cannot take, a plain scan. Both record their choices in
 * lockedCharacterCount, so that count is only meaningful relative to the last pass.
 */
#include "game/battle/CharacterManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
bool AliveOpponent(const CharacterBase* c) { return c && c->HealthAlive(); }
template <typename T>
bool Contains(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
// Erases all occurrences and does nothing when x is absent, so callers need not check first.
template <typename T>
void Remove(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// The comparison matters: a duplicate manager being destroyed must not clear the pointer to the
// one in use.
CharacterManager::~CharacterManager() {
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The first living manager keeps the role. A later one destroys its own game object and leaves
// Instance alone; one that finds no manager, or one no longer alive, takes over.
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
    // Without data at this point the container stays as it was; Spawn then looks it up again for
    // itself.
    if (auto* data = detail::Data()) _characterInformationDataContainer = data->characterInformationDataContainer;
    // Disposing first keeps a second Initialize from leaving two timers running the check.
    characterCheckDisposable.Dispose();
    characterCheckDisposable = StartTimer(0.2f, [this] { CheckAllPlayer(); }, engine::Clock::Game, true);
}

// Stops the periodic clearing and retargeting until Initialize arms the timer again.
void CharacterManager::LevelEnded(const EventArgsPtr&) { characterCheckDisposable.Dispose(); }

// Safe to receive twice for one character, because each list is checked before the push. A red
// fighter moves from the spawned list to the active one here, and only from then on can a pass
// target it.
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

// The amount sent with PlayerHealthReduceRequest when a red fighter escapes.
int CharacterManager::TowerCost(CharacterType type) { return IsBossType(type) ? 50 : 1; }

// Indexes outside 0 to 3 fall back to RedBoss2, not to the first boss.
CharacterType CharacterManager::ThemeBoss(int themeIndex) {
    switch (themeIndex) {
        case 0: return CharacterType::RedBoss1;
        case 1: return CharacterType::RedBoss2;
        case 2: return CharacterType::RedBoss3;
        case 3: return CharacterType::RedBoss4;
        default: return CharacterType::RedBoss2;
    }
}

// The counter is the calling team's own and advances only on a successful spawn, so a failed one
// does not use up a spawn point. The result is null when the type has no information, the team has
// no points, or the pool yields no character.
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
        // Reported once per team (slot 1 red, slot 0 blue), since every later spawn attempt would
        // hit the same condition and flood the log.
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
    // Spawn points are used in turn: with 3 points and a counter of 5, 5 % 3 picks the point at
    // index 2. The position is a copy, so the boss offset below does not move the point itself.
    auto target = points[static_cast<std::size_t>(counter) % points.size()]->position();
    if (enemy && IsBossType(type)) {
        target.x += 2;
        target.z = 1;
    }
    // Listed before SpawnAction so that a join raised during that call finds the entry to remove.
    // The other way round, the fighter would stay in the spawned list after joining.
    if (enemy) spawnedEnemyCharacters.push_back(character);
    character->SpawnAction(target);
    ++counter;
    return character;
}

CharacterBase* CharacterManager::PlayerCharacterSpawn(CharacterType type) {
    return Spawn(type, playerSpawnStartPoint, playerSpawnPoints, _playerSpawnCounter, false);
}

// A request for any boss is only a request for "a boss": the active theme decides which one.
// Without theme data the index stays 0, which gives RedBoss1.
CharacterBase* CharacterManager::EnemyCharacterSpawn(CharacterType type) {
    if (IsBossType(type)) {
        int themeIndex = 0;
        if (auto* data = detail::Data(); data && data->themeDataContainer)
            themeIndex = data->themeDataContainer->GetActiveTheme().themeIndex;
        type = ThemeBoss(themeIndex);
    }
    return Spawn(type, enemySpawnStartPoint, enemySpawnPoints, _enemySpawnCounter, true);
}

// Only queues the character; CheckDieCharacters closes it on its next run. Repeated calls before
// then count once.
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

// Keeps list order and includes the dead, marked as such, so index i here is index i in the source
// list. The tree's results are mapped back to characters through that.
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
        // Starting from infinity with a strict comparison means an opponent at an infinite or NaN
        // distance is not chosen, and the result may be null even with living opponents.
        if (d < bestDistance) {
            bestDistance = d;
            best = c.character;
        }
    }
    return best;
}

// Locks outrank distance: with a reach of 5, an opponent 4 away with no attackers beats one 2 away
// with one. The counts are read live from the characters, so choices made earlier in a pass
// already weigh in.
CharacterBase* Balanced(const std::vector<Candidate>& list, engine::Vector3 position, float reach) {
    CharacterBase* best = nullptr;
    float bestDistance = 0;
    float reachSquared = reach * reach;
    for (const auto& c : list) {
        // The sign has to be tested before relying on the square: a reach of -3 would otherwise
        // act like 3.
        if (!c.alive || reach <= 0) continue;
        float d = (c.position - position).sqrMagnitude();
        // Reach is exclusive; an opponent exactly at that distance is out.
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

// Unlike a targeting pass, this does not fall back to the nearest: with nobody in reach it returns
// null. It ranks by the lock counts as they currently stand on the characters.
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
        // Walks a copy and replaces the list afterwards, so a GoToPool that touches the list
        // cannot invalidate the loop. The list ends up holding exactly the survivors.
        auto current = *list;
        for (auto* c : current) {
            if (c->HealthAlive()) {
                keep.push_back(c);
            } else {
                c->GoToPool();
            }
        }
        *list = std::move(keep);
    }
    // The queue is taken out whole, so a character queued while this loop runs waits for the next
    // check. The clear gives the moved-from vector a definite empty state.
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

namespace {

// The opponents of a pass in a k-d tree whose nodes know the fewest attackers
// below them, so one search finds the fewest-locked opponent in reach, or the
// nearest, without looking at most of them. Distances are the squared ones a
// plain scan compares, computed the same way; a node is passed over only when
// no point in its box can come out ahead, so the choice (ties included) is the
// one a scan of the whole list makes.
class OpponentTree {
public:
    // Only the living become points, but each keeps its index in the opponents list. For living,
    // dead, living, the points carry indexes 0 and 2, and _slotOf[1] stays -1.
    explicit OpponentTree(const std::vector<TargetPass::Fighter>& opponents) {
        for (std::size_t i = 0; i < opponents.size(); ++i)
            if (opponents[i].alive) _points.push_back({opponents[i].position, static_cast<int>(i), 0});
        _slotOf.assign(opponents.size(), -1);
        // Sized before Build, which writes each leaf's id into it.
        _leafOf.resize(_points.size());
        if (!_points.empty()) Build(0, static_cast<int>(_points.size()), -1);
        // Filled only after Build, because the partitioning there reorders _points.
        for (std::size_t k = 0; k < _points.size(); ++k) _slotOf[static_cast<std::size_t>(_points[k].index)] = static_cast<int>(k);
    }

    bool Empty() const { return _points.empty(); }

    // Fewest locks among those closer than `reach`, then nearest, then first; -1 for none.
    int Balanced(engine::Vector3 at, float reach) const {
        if (_points.empty() || reach <= 0) return -1;
        Best best;
        // The search starts at node 0, which is the root because Build reserves a node's place
        // before those of its children.
        SearchBalanced(0, at, reach * reach, best);
        return best.slot < 0 ? -1 : _points[static_cast<std::size_t>(best.slot)].index;
    }

    int Nearest(engine::Vector3 at) const {
        if (_points.empty()) return -1;
        Best best;
        SearchNearest(0, at, best);
        return best.slot < 0 ? -1 : _points[static_cast<std::size_t>(best.slot)].index;
    }

    // Takes an opponent index and requires a living one, since a dead one has no slot. The lock is
    // added to the point, then the fewest count is recomputed from its leaf upwards.
    void Lock(int index) {
        const int slot = _slotOf[static_cast<std::size_t>(index)];
        ++_points[static_cast<std::size_t>(slot)].lock;
        for (int n = _leafOf[static_cast<std::size_t>(slot)]; n >= 0; n = _nodes[static_cast<std::size_t>(n)].parent) {
            Node& node = _nodes[static_cast<std::size_t>(n)];
            int fewest = std::numeric_limits<int>::max();
            if (node.left < 0) {
                for (int k = node.begin; k < node.end; ++k) fewest = std::min(fewest, _points[static_cast<std::size_t>(k)].lock);
            } else {
                fewest = std::min(_nodes[static_cast<std::size_t>(node.left)].fewest, _nodes[static_cast<std::size_t>(node.right)].fewest);
            }
            // An ancestor depends on this node only through its fewest count, so an unchanged
            // count ends the climb. In a leaf with locks 0, 0 and 1, locking the first leaves the
            // fewest at 0 and nothing above needs updating.
            if (fewest == node.fewest) break;
            node.fewest = fewest;
        }
    }

private:
    static constexpr int kLeaf = 8;
    // Bounds are kept a hair generous, so no rounding of the two computations can pass over a winner.
    static constexpr float kSlack = 1.0001f;

    // index is the place in the opponents list, not in _points. lock starts at 0 and is the tree's
    // own count, separate from the one on the character.
    struct Point {
        engine::Vector3 position;
        int index;
        int lock;
    };
    // Covers the points from begin up to but not including end. A negative left marks a leaf;
    // inner nodes have both children. The initial fewest of 0 is right because points start
    // without locks.
    struct Node {
        engine::Vector3 lo, hi;
        int begin, end;
        int left = -1, right = -1, parent = -1;
        int fewest = 0;
    };
    // While slot is -1 nothing has been found and the other fields mean nothing. index is kept to
    // settle ties.
    struct Best {
        int slot = -1;
        int lock = 0;
        float distance = 0;
        int index = 0;
    };

    static float Distance(engine::Vector3 a, engine::Vector3 at) { return (a - at).sqrMagnitude(); }

    // The smallest squared distance from `at` to the box: never above that of a point inside.
    static float BoxDistance(const Node& n, engine::Vector3 at) {
        // The gap along one axis is zero inside the box: for a box from 2 to 5, p = 1 gives 1, p =
        // 7 gives 2 and p = 3 gives 0.
        auto gap = [](float p, float lo, float hi) { return p < lo ? lo - p : (p > hi ? p - hi : 0.0f); };
        return engine::Vector3(gap(at.x, n.lo.x, n.hi.x), gap(at.y, n.lo.y, n.hi.y), gap(at.z, n.lo.z, n.hi.z)).sqrMagnitude();
    }

    int Build(int begin, int end, int parent) {
        const int id = static_cast<int>(_nodes.size());
        // Reserves the id now but fills a local Node, because the recursive calls grow _nodes and
        // could leave a reference into it dangling. The finished node is stored at the end.
        _nodes.push_back({});
        Node node;
        node.begin = begin;
        node.end = end;
        node.parent = parent;
        node.lo = node.hi = _points[static_cast<std::size_t>(begin)].position;
        for (int k = begin + 1; k < end; ++k) {
            const auto p = _points[static_cast<std::size_t>(k)].position;
            node.lo = engine::Vector3::Min(node.lo, p);
            node.hi = engine::Vector3::Max(node.hi, p);
        }
        if (end - begin <= kLeaf) {
            for (int k = begin; k < end; ++k) _leafOf[static_cast<std::size_t>(k)] = id;
        } else {
            const engine::Vector3 size = node.hi - node.lo;
            const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
            // Splits at the median along the box's longest side, so both halves are non-empty and
            // the depth stays logarithmic. 20 points become 10 and 10, then four leaves of 5.
            const int mid = (begin + end) / 2;
            // Points with equal coordinates may land on either side. That is harmless, as the
            // searches judge by each node's box and not by a splitting plane.
            std::nth_element(_points.begin() + begin, _points.begin() + mid, _points.begin() + end,
                             [axis](const Point& a, const Point& b) { return a.position[axis] < b.position[axis]; });
            node.left = Build(begin, mid, id);
            node.right = Build(mid, end, id);
        }
        _nodes[static_cast<std::size_t>(id)] = node;
        return id;
    }

    // The children nearer `at` first.
    std::pair<int, int> Order(const Node& n, engine::Vector3 at, float& nearBound, float& farBound) const {
        const Node& l = _nodes[static_cast<std::size_t>(n.left)];
        const Node& r = _nodes[static_cast<std::size_t>(n.right)];
        float dl = BoxDistance(l, at), dr = BoxDistance(r, at);
        // Equal bounds keep the left child first; the order affects only how much is visited, not
        // the choice.
        if (dr < dl) {
            nearBound = dr;
            farBound = dl;
            return {n.right, n.left};
        }
        nearBound = dl;
        farBound = dr;
        return {n.left, n.right};
    }

    // Whether a node whose box is `bound` away and whose fewest lock is `fewest` may hold a better choice.
    static bool MayBeat(const Best& best, int fewest, float bound) {
        if (best.slot < 0) return true;
        // Fewer locks win at any distance, so distance decides only on equal counts. With a best
        // of 1 lock at squared distance 4, a node with fewest 0 is visited however far, one with
        // fewest 2 is skipped, and one with fewest 1 is visited up to a bound of about 4.0004.
        if (fewest != best.lock) return fewest < best.lock;
        return !(bound > best.distance * kSlack);
    }

    void SearchBalanced(int id, engine::Vector3 at, float reachSquared, Best& best) const {
        const Node& n = _nodes[static_cast<std::size_t>(id)];
        if (n.left < 0) {
            for (int k = n.begin; k < n.end; ++k) {
                const Point& p = _points[static_cast<std::size_t>(k)];
                // More locks cannot win whatever the distance, so the distance is not even
                // computed.
                if (best.slot >= 0 && p.lock > best.lock) continue;
                const float d = Distance(p.position, at);
                if (d >= reachSquared) continue;
                // Ties on locks and distance go to the lower list index. Slot order will not do,
                // since Build shuffled the points, while a plain scan keeps the earlier list
                // entry.
                if (best.slot < 0 || p.lock < best.lock ||
                    (p.lock == best.lock && (d < best.distance || (d == best.distance && p.index < best.index))))
                    best = {k, p.lock, d, p.index};
            }
            return;
        }
        float firstBound = 0, secondBound = 0;
        auto [first, second] = Order(n, at, firstBound, secondBound);
        // The child with fewer locks first, then the nearer: what it finds
        // usually rules the other out without a visit.
        if (_nodes[static_cast<std::size_t>(second)].fewest < _nodes[static_cast<std::size_t>(first)].fewest) {
            std::swap(first, second);
            std::swap(firstBound, secondBound);
        }
        for (auto [child, bound] : {std::pair{first, firstBound}, std::pair{second, secondBound}}) {
            if (bound > reachSquared * kSlack) continue;  // nothing there is in reach
            // Checked when the child's turn comes, so the second child is measured against what
            // the first one turned up. The fewest count may belong to a point out of reach; that
            // costs a wasted visit but not a wrong choice.
            if (MayBeat(best, _nodes[static_cast<std::size_t>(child)].fewest, bound)) SearchBalanced(child, at, reachSquared, best);
        }
    }

    // Ignores locks and reach, and so finds someone whenever the tree has points.
    void SearchNearest(int id, engine::Vector3 at, Best& best) const {
        const Node& n = _nodes[static_cast<std::size_t>(id)];
        if (n.left < 0) {
            for (int k = n.begin; k < n.end; ++k) {
                const Point& p = _points[static_cast<std::size_t>(k)];
                const float d = Distance(p.position, at);
                if (best.slot < 0 || d < best.distance || (d == best.distance && p.index < best.index)) best = {k, 0, d, p.index};
            }
            return;
        }
        float nearBound = 0, farBound = 0;
        const auto [nearId, farId] = Order(n, at, nearBound, farBound);
        for (auto [child, bound] : {std::pair{nearId, nearBound}, std::pair{farId, farBound}})
            if (best.slot < 0 || !(bound > best.distance * kSlack)) SearchNearest(child, at, best);
    }

    std::vector<Point> _points;
    std::vector<Node> _nodes;
    std::vector<int> _slotOf;  // opponent index -> place in _points (-1: not living)
    std::vector<int> _leafOf;  // place in _points -> its leaf
};

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Squared distances stay finite and positions stay apart in float below this.
constexpr float kFarthest = 1e15f;

// Covers the dead as well as the living. The Finite test is needed besides the range test, because
// a NaN compares false with the limit. At the limit, coordinates differ by at most 2e15, so a
// squared distance stays near 1.2e31, far below the float maximum of about 3.4e38.
bool Searchable(const std::vector<Candidate>& side) {
    for (const auto& c : side)
        if (!Finite(c.position) || std::fabs(c.position.x) > kFarthest || std::fabs(c.position.y) > kFarthest ||
            std::fabs(c.position.z) > kFarthest)
            return false;
    return true;
}

// Every character in one list once and in no other: each lock then belongs to
// one entry. The counts are all 0 here, so a mark in them shows a second visit;
// they are 0 again after.
bool Distinct(const std::vector<CharacterBase*>& a, const std::vector<CharacterBase*>& b) {
    bool distinct = true;
    for (auto* list : {&a, &b})
        for (auto* c : *list) {
            // Relies on the caller having zeroed the counts: the first visit sees 0 and leaves -1,
            // and a second visit sees the -1. The loop does not stop at a duplicate, so the reset
            // below restores all entries alike.
            distinct = distinct && c->lockedCharacterCount == 0;
            c->lockedCharacterCount = -1;
        }
    for (auto* list : {&a, &b})
        for (auto* c : *list) c->lockedCharacterCount = 0;
    return distinct;
}

// Output index i matches side[i], so an index picked from these fighters also addresses the
// candidates.
template <typename Reach>
std::vector<TargetPass::Fighter> Fighters(const std::vector<Candidate>& side, Reach reach) {
    std::vector<TargetPass::Fighter> out;
    out.reserve(side.size());
    for (const auto& c : side) out.push_back({c.position, c.alive, reach(c)});
    return out;
}

}  // namespace

// Attackers choose in list order and each choice weighs on the next. With opponents A and B both
// in reach, the first attacker takes the nearer, say A, and the second takes B even if A is nearer
// to it. chosen holds -1 only when no opponent is alive.
void TargetPass::Pick(const std::vector<Fighter>& attackers, const std::vector<Fighter>& opponents, std::vector<int>& chosen) {
    OpponentTree tree(opponents);
    chosen.assign(attackers.size(), -1);
    if (tree.Empty()) return;
    for (std::size_t i = 0; i < attackers.size(); ++i) {
        int pick = tree.Balanced(attackers[i].position, attackers[i].reach);
        if (pick < 0) pick = tree.Nearest(attackers[i].position);
        chosen[i] = pick;
        // pick is valid here: the tree is not empty, so Nearest always supplies someone when
        // Balanced does not.
        tree.Lock(pick);
    }
}

// The dead go first, so that no fighter is sent after one already returned to its pool.
void CharacterManager::CheckAllPlayer() {
    CheckDieCharacters();
    // With one side empty, neither targets nor lock counts are touched; both stay as the last pass
    // left them.
    if (activePlayerCharacters.empty() || activeEnemyCharacters.empty()) return;
    for (auto* c : activePlayerCharacters) c->lockedCharacterCount = 0;
    for (auto* c : activeEnemyCharacters) c->lockedCharacterCount = 0;
    // Fighters do not move during the pass, so positions and liveness are read once.
    auto blue = Candidates(activePlayerCharacters);
    auto red = Candidates(activeEnemyCharacters);
    float limit = static_cast<float>(_bestLockDistanceLimit);
    // A blue attacker reaches further by its own look distance; a red one does not.
    auto reachOf = [limit](const Candidate& b) { return limit + b.character->bestLookDistanceAddValue; };
    auto plainReach = [limit](const Candidate&) { return limit; };
    auto none = [](const Candidate&) { return 0.0f; };
    bool finiteReach = true;
    for (const auto& b : blue) finiteReach = finiteReach && std::isfinite(reachOf(b));
    if (finiteReach && Searchable(blue) && Searchable(red) &&
        Distinct(activePlayerCharacters, activeEnemyCharacters)) {
        // The choices do not depend on what a fighter does with its proposal, so
        // each side's are found first and handed out in list order after.
        std::vector<int> chosen;
        // Reads chosen by reference, so each call must directly follow the Pick that filled it.
        // The increment brings the count on the character in line with the one the tree kept for
        // itself.
        auto handOut = [&chosen](const std::vector<Candidate>& attackers, const std::vector<Candidate>& opponents) {
            for (std::size_t i = 0; i < attackers.size(); ++i) {
                if (chosen[i] < 0) continue;
                auto* candidate = opponents[static_cast<std::size_t>(chosen[i])].character;
                attackers[i].character->SetTarget(candidate);
                ++candidate->lockedCharacterCount;
            }
        };
        // The opponents' reach is never read by Pick, so zero stands in for it.
        TargetPass::Pick(Fighters(blue, reachOf), Fighters(red, none), chosen);
        handOut(blue, red);
        TargetPass::Pick(Fighters(red, plainReach), Fighters(blue, none), chosen);
        handOut(red, blue);
        return;
    }
    // What the tree cannot take (a position or reach that is not finite, a
    // fighter listed twice) goes through the plain scan.
    for (const auto& b : blue) {
        // Here SetTarget and the increment must happen within the loop: this scan ranks by the
        // counts on the characters, so the next attacker has to see this lock.
        auto* candidate = Balanced(red, b.position, reachOf(b));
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

// Closes the blue fighters one after another and returns the wait of the last one, or 0 when there
// are none. Four fighters get 0.2, 0.4, 0.6 and 0.8 s and the result is 0.8; from 11 on the step
// shrinks to 0.15 s.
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
        // Half the card's base price, in integer division: 25 gives 12. Without a card the amount
        // is 0.
        fighters[i]->ForceCloseCharacterByBlueTeam(step * static_cast<float>(i + 1), price / 2);
    }
    // From here on the periodic check neither targets nor pools these fighters, and a queued one
    // is skipped as no longer listed; their delayed close takes care of them.
    activePlayerCharacters.clear();
    return step * static_cast<float>(n);
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
