/*
 * Carries event data through one shared pointer type, so a single handler signature serves events
 * with different payloads. A raiser builds a concrete payload, and a handler recovers its class
 * with ArgsAs, which throws on a mismatch, or with ArgsIf, which yields null. The handlers of one
 * raise share the same mutable object, so a change made by one is seen by those called after it.
 */
#pragma once
// Argument objects of the game bus. A raiser passes one (or none); every handler
// receives it as the common base and reads the class the event carries.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Errors.h"
#include "engine/Math.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {
// A forward declaration is enough because CharacterBaseArgs stores just a pointer.
class CharacterBase;
}

class EventArgs {
public:
    // Makes the class polymorphic, which the dynamic_cast in ArgsAs and ArgsIf needs in order to
    // compile.
    virtual ~EventArgs() = default;
};

using EventArgsPtr = std::shared_ptr<EventArgs>;

// The payload of `args` as T. A raise without an argument object, or with another
// class than the handler expects, is a raiser's fault and fails loudly.
template <typename T>
T& ArgsAs(const EventArgsPtr& args) {
    // Tested first because a dynamic_cast of null also yields null, and a raise without arguments
    // would then be reported as a wrong class.
    if (!args) throw base::NullReferenceException();
    auto* typed = dynamic_cast<T*>(args.get());
    if (!typed) throw base::InvalidCastException();
    // The reference borrows from the shared object, so it is valid only while some EventArgsPtr
    // still holds that object.
    return *typed;
}

// For handlers that test the class first: the payload, or null.
template <typename T>
T* ArgsIf(const EventArgsPtr& args) {
    // An empty pointer needs no test of its own: null casts to null. The result therefore does not
    // tell a missing payload from one of another class.
    return dynamic_cast<T*>(args.get());
}

class IntArgs : public EventArgs {
public:
    IntArgs() = default;
    explicit IntArgs(std::int32_t v) : value(v) {}
    std::int32_t value = 0;
};

class BoolArgs : public EventArgs {
public:
    BoolArgs() = default;
    explicit BoolArgs(bool v) : value(v) {}
    bool value = false;
};

class FloatArgs : public EventArgs {
public:
    FloatArgs() = default;
    explicit FloatArgs(float v) : value(v) {}
    float value = 0.0f;
};

class StringArgs : public EventArgs {
public:
    StringArgs() = default;
    explicit StringArgs(std::string v) : value(std::move(v)) {}
    std::string value;
};

class Vector3Args : public EventArgs {
public:
    Vector3Args() = default;
    explicit Vector3Args(const engine::Vector3& v) { FromVector(v); }
    Vector3Args(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void FromVector(const engine::Vector3& v) {
        x = v.x;
        y = v.y;
        z = v.z;
    }
    void Reset() { x = y = z = 0.0f; }
    // Rebuilds the vector from x, y and z on each call, so direct writes to those fields are
    // picked up. It stores the result as well, which is why it is not const.
    engine::Vector3 ToVector() {
        toVector3 = engine::Vector3(x, y, z);
        return toVector3;
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The result of the last ToVector call. FromVector and Reset leave it untouched, so it can lag
    // behind x, y and z.
    engine::Vector3 toVector3{};
};

class CurrencyArgs : public EventArgs {
public:
    CurrencyArgs() = default;
    CurrencyArgs(std::int32_t currencyId, std::int32_t changeValue) : CurrencyId(currencyId), ChangeValue(changeValue) {}
    std::int32_t CurrencyId = 0;
    std::int32_t ChangeValue = 0;
};

enum class LoadSceneType : std::int32_t { MainMenuScene = 0, LevelScene = 1 };

constexpr auto EnumNames(LoadSceneType) { return base::SequentialNames<LoadSceneType>("MainMenuScene", "LevelScene"); }

class LevelLoadedArgs : public EventArgs {
public:
    LevelLoadedArgs() = default;
    // The enumeration is written with a leading :: because the member of the same name hides it
    // inside this class.
    LevelLoadedArgs(::LoadSceneType loadSceneType, std::int32_t tutorialLevelCount_, std::int32_t totalLevelCount_,
                    bool shuffle_, bool sceneMode_, bool useManagerSceneLightSettings_)
        : LoadSceneType(loadSceneType),
          tutorialLevelCount(tutorialLevelCount_),
          totalLevelCount(totalLevelCount_),
          shuffle(shuffle_),
          sceneMode(sceneMode_),
          useManagerSceneLightSettings(useManagerSceneLightSettings_) {}

    ::LoadSceneType LoadSceneType = ::LoadSceneType::MainMenuScene;
    std::int32_t tutorialLevelCount = 0;
    std::int32_t totalLevelCount = 0;
    bool shuffle = false;
    bool sceneMode = false;
    bool useManagerSceneLightSettings = false;
};

class BoosterArgs : public EventArgs {
public:
    BoosterArgs() = default;
    BoosterArgs(Game::Scripts::QuarryRaiders::FightSystem::BoosterType boosterType, bool isRewarded)
        : BoosterType(boosterType), IsRewarded(isRewarded) {}
    Game::Scripts::QuarryRaiders::FightSystem::BoosterType BoosterType =
        Game::Scripts::QuarryRaiders::FightSystem::BoosterType::TurretBooster;
    bool IsRewarded = false;
};

class BoosterCardArgs : public EventArgs {
public:
    BoosterCardArgs() = default;
    BoosterCardArgs(Game::Scripts::QuarryRaiders::FightSystem::BoosterCardType boosterCardType,
                    Game::Scripts::QuarryRaiders::FightSystem::Teams team)
        : BoosterCardType(boosterCardType), Team(team) {}
    Game::Scripts::QuarryRaiders::FightSystem::BoosterCardType BoosterCardType =
        Game::Scripts::QuarryRaiders::FightSystem::BoosterCardType::GoldIncome;
    Game::Scripts::QuarryRaiders::FightSystem::Teams Team = Game::Scripts::QuarryRaiders::FightSystem::Teams::NoTeam;
};

// The character is a pooled scene object; handlers use it during the raise only.
class CharacterBaseArgs : public EventArgs {
public:
    CharacterBaseArgs() = default;
    explicit CharacterBaseArgs(Game::Scripts::QuarryRaiders::FightSystem::CharacterBase* value) : Value(value) {}
    // Not owned: keeping the payload alive does not keep the character alive. Null when
    // default-built.
    Game::Scripts::QuarryRaiders::FightSystem::CharacterBase* Value = nullptr;
};
