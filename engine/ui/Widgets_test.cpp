/*
 * Exercises the widgets, tweens, particle effect and animator against a small object tree. The
 * fixture builds a canvas, panel and button, and each test adds further components to that tree or
 * beside it. Time-based tests move the clock with engine.StepSeconds, so results depend on
 * simulated rather than real time.
 */
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

class WidgetsTest : public ::testing::Test {
public:
    // Members are initialized in declaration order: the engine must come before the objects
    // created in it, and each parent before the child that takes its transform.
    Engine engine;
    int clicks = 0;

    // canvas (group) -> panel (group) -> button
    GameObject* canvas = GameObject::Create("Canvas");
    CanvasGroup* canvasGroup = canvas->AddComponent<CanvasGroup>();
    GameObject* panel = GameObject::Create("Panel", &canvas->transform());
    CanvasGroup* panelGroup = panel->AddComponent<CanvasGroup>();
    GameObject* buttonObject = GameObject::Create("Button", &panel->transform());
    Button* button = buttonObject->AddComponent<Button>();

    void SetUp() override {
        button->onClick.Connect([this] { ++clicks; });
    }
};

TEST_F(WidgetsTest, TapOnlyWhenAPersonCouldPressButClickAlwaysFires) {
    struct Case {
        const char* name;
        std::function<void(WidgetsTest&)> arrange;
        bool tappable;
    };
    // Each case changes one thing, or a pair whose interplay is the point, starting from a
    // tappable button.
    const Case cases[] = {
        {"plain", [](WidgetsTest&) {}, true},
        {"button not interactable", [](WidgetsTest& t) { t.button->interactable = false; }, false},
        {"button component disabled", [](WidgetsTest& t) { t.button->enabled(false); }, false},
        {"parent object inactive", [](WidgetsTest& t) { t.panel->SetActive(false); }, false},
        {"outer group not interactable", [](WidgetsTest& t) { t.canvasGroup->interactable = false; }, false},
        {"panel group lets touches through", [](WidgetsTest& t) { t.panelGroup->blocksRaycasts = false; }, false},
        {"inner group ignores the outer one",
         [](WidgetsTest& t) {
             // The outer group would refuse the tap, but the climb ends at the panel and never
             // reaches it.
             t.canvasGroup->interactable = false;
             t.panelGroup->ignoreParentGroups = true;
         },
         true},
        {"disabled group has no say",
         [](WidgetsTest& t) {
             t.panelGroup->interactable = false;
             t.panelGroup->enabled(false);
         },
         true},
        {"transparent but interactable", [](WidgetsTest& t) { t.canvasGroup->alpha(0.0f); }, true},
    };
    // The cases share one fixture, so the state that any case may have changed is put back before
    // the next is arranged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvasGroup->interactable = true;
        canvasGroup->alpha(1.0f);
        panelGroup->interactable = panelGroup->blocksRaycasts = true;
        panelGroup->ignoreParentGroups = false;
        panelGroup->enabled(true);
        panel->SetActive(true);
        button->interactable = true;
        button->enabled(true);
        c.arrange(*this);
        clicks = 0;
        EXPECT_EQ(button->Tap(), c.tappable);
        EXPECT_EQ(clicks, c.tappable ? 1 : 0);
        button->Click();
        // Click adds one whatever the tap did: 1 + 1 = 2 for a tappable button, 0 + 1 = 1 for a
        // refused one.
        EXPECT_EQ(clicks, c.tappable ? 2 : 1);
    }
}

TEST_F(WidgetsTest, InputBlockerCoversWhatIsDrawnBeneathIt) {
    // A blocker drawn after the panel (later sibling) covers the panel's button.
    GameObject* blocker = GameObject::Create("Blocker", &canvas->transform());
    blocker->AddComponent<InputBlocker>();
    // The two paths share Canvas and part below it, where the blocker's branch comes after Panel.
    EXPECT_FALSE(button->Tap());

    // Buttons on the blocker itself (a modal's own buttons) stay pressable.
    Button* modalButton = GameObject::Create("Ok", &blocker->transform())->AddComponent<Button>();
    EXPECT_TRUE(modalButton->Tap());

    // Moved behind the panel, it covers nothing there.
    blocker->transform().SetSiblingIndex(0);
    // With the blocker at index 0 and Panel now after it, the sibling comparison turns false.
    EXPECT_TRUE(button->Tap());

    // A hidden blocker blocks nothing; one on another root covers everything.
    blocker->transform().SetAsLastSibling();
    blocker->SetActive(false);
    EXPECT_TRUE(button->Tap());
    GameObject* overlay = GameObject::Create("Overlay");
    auto* overlayBlocker = overlay->AddComponent<InputBlocker>();
    // Overlay has no parent, so its chain starts from a different root than the button's and
    // sibling order plays no part.
    EXPECT_FALSE(button->Tap());
    overlayBlocker->enabled(false);
    EXPECT_TRUE(button->Tap());
    // Counts this button only: it got through when the blocker was behind, hidden, and finally
    // disabled. The refusals were the first blocker and the overlay; the modal button keeps its
    // own counters.
    EXPECT_EQ(button->tapCount, 3);
    EXPECT_EQ(button->refusedTaps, 2);
}

