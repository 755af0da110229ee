// Epoch timers (stored end moments, remaining-time texts) and the daily-reward
// notification.
#include <gtest/gtest.h>

#include <limits>

#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/liveops/testing/LiveOpsWorld.h"

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::notifications::PermissionStatus;

TEST(DailyTimerUtilTest, RemainingTimeTexts) {
    LiveOpsWorld w;
    const std::int64_t now = platform::clock::UnixNow();
    struct Case {
        std::int64_t left;
        const char* text;
        bool completed;
    };
    // Under an hour the text is minutes and seconds, from an hour on it gains hours, and from a
    // day on it shows days, hours and minutes marked g, s and d. 90061 seconds is 86400 + 3600 +
    // 60 + 1, so it reads "1g 01s 01d" and the last second is dropped. The 59 seconds after thirty
    // days vanish in the same way. Zero and negative rests read "00:00" and count as completed.
    const Case cases[] = {
        {-5, "00:00", true},          {0, "00:00", true},           {1, "00:01", false},
        {61, "01:01", false},         {3599, "59:59", false},       {3600, "01:00:00", false},
        {3661, "01:01:01", false},    {86399, "23:59:59", false},   {86400, "1g 00s 00d", false},
        {90061, "1g 01s 01d", false}, {30 * 86400 + 59, "30g 00s 00d", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // really writes the flag.
        bool completed = !c.completed;
        EXPECT_EQ(DailyTimerUtil::GetRemainingHhMm(now + c.left, completed), c.text) << c.left;
        EXPECT_EQ(completed, c.completed) << c.left;
    }
    bool completed = false;
    // Subtracting the current time from the smallest 64-bit value would overflow. The result must
    // still be an ended timer and not wrap round to a huge rest.
    EXPECT_EQ(DailyTimerUtil::GetRemainingHhMm(std::numeric_limits<std::int64_t>::min(), completed), "00:00");
    EXPECT_TRUE(completed);
    EXPECT_NE(DailyTimerUtil::GetRemainingHhMm(std::numeric_limits<std::int64_t>::max()), "00:00");
}

TEST(DailyTimerUtilTest, StoredEndsAreAbsoluteAndMissingOrUnreadableOnesHaveEnded) {
    LiveOpsWorld w;
    auto& clock = *w.standIns.clock;
    EXPECT_TRUE(DailyTimerUtil::IsReady("DailyRewardTimer")) << "never written";
    // The second argument comes back when nothing is stored under the key.
    EXPECT_EQ(DailyTimerUtil::LoadTargetEpoch("DailyRewardTimer", 7), 7);

    std::int64_t end = DailyTimerUtil::SaveTargetAfterMinutes("DailyRewardTimer", 10);
    // Ten minutes are 600 seconds, added to the clock's current second.
    EXPECT_EQ(end, clock.UnixSeconds() + 600);
    // The end is kept as decimal text, not as a number, so the full 64-bit value fits in the
    // preferences.
    EXPECT_EQ(w.Prefs().GetString("DailyRewardTimer"), std::to_string(end));
    EXPECT_EQ(DailyTimerUtil::LoadTargetEpoch("DailyRewardTimer", 0), end);
    EXPECT_GE(static_cast<engine::MemoryPreferences&>(w.Prefs()).saveCount, 1) << "written to disk at once";
    EXPECT_FALSE(DailyTimerUtil::IsReady("DailyRewardTimer"));
    // One second of the 600 is left, so the timer still runs. It is ready at the exact end moment,
    // when the rest is 0.
    clock.Advance(599);
    EXPECT_FALSE(DailyTimerUtil::IsReady("DailyRewardTimer"));
    clock.Advance(1);  // a clock set forward ends the wait early: the end is absolute
    EXPECT_TRUE(DailyTimerUtil::IsReady("DailyRewardTimer"));

    EXPECT_EQ(DailyTimerUtil::SaveTargetAfterMinutes("ShopDailyRewardTimer", 0), clock.UnixSeconds());
    EXPECT_TRUE(DailyTimerUtil::IsReady("ShopDailyRewardTimer"));
    // A negative wait is treated as zero: the end is the present second and not thirty minutes
    // ago.
    EXPECT_EQ(DailyTimerUtil::SaveTargetAfterMinutes("ShopDailyRewardTimer", -30), clock.UnixSeconds());

    // Text that is no number counts as ended, and a load returns the caller's fallback, here 3,
    // just as for a missing key.
    w.Prefs().SetString("SpecialOffer1Timer", "soon");
    EXPECT_TRUE(DailyTimerUtil::IsReady("SpecialOffer1Timer"));
    EXPECT_EQ(DailyTimerUtil::LoadTargetEpoch("SpecialOffer1Timer", 3), 3);
    // Turning this many minutes into seconds would overflow. The stored end must still lie in the
    // future.
    EXPECT_GT(DailyTimerUtil::SaveTargetAfterMinutes("Huge", std::numeric_limits<std::int64_t>::max()), clock.UnixSeconds());
}

TEST(NotificationTest, TheChannelIsRegisteredOnceAndThePermissionAnswerIsLogged) {
    LiveOpsWorld w;
    auto* notifications = engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    notifications->Initialize();
    // The repeated call must add neither a second channel nor a second permission request; both
    // counts are checked below.
    notifications->Initialize();
    const auto& svc = *w.standIns.notifications;
    ASSERT_EQ(svc.channels.size(), 1u);
    const auto& c = svc.channels[0];
    EXPECT_EQ(c.id, "daily_reward_channel");
    EXPECT_EQ(c.name, "Daily Reward");
    EXPECT_EQ(c.description, "Daily reward notifications for Quarry Raiders");
    EXPECT_EQ(c.importance, platform::notifications::Importance::High);
    EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
    EXPECT_EQ(svc.permissionRequests, 1);
    // The permission answer comes from the player at some later time, so passing frames alone must
    // not log a result.
    w.Frames(3);
    EXPECT_FALSE(w.Logged("[NotificationManager] Android notification permission:")) << "still pending";
    w.standIns.notifications->AnswerPermission(PermissionStatus::Denied);
    w.Frames(1);
    EXPECT_TRUE(w.Logged("[NotificationManager] Android notification permission: Denied"));
}

TEST(NotificationTest, TheDailyRewardNotificationFiresTheGivenMinutesLaterWithItsTexts) {
    LiveOpsWorld w;
    auto l10n = Game::Scripts::SDK::Localization::fixtures::Install({{"DailyReady", "Your daily reward is ready!"},
                                               {"DailyDesc", "Come back and claim it."}});
    // The texts are looked up by key, so localization has to be running before a notification is
    // scheduled.
    ASSERT_TRUE(l10n.Start(*w.t.world));
    auto* notifications = engine::GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    notifications->Initialize();

    // Zero and negative minutes are both refused, and nothing reaches the notification service.
    notifications->ScheduleDailyRewardNotificationInMinutes(0);
    EXPECT_TRUE(w.Logged("[NotificationManager] minutesFromNow <= 0 (0), daily reward notification planlanmadı."));
    notifications->ScheduleDailyRewardNotificationInMinutes(-5);
    EXPECT_TRUE(w.standIns.notifications->sent.empty());

    // Taken before scheduling, so the distance to the fire time cannot come out shorter than the
    // 90 minutes asked for.
    const auto before = w.standIns.clock->LocalNow();
    notifications->ScheduleDailyRewardNotificationInMinutes(90);
    w.Frames(3);
    ASSERT_EQ(w.standIns.notifications->sent.size(), 1u);
    const auto& sent = w.standIns.notifications->sent[0];
    EXPECT_EQ(sent.channelId, "daily_reward_channel");
    EXPECT_EQ(sent.notification.title, "Your daily reward is ready!");
    EXPECT_EQ(sent.notification.text, "Come back and claim it.");
    EXPECT_EQ(sent.notification.largeIcon, "icon_0");
    EXPECT_EQ(sent.notification.smallIcon, "");
    // The device clock counts whole seconds; the texts arrive a few frames later.
    auto later = (sent.notification.fireTime.Ticks() - before.Ticks()) / base::DateTime::kTicksPerSecond;
    // 90 minutes are 5400 seconds; 5401 is accepted too, for a second that turns over while the
    // texts are awaited.
    EXPECT_GE(later, 90 * 60);
    EXPECT_LE(later, 90 * 60 + 1);
    EXPECT_EQ(sent.notification.fireTime.Kind(), base::DateTimeKind::Local);
}
