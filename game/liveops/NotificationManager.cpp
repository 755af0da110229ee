/*
 * Registers the daily reward channel, asks for the notification permission and schedules the
 * reminder. A request in minutes passes through a detached task that fetches the two localized
 * texts and then hands the finished notification to the service. Setup and scheduling do not wait
 * for the permission answer. The tester at the end works on the saved epoch targets and is
 * independent of the manager.
 */
#include "game/liveops/NotificationManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/ui/Widgets.h"
#include "game/liveops/DailyTimerUtil.h"
#include "game/liveops/GameLocalizationManager.h"
#include "platform/clock/DeviceClock.h"

using namespace platform::notifications;

NotificationManager* NotificationManager::Instance = nullptr;

// A service set on the component wins over the installed one. The result can be null, so callers
// check it before use.
std::shared_ptr<INotificationService> NotificationManager::Service() const {
    return service ? service : platform::notifications::DefaultService();
}

// A repeated call only makes this object the Instance again; the channel and the permission
// request belong to the first call.
void NotificationManager::Initialize() {
    Instance = this;
    if (_initialized) return;
    InitializeAndroid();
    _initialized = true;
}

void NotificationManager::OnDestroy() {
    // Another manager may have taken over Instance since; destroying this one must not clear that
    // pointer.
    if (Instance == this) Instance = nullptr;
}

void NotificationManager::InitializeAndroid() {
    auto svc = Service();
    if (!svc) {
        base::LogError("[NotificationManager] No notification service is installed.");
        return;
    }
    StartCoroutine(RequestPermission());
    Channel channel;
    channel.id = DailyRewardChannelId;
    channel.name = "Daily Reward";
    channel.description = "Daily reward notifications for Quarry Raiders";
    channel.importance = Importance::High;
    svc->RegisterChannel(channel);
}

// Started only after InitializeAndroid has found a service, so the result is used without a null
// check. The status is polled once a frame until it is no longer pending.
engine::Routine NotificationManager::RequestPermission() {
    auto request = Service()->RequestPermission();
    while (request->Status() == PermissionStatus::RequestPending) co_await engine::NextFrame();
    base::LogInfo(base::Format("[NotificationManager] Android notification permission: {0}", base::EnumName(request->Status())));
}

void NotificationManager::ScheduleDailyRewardNotificationInMinutes(int minutesFromNow) {
    if (minutesFromNow <= 0) {
        base::LogWarning(base::Format(
            "[NotificationManager] minutesFromNow <= 0 ({0}), daily reward notification planlanmadı.", minutesFromNow));
        return;
    }
    base::FireAndForget(DailyNotificationSet(minutesFromNow), "[NotificationManager]");
}

base::Task<void> NotificationManager::DailyNotificationSet(int minutesFromNow) {
    using Game::Scripts::SDK::Localization::GameLocalizationManager;
    auto* localization = GameLocalizationManager::Instance;
    if (!localization) throw base::NullReferenceException("[NotificationManager] Localization has not started.");
    // Multiplied in 64 bits and capped before the cast. 35791394 minutes give 2147483640 s and
    // still fit an int; one minute more gives 2147483700, which becomes 2147483647.
    auto seconds = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(minutesFromNow) * 60,
                                                            std::numeric_limits<int>::max()));
    auto titleTask = localization->GetStringAsync("DailyReady");
    std::string title = co_await titleTask;
    auto bodyTask = localization->GetStringAsync("DailyDesc");
    std::string body = co_await bodyTask;
    ScheduleAndroidDailyRewardNotification(seconds, title, body);
}

void NotificationManager::ScheduleAndroidDailyRewardNotification(int secondsFromNow, const std::string& title,
                                                                 const std::string& body) {
    auto svc = Service();
    if (!svc) return;
    Notification notification;
    notification.title = title;
    notification.text = body;
    notification.largeIcon = "icon_0";
    // Counted from the moment both texts have arrived, not from the request, so a slow text load
    // moves the fire time by as much.
    notification.fireTime = platform::clock::Current().LocalNow().AddSeconds(secondsFromNow);
    svc->SendNotification(notification, DailyRewardChannelId);
}

// The calls carry no id or channel, so they are not limited to the daily reward reminder. Another
// kind of notification sent through this service would need a narrower cancel here.
void NotificationManager::ClearDailyRewardNotifications() {
    auto svc = Service();
    if (!svc) return;
    svc->CancelAllScheduledNotifications();
    svc->CancelAllDisplayedNotifications();
}

void DailyTimerSimpleTester::SaveTarget() {
    DailyTimerUtil::SaveTargetAfterMinutes(dataKey, minutesToAdd);
    GetRemainingTime();
}

// Reads the target back from storage on each call, so SaveTarget must save before it calls this.
// The text is returned even when no widget is set.
std::string DailyTimerSimpleTester::GetRemainingTime() {
    std::string text = DailyTimerUtil::GetRemainingHhMm(DailyTimerUtil::LoadTargetEpoch(dataKey, 0));
    if (timerText) timerText->SetText(text);
    return text;
}

void DailyTimerSimpleTester::CheckCompleted() {
    if (completedText) completedText->SetText(base::Format("Completed: {0}", base::BoolText(DailyTimerUtil::IsReady(dataKey))));
}
