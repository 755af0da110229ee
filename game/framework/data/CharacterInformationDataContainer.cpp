/*
 * Reads the combat rows of the player and enemy lists and merges them into one hash map by
 * character type. FromJson fills the two vectors, then Initialize copies their rows into the map;
 * the lookups see only the map, so until Initialize has run they find nothing. Find and
 * GetCharacterInformation share one search and differ only in how they report a missing type.
 */
#include "game/framework/data/CharacterInformationDataContainer.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "game/framework/data/JsonRead.h"

// Read picks the conversion from the field's C++ type, so enums, strings, flags and the jumpForce
// vector go through the same call. Changing a member's type in the header therefore changes which
// JSON values are accepted here.
CharacterInformation CharacterInformation::FromJson(const nlohmann::ordered_json& row) {
    using detail::Read;
    CharacterInformation c;
    Read(row, "maxHealth", c.maxHealth);
    Read(row, "characterType", c.characterType);
    Read(row, "team", c.team);
    Read(row, "attackRange", c.attackRange);
    Read(row, "attackDamage", c.attackDamage);
    Read(row, "attackSpeed", c.attackSpeed);
    Read(row, "attackAnimationWaitTime", c.attackAnimationWaitTime);
    Read(row, "moveSpeed", c.moveSpeed);
    Read(row, "punchCamera", c.punchCamera);
    Read(row, "multiDamage", c.multiDamage);
    Read(row, "multiDamageType", c.multiDamageType);
    Read(row, "radiusDamage", c.radiusDamage);
    Read(row, "baseCriticalPercent", c.baseCriticalPercent);
    Read(row, "baseArmorValue", c.baseArmorValue);
    Read(row, "idleAnimation", c.idleAnimation);
    Read(row, "walkAnimation", c.walkAnimation);
    Read(row, "attackAnimation", c.attackAnimation);
    Read(row, "dieAnimation", c.dieAnimation);
    Read(row, "spawnAnimationActive", c.spawnAnimationActive);
    Read(row, "spawnAnimation", c.spawnAnimation);
    Read(row, "attackAnimationTimeScale", c.attackAnimationTimeScale);
    Read(row, "hitAnimationMaxFillValue", c.hitAnimationMaxFillValue);
    Read(row, "hitAnimationTime", c.hitAnimationTime);
    Read(row, "dieParticlePoolID", c.dieParticlePoolID);
    Read(row, "dieParticleScale", c.dieParticleScale);
    Read(row, "hitToJump", c.hitToJump);
    Read(row, "jumpForce", c.jumpForce);
    Read(row, "jumpStunTime", c.jumpStunTime);
    Read(row, "poolID", c.poolID);
    Read(row, "meleeCharacter", c.meleeCharacter);
    Read(row, "attackAudio", c.attackAudio);
    Read(row, "projectileType", c.projectileType);
    return c;
}

void CharacterInformationDataContainer::Initialize() {
    // Starting from an empty map lets a repeated call pick up edited rows; otherwise emplace would
    // keep the old copies. Clearing also invalidates pointers and references handed out earlier.
    characters.clear();
    // With 3 player types and 4 enemy types, one of them in both lists, the map ends with 6
    // entries and holds the player row for the shared one.
    for (const auto* rows : {&playerCharacterInformation, &enemyCharacterInformation})
        for (const auto& row : *rows) characters.emplace(static_cast<int>(row.characterType), row);
    base::LogInfo("CharacterInformationDataContainer initialized with " + std::to_string(characters.size()) +
                  " characters.");
}

const CharacterInformation* CharacterInformationDataContainer::Find(
    Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const {
    auto it = characters.find(static_cast<int>(type));
    return it == characters.end() ? nullptr : &it->second;
}

const CharacterInformation& CharacterInformationDataContainer::GetCharacterInformation(
    Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const {
    if (const auto* row = Find(type)) return *row;
    throw base::KeyNotFoundException("No character information for " + std::string(base::EnumName(type)));
}

std::shared_ptr<CharacterInformationDataContainer> CharacterInformationDataContainer::FromJson(
    const nlohmann::ordered_json& doc) {
    auto c = std::make_shared<CharacterInformationDataContainer>();
    detail::ReadRows(doc, "playerCharacterInformation", c->playerCharacterInformation, CharacterInformation::FromJson);
    detail::ReadRows(doc, "enemyCharacterInformation", c->enemyCharacterInformation, CharacterInformation::FromJson);
    return c;
}
