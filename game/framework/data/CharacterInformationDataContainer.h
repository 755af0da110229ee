/*
 * Declares the combat row and the container that owns the rows and their index. The row's member
 * initialisers double as the defaults for JSON fields that are missing or null, so changing one
 * changes each authored row that leaves that field out. The container keeps rows twice: as loaded
 * in two vectors, and copied by type in the map that Initialize fills.
 */
#pragma once
// The combat row of every character type (miners included), looked up by type.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolIds.h"
#include "game/framework/GameEnums.h"

struct CharacterInformation {
    float maxHealth = 100;
    Game::Scripts::QuarryRaiders::FightSystem::CharacterType characterType{};
    Game::Scripts::QuarryRaiders::FightSystem::Teams team{};
    float attackRange = 0.5f;
    float attackDamage = 10;
    float attackSpeed = 0.5f;
    float attackAnimationWaitTime = 0.25f;
    float moveSpeed = 0.25f;
    bool punchCamera = false;
    bool multiDamage = false;
    Game::Scripts::QuarryRaiders::FightSystem::MultiDamageType multiDamageType{};
    float radiusDamage = 2;
    float baseCriticalPercent = 5;
    float baseArmorValue = 25;
    std::string idleAnimation, walkAnimation, attackAnimation, dieAnimation;
    bool spawnAnimationActive = false;
    std::string spawnAnimation;
    float attackAnimationTimeScale = 1.5f;
    float hitAnimationMaxFillValue = 0.6f;
    float hitAnimationTime = 0.1f;
    ParticlePoolID dieParticlePoolID{};
    float dieParticleScale = 2;
    bool hitToJump = false;
    // A JSON object replaces only the axes it names, so one that sets just y to 5 gives (2, 5, 0);
    // the array form must list all three.
    engine::Vector3 jumpForce{2, 2, 0};
    float jumpStunTime = 1;
    GameObjectPoolID poolID{};
    bool meleeCharacter = true;
    AudioID attackAudio = AudioID::DefaultHit;
    GameObjectPoolID projectileType{};

    static CharacterInformation FromJson(const nlohmann::ordered_json& row);
};

class CharacterInformationDataContainer {
public:
    std::vector<CharacterInformation> playerCharacterInformation;
    std::vector<CharacterInformation> enemyCharacterInformation;
    // Keyed by the enum's integer value. Entries are copies, so an edit to the vectors shows in
    // lookups only after Initialize runs again.
    std::unordered_map<int, CharacterInformation> characters;

    // Player rows first, then enemy rows; a type seen before keeps its first row.
    void Initialize();
    // A type without a row is an authoring error: base::KeyNotFoundException.
    const CharacterInformation& GetCharacterInformation(
        Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const;
    // Same lookup without the exception: null when the type has no row. The pointer is valid until
    // Initialize rebuilds the map or the container is destroyed.
    const CharacterInformation* Find(Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const;

    static std::shared_ptr<CharacterInformationDataContainer> FromJson(const nlohmann::ordered_json& doc);
};
