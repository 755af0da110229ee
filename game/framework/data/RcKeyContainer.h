#pragma once
// Remote-configuration parameter names behind each typed key.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace FightSystem = Game::Scripts::QuarryRaiders::FightSystem;

struct RcKeyData {
    FightSystem::RcKey key{};
    std::string androidKey;
    std::string iosKey;
};

class RcKeyContainer {
public:
    std::optional<std::vector<RcKeyData>> keys;

    void Initialize();  // a later record of the same key replaces the earlier one
    // The Android name; logs an error and gives "" for a key not in the table.
    std::string GetKey(FightSystem::RcKey key);
    bool TryGetKey(FightSystem::RcKey key, std::string& platformKey);

    static std::shared_ptr<RcKeyContainer> FromJson(const nlohmann::ordered_json& j);

private:
    std::map<FightSystem::RcKey, RcKeyData> _map;
};
