#pragma once
// Sells and restores the in-app products through the store service.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

class IAPManager : public engine::Component {
public:
    void Initialize();
};
