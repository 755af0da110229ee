/*
 * Drives a console holding one number and one button, both backed by fixture members, so each test
 * can compare the console's answers with the real effect. Direct calls, queued commands and the
 * printed list are covered in turn. The engine world supplies the log that the command test
 * inspects.
 */
#include "platform/debug/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using platform::debug::DebugConsole;
using platform::debug::DebugOption;
using platform::debug::OptionKind;

class DebugConsoleTest : public ::testing::Test {
protected:
    DebugConsoleTest() {
        // The options capture the fixture, so a write lands in level and a run raises presses.
        console.SetOptions({
            DebugOption{"Level", OptionKind::Number, "Go Target Level", 1, 100, [this] { return level; },
                        [this](int v) { level = v; }, {}},
            DebugOption{"AddGems", OptionKind::Button, {}, 0, 0, {}, {}, [this] { ++presses; }},
        });
        console.propertyChanged.Connect([this](const std::string& name) { changed.push_back(name); });
    }

    engine::Engine world;
    DebugConsole console;
    int level = 5;
    int presses = 0;
    std::vector<std::string> changed;
};

TEST_F(DebugConsoleTest, NumbersAreReadAndWrittenWithinTheirRangeAndButtonsRun) {
    EXPECT_EQ(console.Find("Level")->category, "Go Target Level");
    EXPECT_EQ(console.Read("Level"), 5);
    struct Case {
        int written, stored;
    };
    // Covers a value inside the range and values beyond both ends; 0 and -3 both end at the
    // minimum of 1.
    for (auto [written, stored] : {Case{7, 7}, Case{0, 1}, Case{-3, 1}, Case{101, 100}}) {
        EXPECT_TRUE(console.Write("Level", written));
        EXPECT_EQ(level, stored) << written;
    }
    // Four writes give four announcements, although the write of -3 left the value at 1: the
    // signal follows writes, not differences.
    EXPECT_EQ(changed.size(), 4u);
    EXPECT_TRUE(console.Run("AddGems"));
    EXPECT_EQ(presses, 1);

    // A kind used the other way, or an unknown name, does nothing.
    EXPECT_FALSE(console.Run("Level"));
    EXPECT_FALSE(console.Write("AddGems", 3));
    EXPECT_EQ(console.Read("AddGems"), std::nullopt);
    EXPECT_FALSE(console.Write("Nope", 3));
    EXPECT_EQ(presses, 1);
    // Refused calls must not announce anything, so the count is still that of the loop.
    EXPECT_EQ(changed.size(), 4u);
}

TEST_F(DebugConsoleTest, PendingCommandsRunInOrderAndBadOnesAreLoggedAndSkipped) {
    // Three commands are valid: "Level=10", "AddGems" and "Level=500". The other four each fail
    // for a different reason, and valid ones stand after them to show that the run goes on.
    console.pendingCommands = {"Level=10", "AddGems", "Level", "Level=ten", "AddGems=2", "Nope", "Level=500"};
    EXPECT_EQ(console.RunPendingCommands(), 4);
    EXPECT_TRUE(console.pendingCommands.empty());
    // 500 is clamped to 100 and does not count as a failure.
    EXPECT_EQ(level, 100);
    EXPECT_EQ(presses, 1);
    const auto& logs = world.Logs();
    EXPECT_TRUE(logs.Contains("[DebugConsole] Level = 10"));
    EXPECT_TRUE(logs.Contains("[DebugConsole] Level: a number needs a value (NAME=VALUE)"));
    EXPECT_TRUE(logs.Contains("[DebugConsole] Level=ten: the value is not a whole number"));
    EXPECT_TRUE(logs.Contains("[DebugConsole] AddGems=2: a button takes no value"));
    EXPECT_TRUE(logs.Contains("[DebugConsole] Nope: no debug option of that name"));
    // The log shows the stored value, not the 500 that was asked for.
    EXPECT_TRUE(logs.Contains("[DebugConsole] Level = 100"));
}

TEST_F(DebugConsoleTest, TheListShowsEachOptionOnItsOwnLine) {
    // The exact text fixes the padding as well: "Level" is filled to 22 characters, and a button's
    // line ends after its kind.
    EXPECT_EQ(console.List(),
              "Level                  Number \"Go Target Level\" 1..100 = 5\n"
              "AddGems                Button\n");
}

}  // namespace
