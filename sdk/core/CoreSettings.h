#pragma once
// The settings the client core reads itself (the service clients read their
// base URLs on their own side): the user service's base URL, in front of the
// social-login page, and the notification socket's host. The facade fills them
// from the run settings at start-up; tests set them directly.
#include <string>

namespace TavroApiClient {

class CoreSettings {
public:
    static std::string UserServiceBaseUrl();
    static void UserServiceBaseUrl(std::string url);
    // Host name (and port) of the notification socket, without scheme.
    static std::string NotificationHost();
    static void NotificationHost(std::string host);
};

}  // namespace TavroApiClient