TEST_F(WidgetsTest, SliderAndToggleNotifyOnlyOnChange) {
    auto* slider = panel->AddComponent<Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    std::vector<float> seen;
    slider->onValueChanged.Connect([&](float v) { seen.push_back(v); });
    slider->value(4.0f);
    slider->value(4.0f);
    slider->value(25.0f);
    slider->SetValueWithoutNotify(1.0f);
    // Four calls give two notifications: the first 4 is a change, the second is not, 25 is clamped
    // to 10, and the last call is silent.
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 10.0f}));
    // The silent set still stored its value: 1 in the range 0 to 10 is 0.1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.1f);

    auto* toggle = GameObject::Create("Toggle", &panel->transform())->AddComponent<Toggle>();
    std::vector<bool> flips;
    toggle->onValueChanged.Connect([&](bool on) { flips.push_back(on); });
    EXPECT_TRUE(toggle->Tap());
    // The tap already turned it on, so this sets the same state and adds no entry to flips.
    toggle->isOn(true);
    // The toggle sits under Panel, inside Canvas, so the outer group refuses its tap and the state
    // stays as it was.
    canvasGroup->interactable = false;
    EXPECT_FALSE(toggle->Tap());
    EXPECT_EQ(flips, std::vector<bool>{true});
}

TEST_F(WidgetsTest, ImageFillAndCanvasAlphaStayInRange) {
    auto* image = panel->AddComponent<Image>();
    image->fillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->fillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    canvasGroup->alpha(2.0f);
    EXPECT_FLOAT_EQ(canvasGroup->alpha(), 1.0f);
}

TEST_F(WidgetsTest, CanvasFadeRunsWhileTimeIsStoppedAndFillFollowsGameTime) {
    auto* image = panel->AddComponent<Image>();
    image->fillAmount(0.0f);
    canvasGroup->alpha(0.0f);
    // Delay and fade add up to 0.05 + 0.25 = 0.3 seconds, exactly the unscaled time stepped below.
    DOFade(*canvasGroup, 1.0f, 0.25f).SetDelay(0.05f).SetUpdate(Clock::Unscaled);
    DOFillAmount(*image, 1.0f, 0.5f);
    // Stopping game time separates the two clocks: the fade completes while the fill stays at 0.
    Time::timeScale(0.0f);
    engine.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(canvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    Time::timeScale(1.0f);
    // Game time runs again, and 0.5 seconds covers the whole fill, none of which had elapsed
    // before.
    engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);

    // A fade of a destroyed widget just stops.
    DOFade(*image, 0.0f, 1.0f);
    // The image belongs to Panel, so the fade loses its target while it is still running.
    Destroy(panel);
    engine.StepSeconds(1.5);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Being a Component lets it be attached to the effect's object, and the listener interface is what
// Finish searches for there.
struct StopCounter : Component, ParticleStopListener {
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

TEST_F(WidgetsTest, ParticleBurstCountsPlaysAndStopsByItself) {
    GameObject* fx = GameObject::Create("Hit");
    auto* burst = fx->AddComponent<ParticleBurst>();
    auto* listener = fx->AddComponent<StopCounter>();
    burst->duration = 0.5f;
    burst->stopAction = ParticleBurst::StopAction::Callback;
    burst->Play();
    // Playing again while already playing restarts the timer and adds to playCount, but reports no
    // stop.
    burst->Play();
    EXPECT_EQ(burst->playCount, 2);
    EXPECT_TRUE(burst->isPlaying());
    engine.StepSeconds(0.45);
    EXPECT_TRUE(burst->isPlaying());
    // 0.45 + 0.1 = 0.55 seconds, past the 0.5 duration, so the next update finishes the effect and
    // calls the listener once.
    engine.StepSeconds(0.1);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(listener->stops, 1);

    burst->stopAction = ParticleBurst::StopAction::Disable;
    burst->Play();
    engine.StepSeconds(0.6);
    EXPECT_FALSE(fx->activeSelf());
    // One stop from each run. Deactivating the object does not add a third, because OnDisable only
    // clears the playing flag.
    EXPECT_EQ(burst->stopCount, 2);
}

TEST_F(WidgetsTest, AnimatorRecordsTriggersAndFollowsTransitions) {
    auto* animator = panel->AddComponent<Animator>();
    animator->AddTransition("Deal", "CardsDealt");
    // Open has no transition and stays pending, while Deal has one and changes the state within
    // the call.
    animator->SetTrigger("Open");
    animator->SetTrigger("Deal");
    animator->SetBool("Shown", true);
    EXPECT_EQ(animator->triggerHistory, (std::vector<std::string>{"Open", "Deal"}));
    EXPECT_TRUE(animator->IsTriggerSet("Open"));
    EXPECT_FALSE(animator->IsTriggerSet("Deal"));  // consumed by its transition
    EXPECT_EQ(animator->currentState, "CardsDealt");
    EXPECT_TRUE(animator->GetBool("Shown"));
    // A parameter that was never set reads as false rather than failing.
    EXPECT_FALSE(animator->GetBool("Missing"));
}

}  // namespace
}  // namespace engine
