/*
 * Steps a simulated world through the exchange and checks what the balloons show at chosen
 * moments: pace, tags, zero speed, restarts, the trace and the choice of row. The fixture sets up
 * scripted texts, a one-row table and a manager with two balloons. A test then raises the
 * queue-ended event, steps the time and reads the texts.
 */
#include "game/ui/CharacterSpeakingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/SpeakingDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"

using namespace Game::Scripts::QuarryRaiders;
using Game::Scripts::SDK::Localization::fixtures::LocalizedWorld;

namespace {

// One frame at 60 per second, added to or taken from a step so that a check falls clearly on one
// side of a due time.
constexpr float kFrame = 1.0f / 60.0f;

class SpeakingTest : public ::testing::Test {
protected:
    SpeakingTest()
        : w({{"One0", "Twenty characters!!!"}, {"Two0", "Yes."}, {"One1", "Row one"}, {"Two1", "Answer one"},
             {"Tag", "a<sprite=1>bc"}, {"Lone", "x<y"}, {"Letters", "şı!"}}) {
        // Turkish gets only the default row's two lines, enough for the language-change test.
        w.l10n.package->SetText("tr", "One0", "Yirmi karakterlik!!!");
        w.l10n.package->SetText("tr", "Two0", "Evet.");
        data = w.t.Make<DataManager>("Data");
        data->speakingDataContainer = std::make_shared<SpeakingDataContainer>();
        w.t.registry->dataManager = data;
        Rows({{0.05f, "One0", "Two0"}});
        auto* object = engine::GameObject::Create("Speakers");
        speaking = object->AddComponent<CharacterSpeakingManager>();
        auto balloon = [&](const char* name, engine::Text*& text) {
            auto* b = engine::GameObject::Create(name, &object->transform());
            text = engine::GameObject::Create("Text", &b->transform())->AddComponent<engine::Text>();
            return b;
        };
        speaking->speakBalloon1 = balloon("Balloon1", speaking->speakText1);
        speaking->speakBalloon2 = balloon("Balloon2", speaking->speakText2);
        // Comes after the balloons are assigned, because Initialize hides them and they are
        // created shown.
        speaking->Initialize();
    }
    void Rows(std::vector<SpeakingData> rows) { data->speakingDataContainer->speakingData = std::move(rows); }
    void QueueEnded() { w.t.Bus().InvokeEvent(EventTypes::MainMenuQueueEnded, nullptr); }
    void Step(float seconds) { w.t.world->StepSeconds(seconds); }
    const std::string& One() const { return speaking->speakText1->text; }
    const std::string& Two() const { return speaking->speakText2->text; }
    bool Shown1() const { return speaking->speakBalloon1->activeSelf(); }
    bool Shown2() const { return speaking->speakBalloon2->activeSelf(); }

