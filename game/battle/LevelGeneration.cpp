/*
 * Turns a level number and a set of recipes into waves of spawn lists. GenerateLevel picks a
 * recipe for each wave, GenerateWaveData turns the present sub-wave entries into waits and a head
 * count, and GenerateCharacters fills that count with weighted types in shuffled order. Randomness
 * comes from the one RandomSource handed down the chain, so the order of draws is part of what a
 * seed reproduces. FromJson builds the settings that the chain reads.
 */
#include "game/battle/LevelGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel {

namespace {

// Stands in when the settings carry no wave limits; GenerateLevel logs an error in that case and
// still builds this many waves.
constexpr int kWaveCountWithoutLimits = 6;

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The unlock level is inclusive: with RedArcher at 4, level 3 gives false and level 4 gives true.
bool EnemyCharacterUnlockData::IsUnlocked(CharacterType type, int level) const {
    for (const auto& rule : unlockRules)
        if (rule.characterType == type) return rule.unlockLevel <= level;
    return true;
}

// Walks the rules and keeps their order, so a type that IsUnlocked accepts for lack of a rule is
// not listed here.
std::vector<CharacterType> EnemyCharacterUnlockData::GetUnlockedCharacters(int level) const {
    std::vector<CharacterType> unlocked;
    for (const auto& rule : unlockRules)
        if (rule.unlockLevel <= level) unlocked.push_back(rule.characterType);
    return unlocked;
}

float SingleWaveCreateData::GetSpawnWaitTime(int level) const {
    float v = spawnWaitStartValue;
    // back() needs a non-empty list; without changes the start value holds at every level.
    if (!spawnWaitPerLevelChanges.empty()) {
        const float last = spawnWaitPerLevelChanges.back();
        for (int k = 0; k < level; ++k) {
            const bool pastEnd = static_cast<std::size_t>(k) >= spawnWaitPerLevelChanges.size();
            // Past the list only the last change repeats: once it can no longer
            // move the result off the minimum, the rest of the walk changes nothing.
            if (pastEnd && (last == 0.0f || (last < 0.0f && v <= spawnWaitMinValue))) break;
            v += pastEnd ? last : spawnWaitPerLevelChanges[static_cast<std::size_t>(k)];
        }
    }
    return std::max(v, spawnWaitMinValue);
}

// Sums in 64 bits because a large level times a change can exceed an int. With start 10, change
// {2} and maximum 20, level 3 gives 10 + 2 + 2 * 2 = 16, and level 2000000000 passes four billion
// before it is cut to 20.
int SingleWaveCreateData::GetSpawnCharacterCount(int level) const {
    std::int64_t sum = characterSpawnStartCount;
    if (!characterSpawnPerLevelChanges.empty() && level > 0) {
        const auto n = static_cast<std::int64_t>(characterSpawnPerLevelChanges.size());
        const std::int64_t listed = std::min<std::int64_t>(level, n);
        for (std::int64_t k = 0; k < listed; ++k) sum += characterSpawnPerLevelChanges[static_cast<std::size_t>(k)];
        // The repeated last change is multiplied instead of looped, so the cost depends on the
        // list's length and not on the level.
        sum += (level - listed) * static_cast<std::int64_t>(characterSpawnPerLevelChanges.back());
    }
    sum = std::min<std::int64_t>(sum, characterSpawnMaxCount);
    // The maximum is itself an int, so after the cut above only the lower end still needs clamping
    // before the cast. A negative result is possible with negative changes; GenerateCharacters
    // answers it with an empty list.
    return static_cast<int>(std::max<std::int64_t>(sum, std::numeric_limits<int>::min()));
}

bool SingleWaveCreateData::IsBanned(CharacterType type) const { return Contains(bannedCharacters, type); }

int SingleWaveCreateData::GetCurrentLevel() const { return engine::PlayerPrefs::GetInt(levelPrefKey, 0); }

// The rules may stand in any order, since the whole list is searched. Level 2 under the default
// rules is covered by bounds 3, 4 and 6; 3 is the smallest, so it gets 4 waves.
int WaveLimitData::GetWaveCountForLevel(int level) const {
    const WaveLimitRule* best = nullptr;
    // The strict comparison between bounds is what keeps the first of two equal ones.
    for (const auto& rule : rules)
        if (rule.levelLessOrEqual >= level && (!best || rule.levelLessOrEqual < best->levelLessOrEqual)) best = &rule;
    return best ? best->waveCount : defaultWaveCount;
}

int WaveLimitData::GetWaveCountFromPrefs(const std::string& key) const {
    return GetWaveCountForLevel(engine::PlayerPrefs::GetInt(key, 0));
}

int LevelGenerationData::GetWaveDataCountForLevel(int level) const {
    return waveLimitData ? waveLimitData->GetWaveCountForLevel(level) : kWaveCountWithoutLimits;
}

// The result points into waveDataGenerators and is valid only while that vector is unchanged. With
// two recipes, indices 0, 1 and 5 give the first, second and second.
const WaveDataGenerator* LevelGenerationData::GetWaveDataGenerator(int index) const {
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (waveDataGenerators.empty()) return nullptr;
    const int last = static_cast<int>(waveDataGenerators.size()) - 1;
    return &waveDataGenerators[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

CreatedLevelData GenerateLevel(int level, const LevelGenerationData& settings, engine::RandomSource& random) {
    if (!settings.waveLimitData)
        base::LogError(base::Format("[LevelGenerationManager] The generation settings have no wave limits; level {0} gets {1} waves.",
                                    level, kWaveCountWithoutLimits));
    const int n = settings.GetWaveDataCountForLevel(level);
    CreatedLevelData created;
    // A null pointer means no unlock rules, and GenerateCharacters then lets every type that is
    // not banned through.
    const EnemyCharacterUnlockData* unlocks =
        settings.enemyCharacterUnlockData ? &*settings.enemyCharacterUnlockData : nullptr;
    for (int i = 0; i < n; ++i) {
        // At most one wave per level is the boss wave: at level 5 with 10 waves and the default
        // condition, that is index 9. Without a boss recipe that wave uses the ordinary recipe for
        // its index but is still passed on as a boss wave.
        const bool isBoss = level >= settings.bossEnableConditionLevel && i == n - 1;
        const WaveDataGenerator* recipe = isBoss && settings.bossWaveDataGenerator ? &*settings.bossWaveDataGenerator
                                                                                    : settings.GetWaveDataGenerator(i);
        created.waves.push_back(GenerateWaveData(recipe, level, isBoss, unlocks, random));
    }
    return created;
}

WaveData GenerateWaveData(const WaveDataGenerator* recipe, int level, bool isBoss, const EnemyCharacterUnlockData* unlocks,
                          engine::RandomSource& random) {
    WaveData wave;
    // A missing recipe gives a wave without sub-waves, so the level keeps its wave count.
    if (!recipe) return wave;
    for (std::size_t j = 0; j < recipe->singleWaves.size(); ++j) {
        const auto& entry = recipe->singleWaves[j];
        if (!entry) continue;
        Wave sub;
        // Only the recipe's first entry carries the boss flag; later sub-waves of a boss wave are
        // ordinary ones.
        sub.bossWave = isBoss && j == 0;
        sub.skillActive = false;
        sub.waveFirsWaitTime = entry->firstWaitTime;
        sub.characterSpawnWaitTime = entry->GetSpawnWaitTime(level);
        sub.characterTypes = GenerateCharacters(*entry, level, entry->GetSpawnCharacterCount(level), unlocks, random);
        wave.loverWaves.push_back(std::move(sub));
    }
    return wave;
}

// Works in two passes: each type first gets the floor of its share, then the places lost to
// rounding are drawn by weight. Three equal weights and a count of 10 give 3 each, and one draw
// decides the tenth.
std::vector<CharacterType> GenerateCharacters(const SingleWaveCreateData& recipe, int level, int totalCount,
                                              const EnemyCharacterUnlockData* unlocks, engine::RandomSource& random) {
    // Filtering comes before the weights are summed, so the remaining types share the full count.
    // Weights 50, 50 and 10 with the last type banned still split 10 fighters into 5 and 5.
    std::vector<CharacterTypePercent> candidates;
    for (const auto& entry : recipe.characterTypePercents)
        if (!recipe.IsBanned(entry.characterType) && (!unlocks || unlocks->IsUnlocked(entry.characterType, level)))
            candidates.push_back(entry);
    std::vector<CharacterType> list;
    if (candidates.empty()) {
        base::LogWarning(base::Format("⚠️ Level {0}: No available character after ban/unlock!", level));
        return list;
    }
    float weights = 0.0f;
    for (const auto& c : candidates) weights += c.percent;
    // Written as a negated comparison so that NaN is caught as well. The divisions below need a
    // positive, finite sum.
    if (!(weights > 0.0f) || !std::isfinite(weights)) {
        base::LogError(base::Format("[LevelGenerationManager] Level {0}: the character weights add up to {1}; the sub-wave is empty.",
                                    level, weights));
        return list;
    }
    // Checked after the weights, so unusable weights are logged even when no fighters are wanted.
    if (totalCount <= 0) return list;

    const float total = static_cast<float>(totalCount);
    for (const auto& c : candidates) {
        const float share = std::floor(c.percent / weights * total);
        // A negative weight yields no copies. The share is limited to the total while still a
        // float, because converting a float outside the int range is undefined.
        const int copies = share > 0.0f ? static_cast<int>(std::min(share, total)) : 0;
        list.insert(list.end(), static_cast<std::size_t>(copies), c.characterType);
    }
    const int assigned = static_cast<int>(list.size());
    if (totalCount > assigned) {
        std::vector<std::pair<float, CharacterType>> bounds;
        // Running sums of the shares form the upper bounds of the draw: three equal weights give
        // about 0.33, 0.67 and 1. The first bound that reaches the drawn value wins, so 0.5 picks
        // the second type.
        float running = 0.0f;
        for (const auto& c : candidates) {
            running += c.percent / weights;
            bounds.emplace_back(running, c.characterType);
        }
        for (int draw = assigned; draw < totalCount; ++draw) {
            const float r = random.value();
            for (const auto& [bound, type] : bounds) {
                if (bound >= r) {
                    list.push_back(type);
                    break;
                }
            }
        }
    }
    const int count = static_cast<int>(list.size());
    // Swaps each place with one drawn from itself or the places after it. Without this the
    // fighters would spawn in blocks by type, as the passes above append them.
    for (int i = 0; i < count; ++i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.Range(i, count))]);
    return list;
}

namespace {

using Json = nlohmann::ordered_json;
using ::detail::Read;
using ::detail::ReadCount;

// A missing key or a value that is not an array leaves the current rows alone, while an array
// replaces them all. An empty array therefore removes the defaults.
template <typename T, typename F>
void ReplaceRows(const Json& j, const char* key, std::vector<T>& out, F row) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const auto& item : *it) out.push_back(row(item));
}

