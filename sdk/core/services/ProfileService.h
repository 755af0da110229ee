#pragma once
// The player's backend profile: fetched right after the login, kept here, and
// written back on request.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Task.h"
#include "sdk/core/CoreModels.h"
#include "sdk/core/ServicePorts.h"

namespace Tavro::Api::Core::Services {

class ProfileService {
public:
    using Handler = std::shared_ptr<std::function<void(const Tavro::CoreModels::Profile&)>>;

    // Starts the fetch and returns at once.
    ProfileService();

    std::optional<Tavro::CoreModels::Profile> Profile;

    void AddProfileUpdated(const Handler& handler);
    void RemoveProfileUpdated(const Handler& handler);

    base::Task<void> UpdateProfile();

    // The one profile client of the process; dropped so a new world starts fresh.
    static void ResetSharedClient();

private:
    static std::shared_ptr<Tavro::CoreModels::IProfileApi> Api();
    base::Task<void> InitializeProfile();
    void Notify(const Tavro::CoreModels::Profile& profile);

    std::vector<Handler> _profileUpdated;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tavro::Api::Core::Services
