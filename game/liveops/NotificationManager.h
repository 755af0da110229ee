#pragma once
// Schedules the daily-reward notification.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

class NotificationManager : public engine::Component {
public:
    void Initialize();
};
