#pragma once
// The local-notification vendor service (Android), as the game uses it:
// channels, notifications sent to a channel with a fire time, cancelling
// scheduled and displayed ones, and the notification permission request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/EnumNames.h"

namespace platform::notifications {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
constexpr auto EnumNames(Importance) {
    using I = Importance;
    return base::EnumNameTable<I, 4>{{{{I::None, "None", {}},
                                       {I::Low, "Low", {}},
                                       {I::Default, "Default", {}},
                                       {I::High, "High", {}}}}};
}

enum class PermissionStatus { NotRequested, Allowed, Denied, DeniedDontAskAgain, RequestPending, NotificationsBlockedForApp };
constexpr auto EnumNames(PermissionStatus) {
    return base::SequentialNames<PermissionStatus>("NotRequested", "Allowed", "Denied", "DeniedDontAskAgain",
                                                   "RequestPending", "NotificationsBlockedForApp");
}

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    int lockScreenVisibility = 0;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    base::DateTime fireTime;  // local time
    std::int64_t repeatIntervalSeconds = 0;
    std::string group;
    bool shouldAutoCancel = false;
};

// A running permission request; its status moves off RequestPending once the
// person (or the platform) has answered.
class IPermissionRequest {
public:
    virtual ~IPermissionRequest() = default;
    virtual PermissionStatus Status() const = 0;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Returns the notification's id.
    virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual std::shared_ptr<IPermissionRequest> RequestPermission() = 0;
};

std::shared_ptr<INotificationService> DefaultService();

// Desktop stand-in: logs every call; the permission is granted a frame after it is asked for.
class DesktopNotificationService : public INotificationService {
public:
    void RegisterChannel(const Channel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDisplayedNotifications() override;
    std::shared_ptr<IPermissionRequest> RequestPermission() override;

private:
    int _nextId = 1;
};

// Test stand-in: records every call; the permission request stays pending
// until the test answers it.
class ScriptedNotificationService : public INotificationService {
public:
    struct Sent {
        Notification notification;
        std::string channelId;
    };
    std::vector<Channel> channels;
    std::vector<Sent> sent;
    int scheduledCancels = 0;
    int displayedCancels = 0;
    int permissionRequests = 0;

    void RegisterChannel(const Channel& channel) override { channels.push_back(channel); }
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllScheduledNotifications() override { ++scheduledCancels; }
    void CancelAllDisplayedNotifications() override { ++displayedCancels; }
    std::shared_ptr<IPermissionRequest> RequestPermission() override;
    void AnswerPermission(PermissionStatus status);

private:
    struct Request : IPermissionRequest {
        PermissionStatus status = PermissionStatus::RequestPending;
        PermissionStatus Status() const override { return status; }
    };
    std::vector<std::shared_ptr<Request>> _requests;
};

}  // namespace platform::notifications
