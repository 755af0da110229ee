/*
 * Implements two notification services behind one interface: one logs what it is asked to do, the
 * other records it for tests. In both, a permission request is returned while pending and shared
 * with the code that later answers it, so callers learn the outcome by reading its status again.
 */
#include "platform/notifications/NotificationService.h"

#include "base/Log.h"
#include "platform/Services.h"

namespace platform::notifications {

std::shared_ptr<INotificationService> DefaultService() { return Installed<INotificationService>(); }

namespace {
struct DesktopRequest : IPermissionRequest {
    PermissionStatus status = PermissionStatus::RequestPending;
    PermissionStatus Status() const override { return status; }
};
}  // namespace

void DesktopNotificationService::RegisterChannel(const Channel& channel) {
    base::LogInfo("[DesktopNotifications] channel registered: " + channel.id + " (" + channel.name + ", importance " +
                  base::EnumName(channel.importance) + ")");
}

int DesktopNotificationService::SendNotification(const Notification& notification, const std::string& channelId) {
    // Ids start at 1 and rise by one per notification; cancelling does not reset them.
    int id = _nextId++;
    base::LogInfo("[DesktopNotifications] notification " + std::to_string(id) + " on " + channelId + " at " +
                  notification.fireTime.ToString("yyyy-MM-dd HH:mm:ss") + ": " + notification.title + " / " +
                  notification.text);
    return id;
}

void DesktopNotificationService::CancelAllScheduledNotifications() {
    base::LogInfo("[DesktopNotifications] scheduled notifications cancelled");
}

void DesktopNotificationService::CancelAllDisplayedNotifications() {
    base::LogInfo("[DesktopNotifications] displayed notifications cancelled");
}

std::shared_ptr<IPermissionRequest> DesktopNotificationService::RequestPermission() {
    auto request = std::make_shared<DesktopRequest>();
    base::LogInfo("[DesktopNotifications] notification permission requested");
    // The lambda holds its own reference, so the request stays alive until delivery even if the
    // caller drops it. The caller sees the status change through the same object.
    Deliver(Delivery::MainThread, [request] {
        request->status = PermissionStatus::Allowed;
        base::LogInfo("[DesktopNotifications] notification permission granted");
    });
    return request;
}

int ScriptedNotificationService::SendNotification(const Notification& notification, const std::string& channelId) {
    sent.push_back({notification, channelId});
    // The id is the count after adding, so the first notification gets 1 and is found at sent[0].
    return static_cast<int>(sent.size());
}

std::shared_ptr<IPermissionRequest> ScriptedNotificationService::RequestPermission() {
    ++permissionRequests;
    auto request = std::make_shared<Request>();
    _requests.push_back(request);
    return request;
}

void ScriptedNotificationService::AnswerPermission(PermissionStatus status) {
    // Sets every request made so far, including ones answered earlier. Requests made afterwards
    // start out pending, and with none made this does nothing.
    for (auto& r : _requests) r->status = status;
}

}  // namespace platform::notifications
