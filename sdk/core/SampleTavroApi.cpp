/*
 * Subscribes to two events while the component is enabled and shows the service calls in a
 * separate coroutine. Enabling creates one handler per event and registers it; disabling removes
 * those same stored objects.
 */
#include "sdk/core/SampleTavroApi.h"

#include "base/Format.h"
#include "base/Log.h"
#include "sdk/core/TavroApi.h"

namespace Tavro::Api::Samples {

using Core::TavroApi;

void SampleTavroApi::OnEnable() {
    // The handlers capture this, so they must be removed before the component goes away. Keeping
    // them in members gives OnDisable the same pointers to pass back.
    _authenticated = std::make_shared<std::function<void()>>([this] { HandleAuthenticated(); });
    _profileUpdated = std::make_shared<std::function<void(const std::shared_ptr<Core::Services::ProfileService::ProfileModel>&)>>(
        [this](const std::shared_ptr<Core::Services::ProfileService::ProfileModel>& p) { OnProfileUpdated(p); });
    // A missing service is a missing object, as the facade documents.
    auto auth = TavroApi::AuthenticationService();
    if (!auth) throw base::NullReferenceException();
    auth->AddAuthenticated(_authenticated);
    auto profiles = TavroApi::ProfileService();
    if (!profiles) throw base::NullReferenceException();
    profiles->AddProfileUpdated(_profileUpdated);
}

void SampleTavroApi::OnDisable() {
    // Unlike OnEnable, a missing service is skipped here, since there is then nothing to
    // unsubscribe from.
    if (!TavroApi::IsInitialized()) return;
    if (auto auth = TavroApi::AuthenticationService()) auth->RemoveAuthenticated(_authenticated);
    if (auto profiles = TavroApi::ProfileService()) profiles->RemoveProfileUpdated(_profileUpdated);
}

void SampleTavroApi::HandleAuthenticated() { base::LogInfo("Player authenticated!"); }

void SampleTavroApi::OnProfileUpdated(const std::shared_ptr<Core::Services::ProfileService::ProfileModel>& profile) {
    base::LogInfo(base::Format("Profile updated: {0}", profile ? profile->ToString() : std::string()));
}

base::Task<void> SampleTavroApi::SampleMethods() {
    auto purchases = TavroApi::PurchaseService();
    auto progress = TavroApi::ProgressService();
    auto logger = TavroApi::LoggerService();
    // All three services are checked before the first call, so a missing one stops the routine
    // before anything is sent.
    if (!purchases || !progress || !logger) throw base::NullReferenceException();
    purchases->SendPurchaseToServer(std::nullopt, [] { return 4; }, [] { return false; });
    (void)progress->SendLevelCompleteEventAsync(11);
    // The level-complete task above is discarded, so the routine waits for the tag only, not for
    // that event.
    auto tagTask = logger->GetUserTag();
    auto tag = co_await tagTask;
    base::LogInfo(base::Format("User Tag is : {0}", tag ? tag->ToString() : std::string()));
    logger->SetUserTag(std::string("sample-tag"), std::string(""));
}

}  // namespace Tavro::Api::Samples