    LocalizedWorld w;
    DataManager* data = nullptr;
    CharacterSpeakingManager* speaking = nullptr;
};

TEST_F(SpeakingTest, TypesTheFirstLineFromAQuarterSecondOnThenTheAnswer) {
    EXPECT_FALSE(Shown1() || Shown2());
    QueueEnded();
    // One frame short of the 0.25 s start wait; the next step ends one frame past it, when only
    // the first letter is out.
    Step(0.25f - kFrame);
    EXPECT_FALSE(Shown1());
    Step(2 * kFrame);
    ASSERT_TRUE(Shown1());
    EXPECT_FALSE(Shown2());
    EXPECT_EQ(One(), "T");
    // 20 characters at 0.05 s: complete one second after typing began.
    Step(0.95f - 2 * kFrame);
    // The clock stands one frame before 1.2 s. Typing began at 0.25 s and the twentieth character
    // is due 0.95 s later, so 19 are out.
    EXPECT_EQ(One().size(), 19u);
    Step(0.05f + kFrame);
    EXPECT_EQ(One(), "Twenty characters!!!");
    EXPECT_FALSE(Shown2());
    // The first line's typing ends at about 1.25 s, after the wait behind its last letter, so the
    // answer's balloon is due near 1.45 s.
    Step(0.2f + kFrame);
    EXPECT_TRUE(Shown2());
    Step(0.25f);
    EXPECT_EQ(Two(), "Yes.");
    EXPECT_TRUE(Shown1());
}

TEST_F(SpeakingTest, ATagIsTypedInOneStepAndALoneBracketOrALetterOfSeveralBytesLikeAnyCharacter) {
    struct Case {
        const char* key;
        std::vector<std::string> steps;
    };
    // The tag comes with the "b" after it, the "<" without a ">" takes a step of its own, and "ş"
    // and "ı", two bytes each, take one step apiece.
    for (const Case& c : {Case{"Tag", {"a", "a<sprite=1>b", "a<sprite=1>bc"}}, Case{"Lone", {"x", "x<", "x<y"}},
                         Case{"Letters", {"ş", "şı", "şı!"}}}) {
        SCOPED_TRACE(c.key);
        Rows({{0.1f, c.key, "Two0"}});
        speaking->StopConversation();
        QueueEnded();
        Step(0.25f + kFrame);
        for (const auto& expected : c.steps) {
            EXPECT_EQ(One(), expected);
            // Equal to the row's delay, so each pass of the loop moves on by one typing step.
            Step(0.1f);
        }
    }
}

TEST_F(SpeakingTest, SpeedZeroShowsEachLineWhole) {
    Rows({{0.0f, "One0", "Two0"}});
    QueueEnded();
    // With no delay TypeText returns without waiting, so the whole line is there as soon as the
    // balloon shows, and only the 0.2 s pause is left before the answer.
    Step(0.25f + kFrame);
    EXPECT_EQ(One(), "Twenty characters!!!");
    EXPECT_FALSE(Shown2());
    Step(0.2f + kFrame);
    EXPECT_TRUE(Shown2());
    EXPECT_EQ(Two(), "Yes.");
}

TEST_F(SpeakingTest, ALanguageChangeRestartsTheExchangeOnlyOnceTheQueueHasEnded) {
    ASSERT_TRUE(w.Select("tr"));
    Step(1.0f);
    EXPECT_FALSE(Shown1());
    EXPECT_EQ(One(), "");

    // Goes back to English so that the later switch to Turkish is a real change.
    ASSERT_TRUE(w.Select("en"));
    QueueEnded();
    Step(3.0f);
    ASSERT_EQ(One(), "Twenty characters!!!");
    ASSERT_TRUE(w.Select("tr"));
    // The restart has cleared the old exchange, and the new one is still inside its 0.25 s start
    // wait.
    EXPECT_FALSE(Shown1() || Shown2());
    EXPECT_EQ(One(), "");
    Step(3.0f);
    EXPECT_EQ(One(), "Yirmi karakterlik!!!");
    EXPECT_EQ(Two(), "Evet.");
}

TEST_F(SpeakingTest, OfTwoOverlappingStartsOnlyTheLatestTypes) {
    QueueEnded();
    // No time passes between the two starts. If both typed, their letters would mix in the same
    // text.
    QueueEnded();
    Step(3.0f);
    EXPECT_EQ(One(), "Twenty characters!!!");
    EXPECT_EQ(Two(), "Yes.");
}

TEST_F(SpeakingTest, TheTraceHearsEachLineOnceItIsTypedInFullAndNotALineCutShortByARestart) {
    std::vector<std::string> typed;
    CurrentSpeechTrace().onLineTyped = [&](const std::string& balloon, const std::string& line) {
        typed.push_back(balloon + ": " + line);
    };
    QueueEnded();
    // About 0.25 s into typing, so only a few of the 20 characters are out and no line is
    // complete.
    Step(0.5f);
    EXPECT_TRUE(typed.empty());
    QueueEnded();  // halfway through the first line
    QueueEnded();  // and again in the same frame: one exchange follows
    Step(3.0f);
    // Exactly two entries: the line that was cut short left none, and the doubled start added
    // none.
    EXPECT_EQ(typed, (std::vector<std::string>{"Balloon1: Twenty characters!!!", "Balloon2: Yes."}));
}

TEST_F(SpeakingTest, TheSavedLevelPicksTheRowInACycleAndNoRowsMeanNoExchange) {
    Rows({{0.0f, "One0", "Two0"}, {0.0f, "One1", "Two1"}, {0.0f, "One0", "Two0"}});
    // Level 7 over three rows is expected to give index 1, as 7 % 3 = 1. The rows on either side
    // hold the other texts, so a wrong index would show.
    engine::PlayerPrefs::SetInt("Level", 7);
    QueueEnded();
    Step(1.0f);
    EXPECT_EQ(One(), "Row one");
    EXPECT_EQ(Two(), "Answer one");

    // An empty table gives no row, so the start stops at its warning and the first balloon stays
    // hidden.
    Rows({});
    speaking->StopConversation();
    QueueEnded();
    Step(1.0f);
    EXPECT_FALSE(Shown1());
    EXPECT_TRUE(w.t.world->Logs().Contains(base::LogLevel::Warning, "SpeakingData is null"));
}

}  // namespace
