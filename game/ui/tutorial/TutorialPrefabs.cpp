/*
 * Assembles the tutorial overlays, stages and popups in code and wires the pointers their
 * components use. Both overlays come from one template that differs only in the manager type, and
 * each overlay contains a stage built by the same function as the tutorials' stages. Creation
 * order matters throughout, because later siblings are drawn over earlier ones. Stages and story
 * pages are left inactive for their owners to show.
 */
#include "game/ui/tutorial/TutorialPrefabs.h"

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/MainMenuTutorialManager.h"
#include "game/ui/tutorial/TutorialBase.h"
#include "game/ui/tutorial/TutorialPopups.h"
#include "game/ui/UiPrefabs.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

using engine::GameObject;
using engine::Transform;

using UI::prefab::Make;
using UI::prefab::MakeButton;
using UI::prefab::MakePanel;

Transform* Marker(const std::string& name, Transform* parent, engine::Vector3 position) {
    auto* marker = &Make(name, parent)->transform();
    marker->position(position);
    return marker;
}

GameObject* MakeImage(const std::string& name, Transform* parent) {
    auto* object = Make(name, parent);
    object->AddComponent<engine::Image>();
    return object;
}

// Fills only the fields of the shared base. Anything a particular manager needs beyond them, such
// as the level's panel, is left to the caller.
template <typename Manager>
TutorialOverlay<Manager> BuildOverlay(Transform* parent, const std::string& name) {
    TutorialOverlay<Manager> overlay;
    Manager* manager = MakePanel<Manager>(name, parent);
    TutorialManagerBase& shared = *manager;
    auto* own = &shared.transform();
    shared.speakerTransform = &MakeImage("Speaker", own)->transform();
    shared.tapTapPosition = &MakeImage("TapTap", own)->transform();
    shared.tutorialText = Make("TutorialText", own)->AddComponent<engine::Text>();
    shared.testTutorialStage = BuildTutorialStage(own, "TestTutorialStage", StageLayout{});
    overlay.manager = manager;
    // Created after the manager's panel and under the same parent, so stages built in this holder
    // are drawn over the portrait and the text.
    overlay.tutorials = &Make(name + "Tutorials", parent)->transform();
    return overlay;
}

}  // namespace

TutorialOverlay<InGameTutorialManager> BuildInGameTutorialOverlay(Transform* parent) {
    return BuildOverlay<InGameTutorialManager>(parent, "InGameTutorialManager");
}

TutorialOverlay<MainMenuTutorialManager> BuildMainMenuTutorialOverlay(Transform* parent) {
    return BuildOverlay<MainMenuTutorialManager>(parent, "MainMenuTutorialManager");
}

TutorialStage* BuildTutorialStage(Transform* parent, const std::string& name, const StageLayout& layout) {
    auto* object = Make(name, parent);
    auto* stage = object->AddComponent<TutorialStage>();
    stage->tutorialText = layout.tutorialText;
    auto* own = &object->transform();
    // The three markers only record the layout. The mask and the button are not placed here; they
    // move to the mask and tap-hint markers when the manager shows the stage.
    stage->speakerTransformRef = Marker("SpeakerRef", own, layout.speaker);
    stage->tapTapPositionRef = Marker("TapTapRef", own, layout.tapTap);
    stage->maskPositionRef = Marker("MaskRef", own, layout.mask);
    auto* mask = MakeImage("Mask", own);
    mask->AddComponent<engine::InputBlocker>();
    stage->maskTransform = &mask->transform();
    // After the mask, so it is drawn over it.
    stage->completedButton = MakeButton("CompletedButton", own);
    // An active stage would block input with its mask, so it stays off until it is opened.
    object->SetActive(false);
    return stage;
}

UI::OnBoardingUI* BuildOnBoardingUI(Transform* parent) {
    auto* popup = MakePanel<UI::OnBoardingUI>("OnBoardingUI", parent);
    popup->gameObject()->AddComponent<engine::InputBlocker>();
    Make("Page", &popup->transform())->AddComponent<engine::Text>();
    popup->continueButton = MakeButton("ContinueButton", &popup->transform());
    return popup;
}

UI::StoryUI* BuildStoryUI(Transform* parent, int pageCount) {
    auto* story = MakePanel<UI::StoryUI>("StoryUI", parent);
    auto* own = &story->transform();
    story->gameObject()->AddComponent<engine::InputBlocker>();
    story->panelPunchAnim = story->gameObject()->AddComponent<PunchAnim>();
    for (int i = 0; i < pageCount; ++i) {
        auto* page = Make("StoryPage" + std::to_string(i), own);
        page->AddComponent<engine::Text>();
        page->SetActive(false);
        story->storyPages.push_back(page);
    }
    // Made after the pages so that it is drawn over them. It starts inactive because each opening
    // reveals it after a delay.
    story->continueButton = MakeButton("ContinueButton", own);
    story->continueButtonPunchAnim = story->continueButton->gameObject()->AddComponent<PunchAnim>();
    story->continueButton->gameObject()->SetActive(false);
    return story;
}

// Makes one page per key, so page i shows the text of key i, and an empty list gives a story
// without pages.
UI::StoryUI* BuildStoryUI(Transform* parent, const std::vector<std::string>& pageKeys) {
    auto* story = BuildStoryUI(parent, static_cast<int>(pageKeys.size()));
    for (std::size_t i = 0; i < pageKeys.size(); ++i) {
        auto* text = story->storyPages[i]->GetComponent<engine::Text>();
        // The lookup is not awaited, so the story is returned at once and a page's text may be
        // filled in later. The weak reference covers a page that was destroyed before its text
        // arrived.
        auto pending = SDK::Localization::GameLocalizationManager::Localize(
            *text, pageKeys[i], [text = engine::Ref<engine::Text>(text)](std::string localized) {
                if (text) text->text = std::move(localized);
            });
    }
    return story;
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
