#pragma once
// What the characters say in the main menu, one row per level in a cycle.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SpeakingData {
    float speed = 0.05f;  // seconds per character
    std::string textOne;  // localization keys
    std::string textTwo;
};

class SpeakingDataContainer {
public:
    std::vector<SpeakingData> speakingData;

    // Row at stored "Level" modulo the row count; none without rows.
    const SpeakingData* GetSpeakingData() const;
    // Authoring aid: numbers the localization keys of every row.
    void SetData();

    static std::shared_ptr<SpeakingDataContainer> FromJson(const nlohmann::ordered_json& j);
};
