/*
 * Loads the talk rows and picks one from the saved level, wrapping round so that levels past the
 * last row start again from the first. SetData replaces the texts of the rows, so loaded texts are
 * lost when it runs.
 */
#include "game/framework/data/SpeakingDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

const SpeakingData* SpeakingDataContainer::GetSpeakingData() const {
    if (speakingData.empty()) return nullptr;
    const int n = static_cast<int>(speakingData.size());
    const int level = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    // With 5 rows, level 7 gives row 2; adding n keeps a negative level in range.
    return &speakingData[static_cast<std::size_t>(((level % n) + n) % n)];
}

void SpeakingDataContainer::SetData() {
    for (std::size_t i = 0; i < speakingData.size(); ++i) {
        // Numbering starts at 1: row 0 gets Speaking1Key1 and Speaking1Key2.
        const std::string n = std::to_string(i + 1);
        speakingData[i].textOne = "Speaking" + n + "Key1";
        speakingData[i].textTwo = "Speaking" + n + "Key2";
    }
}

std::shared_ptr<SpeakingDataContainer> SpeakingDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<SpeakingDataContainer>();
    detail::ReadRows(j, "speakingData", c->speakingData, [](const nlohmann::ordered_json& r) {
        SpeakingData row;
        detail::Read(r, "speed", row.speed);
        detail::Read(r, "textOne", row.textOne);
        detail::Read(r, "textTwo", row.textTwo);
        return row;
    });
    return c;
}