// Rules of two fields each, replacing the asset's own.
template <typename Rule, typename A, typename B>
void ReadPairs(const Json& j, const char* key, std::vector<Rule>& out, const char* firstKey, A Rule::*first,
               const char* secondKey, B Rule::*second) {
    ReplaceRows(j, key, out, [&](const Json& r) {
        Rule rule;
        Read(r, firstKey, rule.*first);
        Read(r, secondKey, rule.*second);
        return rule;
    });
}

// An asset given as an object: a new asset's values with the fields it gives.
template <typename T, typename F>
void ReadAsset(const Json& j, const char* key, std::optional<T>& out, F fill) {
    // An absent or null key leaves the optional untouched. An empty object still makes an asset,
    // holding its defaults: {} for waveLimitData gives the four built-in rules.
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return;
    T asset;
    fill(*it, asset);
    out = std::move(asset);
}

SingleWaveCreateData ReadSingleWave(const Json& j) {
    SingleWaveCreateData d;
    Read(j, "levelPrefKey", d.levelPrefKey);
    Read(j, "firstWaitTime", d.firstWaitTime);
    Read(j, "spawnWaitStartValue", d.spawnWaitStartValue);
    Read(j, "spawnWaitMinValue", d.spawnWaitMinValue);
    Read(j, "spawnWaitPerLevelChanges", d.spawnWaitPerLevelChanges);
    // ReadCount throws for values outside its bound. Limiting the maximum as well keeps
    // GetSpawnCharacterCount at 1000 or less however far the per-level changes add up; those
    // changes have no bound here.
    ReadCount(j, "characterSpawnStartCount", d.characterSpawnStartCount, SingleWaveCreateData::kMaxSpawnCount);
    ReadCount(j, "characterSpawnMaxCount", d.characterSpawnMaxCount, SingleWaveCreateData::kMaxSpawnCount);
    Read(j, "characterSpawnPerLevelChanges", d.characterSpawnPerLevelChanges);
    Read(j, "bannedCharacters", d.bannedCharacters);
    ReplaceRows(j, "characterTypePercents", d.characterTypePercents, [](const Json& r) {
        CharacterTypePercent p;
        Read(r, "characterType", p.characterType);
        Read(r, "percent", p.percent);
        return p;
    });
    return d;
}

