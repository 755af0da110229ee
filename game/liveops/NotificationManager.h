#pragma once
// Schedules the local notification that tells the player the daily reward is
// ready again, on its own Android channel, after asking for the notification
// permission (the answer is only logged: notifications are scheduled anyway).
#include <memory>
#include <string>

#include "base/Task.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/notifications/NotificationService.h"

namespace engine {
class Text;
}

class NotificationManager : public engine::Component {
public:
    static NotificationManager* Instance;
    static constexpr const char* DailyRewardChannelId = "daily_reward_channel";

    // Unset: the world's installed notification service.
    std::shared_ptr<platform::notifications::INotificationService> service;

    void Initialize();
    void ScheduleDailyRewardNotificationInMinutes(int minutesFromNow);
    base::Task<void> DailyNotificationSet(int minutesFromNow);
    void ScheduleAndroidDailyRewardNotification(int secondsFromNow, const std::string& title, const std::string& body);
    void ClearDailyRewardNotifications();

    void OnDestroy() override;

private:
    void InitializeAndroid();
    engine::Routine RequestPermission();
    std::shared_ptr<platform::notifications::INotificationService> Service() const;

    bool _initialized = false;
};

// A test component for the epoch timers: saves a target some minutes ahead
// and shows what is left.
class DailyTimerSimpleTester : public engine::Component {
public:
    std::string dataKey = "DR_TestTarget";
    int minutesToAdd = 5;
    engine::Text* timerText = nullptr;
    engine::Text* completedText = nullptr;

    void SaveTarget();
    std::string GetRemainingTime();
    void CheckCompleted();
};
