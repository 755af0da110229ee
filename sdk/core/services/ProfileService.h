#pragma once
// The player's backend profile: fetched right after the login, kept here, and
// written back on request.
#include <functional>
#include <memory>
#include <vector>

#include "base/Task.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"

namespace Tavro::Api::Core::Services {

class ProfileService {
public:
    using ProfileModel = Tavro::BProfileApi::Model::Profile;
    using Handler = std::shared_ptr<std::function<void(const std::shared_ptr<ProfileModel>&)>>;

    // Starts the fetch and returns at once.
    ProfileService();

    // The last profile received; empty until the first fetch succeeds.
    std::shared_ptr<ProfileModel> Profile;

    void AddProfileUpdated(const Handler& handler);
    void RemoveProfileUpdated(const Handler& handler);

    base::Task<void> UpdateProfile();

private:
    // The one profile client of the core context, built at its first use; it
    // keeps the access token of that moment.
    static std::shared_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> Api();
    base::Task<void> InitializeProfile();
    void Notify(const std::shared_ptr<ProfileModel>& profile);

    std::vector<Handler> _profileUpdated;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tavro::Api::Core::Services