WaveDataGenerator ReadGenerator(const Json& j) {
    WaveDataGenerator g;
    ReplaceRows(j, "singleWaves", g.singleWaves, [](const Json& r) -> std::optional<SingleWaveCreateData> {
        // An entry that is not an object stays in the list as an empty one, so later entries keep
        // their index and the boss flag stays tied to entry 0.
        if (!r.is_object()) return std::nullopt;
        return ReadSingleWave(r);
    });
    return g;
}

}  // namespace

// Starts from default settings and overlays what the document gives. A refused count throws out of
// this call, so the caller never receives half-read settings.
std::shared_ptr<LevelGenerationData> LevelGenerationData::FromJson(const Json& j) {
    auto d = std::make_shared<LevelGenerationData>();
    Read(j, "bossEnableConditionLevel", d->bossEnableConditionLevel);
    ReadAsset(j, "enemyCharacterUnlockData", d->enemyCharacterUnlockData, [](const Json& a, EnemyCharacterUnlockData& unlocks) {
        ReadPairs(a, "unlockRules", unlocks.unlockRules, "characterType", &EnemyCharacterUnlockRule::characterType,
                  "unlockLevel", &EnemyCharacterUnlockRule::unlockLevel);
    });
    ReadAsset(j, "waveLimitData", d->waveLimitData, [](const Json& a, WaveLimitData& limits) {
        ReplaceRows(a, "rules", limits.rules, [](const Json& r) {
            WaveLimitRule rule;
            Read(r, "levelLessOrEqual", rule.levelLessOrEqual);
            ReadCount(r, "waveCount", rule.waveCount, WaveLimitData::kMaxWaveCount);
            return rule;
        });
        ReadCount(a, "defaultWaveCount", limits.defaultWaveCount, WaveLimitData::kMaxWaveCount);
    });
    ReadAsset(j, "bossWaveDataGenerator", d->bossWaveDataGenerator,
              [](const Json& a, WaveDataGenerator& generator) { generator = ReadGenerator(a); });
    ReplaceRows(j, "waveDataGenerators", d->waveDataGenerators, ReadGenerator);
    return d;
}

}  // namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel
