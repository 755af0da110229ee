/*
 * Turns the tutorial JSON into plain rows, and later a row into the stage objects of a tutorial.
 * FromJson reads both lists with the same nested readers, so in-level and main-menu rows share one
 * format. ApplyRow is a separate step that needs a component already attached to an object in the
 * scene.
 */
#include "game/ui/tutorial/TutorialContent.h"

#include "game/framework/data/JsonRead.h"
#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

StageLayout ReadStage(const nlohmann::ordered_json& r) {
    StageLayout stage;
    ::detail::Read(r, "tutorialText", stage.tutorialText);
    ::detail::Read(r, "speaker", stage.speaker);
    ::detail::Read(r, "tapTap", stage.tapTap);
    ::detail::Read(r, "mask", stage.mask);
    return stage;
}

// The card, the booster and checkLose are read for every kind, whether or not that kind uses them.
TutorialRow ReadTutorial(const nlohmann::ordered_json& r) {
    TutorialRow row;
    ::detail::ReadEnum(r, "kind", row.kind);
    ::detail::Read(r, "tutorialName", row.tutorialName);
    ::detail::ReadEnum(r, "onBoardingType", row.onBoardingType);
    ::detail::Read(r, "reUseAble", row.reUseAble);
    ::detail::ReadEnum(r, "card", row.card);
    ::detail::ReadEnum(r, "booster", row.booster);
    ::detail::Read(r, "checkLose", row.checkLose);
    ::detail::ReadRows(r, "stages", row.stages, ReadStage);
    return row;
}

}  // namespace

std::shared_ptr<TutorialContent> TutorialContent::FromJson(const nlohmann::ordered_json& j) {
    auto made = std::make_shared<TutorialContent>();
    auto& content = *made;
    ::detail::ReadRows(j, "inGame", content.inGame, ReadTutorial);
    ::detail::ReadRows(j, "mainMenu", content.mainMenu, ReadTutorial);
    // The section is optional; without it the layout keeps its defaults, a jump scale of 1 and no
    // pages.
    if (auto it = j.find("petStory"); it != j.end()) {
        auto& pet = content.petStory;
        ::detail::Read(*it, "eggStart", pet.eggStart);
        ::detail::Read(*it, "landing", pet.landing);
        ::detail::Read(*it, "jumpTarget", pet.jumpTarget);
        ::detail::Read(*it, "jumpScale", pet.jumpScale);
        ::detail::Read(*it, "pages", pet.pages);
    }
    return made;
}

// Stages are appended in row order, so row stage 0 becomes index 0, the number OpenStage takes. A
// second call on the same tutorial would add its stages again behind the first ones.
void ApplyRow(TutorialBase& tutorial, const TutorialRow& row) {
    tutorial.onBoardingType = row.onBoardingType;
    tutorial.tutorialName = row.tutorialName;
    tutorial.reUseAble = row.reUseAble;
    for (std::size_t i = 0; i < row.stages.size(); ++i)
        tutorial.tutorialStages.push_back(
            BuildTutorialStage(&tutorial.transform(), "Stage" + std::to_string(i), row.stages[i]));
    tutorial.gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
