#pragma once
// The scene objects of the tutorials: each scene's overlay (its manager with
// the speaker portrait, the tap hint and the text) followed by the holder its
// tutorials are built under, so that a stage's mask and button are drawn over
// the overlay and everything before it; stages; and the two tutorial popups.
//
// A stage's mask catches every touch outside the stage, so while a stage is
// shown the only thing a player can press is the stage's button.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Game::Scripts::QuarryRaiders::UI {
class OnBoardingUI;
class StoryUI;
}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::Tutorial {

class TutorialStage;
class InGameTutorialManager;
class MainMenuTutorialManager;

// Where a stage puts the speaker, the tap hint (and its button) and the mask.
struct StageLayout {
    std::string tutorialText;  // localization key
    engine::Vector3 speaker;
    engine::Vector3 tapTap;
    engine::Vector3 mask;
};

template <typename Manager>
struct TutorialOverlay {
    Manager* manager = nullptr;
    engine::Transform* tutorials = nullptr;  // the tutorials' holder, after the overlay
};

// Under `parent`, hidden until a stage fades it in; the holder is its next sibling.
TutorialOverlay<InGameTutorialManager> BuildInGameTutorialOverlay(engine::Transform* parent);
TutorialOverlay<MainMenuTutorialManager> BuildMainMenuTutorialOverlay(engine::Transform* parent);

// An inactive stage under `parent` with its markers, mask and button.
TutorialStage* BuildTutorialStage(engine::Transform* parent, const std::string& name, const StageLayout& layout);

// Hidden popups under `parent`, each catching every touch beneath it while shown.
UI::OnBoardingUI* BuildOnBoardingUI(engine::Transform* parent);
UI::StoryUI* BuildStoryUI(engine::Transform* parent, int pageCount);
// Pages whose texts are these localization keys' texts (filled in when they arrive).
UI::StoryUI* BuildStoryUI(engine::Transform* parent, const std::vector<std::string>& pageKeys);

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
