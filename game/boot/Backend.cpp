/*
 * Connects live operations and the client core in both directions. Reports go out through
 * FacadeBackend, which fetches the service from the facade for each report and drops the report
 * when there is none. Questions from the client core come in through a source callback that finds
 * the current world's bridge, and the bridge passes them on to the attribution manager held by
 * MainManager::Instance. The manager is looked up again at each call, so neither direction keeps a
 * pointer to it. UseBackendClient needs a current world, because the bridge is created there.
 */
#include "game/boot/Backend.h"

#include <memory>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/LiveOpsPorts.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/IDeviceIdFetcher.h"
#include "sdk/core/TavroApi.h"
#include "sdk/core/TavroApiRunner.h"
#include "sdk/core/services/PurchaseService.h"

namespace Game::Scripts::Framework::Boot {

namespace {

using Game::Scripts::SDK::AdjustManager;
using Tavro::Api::Core::TavroApi;
using Tavro::Api::Core::Services::ConfirmedOrder;

// Throws when the registry or its manager is missing, while the source callback below answers null
// in the same state. A caller that kept the bridge after the manager went away therefore gets an
// exception, not a stale reference.
AdjustManager& Attribution() {
    auto* main = MainManager::Instance;
    if (!main || !main->adjustManager) throw base::NullReferenceException();
    return *main->adjustManager;
}

// The registry's attribution manager, as the client core asks for it.
class AttributionBridge final : public Tavro::Api::Core::IAttributionSource, public Tavro::Api::Core::IDeviceIdFetcher {
public:
    // The bridge is its own fetcher, so the pointer lasts as long as the bridge and is not the
    // caller's to delete.
    IDeviceIdFetcher* GetDeviceIdFetcher() override { return this; }
    Tavro::Api::Core::AttributionInfo GetAttributionInfos() override {
        auto info = Attribution().GetAttributionInfos();
        // The values are matched by position, so their order has to follow the members of
        // AttributionInfo.
        return {info.Network, info.Campaign, info.Channel};
    }
    std::string AdjustIDFV() override { return Attribution().AdjustIDFV(); }
    std::string AdjustAdIdPpKey() override { return AdjustManager::AdjustAdIdPpKey; }

    base::Task<std::string> GetDeviceId() override { return Attribution().GetDeviceId(); }
    base::Task<std::string> GetVendorId() override { return Attribution().GetVendorId(); }
    base::Task<std::string> GetIdfv() override { return Attribution().GetIdfv(); }
};

ConfirmedOrder::ProductType ProductTypeOf(platform::store::ProductType type) {
    switch (type) {
        case platform::store::ProductType::Consumable: return ConfirmedOrder::ProductType::Consumable;
        case platform::store::ProductType::NonConsumable: return ConfirmedOrder::ProductType::NonConsumable;
        case platform::store::ProductType::Subscription: return ConfirmedOrder::ProductType::Subscription;
    }
    // Reached by a value that none of the cases names. With no default label, a compiler that
    // checks enum switches can still point out a newly added store type.
    return ConfirmedOrder::ProductType::Other;
}

ConfirmedOrder ToConfirmedOrder(const platform::store::Order& order) {
    ConfirmedOrder confirmed;
    confirmed.transactionId = order.transactionId;
    // Makes the list present before items are added, so an order without items yields an empty
    // cart and not an absent one.
    confirmed.cartItems.emplace();
    for (const auto& item : order.cartItems) {
        ConfirmedOrder::CartItem cart;
        // An item without a product still adds an entry, with its product unset, so the cart keeps
        // the number and order of the store's items.
        if (item.product) {
            cart.product = ConfirmedOrder::Product{item.product->definition.id, ProductTypeOf(item.product->definition.type),
                                                   item.product->metadata.localizedPrice.ToDouble(),
                                                   item.product->metadata.isoCurrencyCode};
        }
        confirmed.cartItems->push_back(cart);
    }
    return confirmed;
}

// Live operations' reports over the facade. Before the facade has started its
// readers log their own error and throw, which ends the report here; while the
// login runs they answer no service, and the report is skipped.
class FacadeBackend final : public Game::Scripts::SDK::IBackendClient {
public:
    void InitTavroApi() override {
        auto* runner = engine::FindObjectOfType<Tavro::Api::Bootstrap::TavroApiRunner>(true);
        // A missing runner is an error in the scene's setup, so it throws here, whereas a report
        // without a service is just skipped.
        if (!runner) throw base::NullReferenceException("[Backend] The manager scene has no TavroApiRunner.");
        runner->InitTavroApi();
    }
    void SendLevelCompleteEventAsync(int level) override {
        if (auto progress = Progress()) (void)progress->SendLevelCompleteEventAsync(level);
    }
    void SendRewardedWatchedInfoEventAsync(int rewardCount) override {
        if (auto progress = Progress()) (void)progress->SendRewardedWatchedInfoEventAsync(rewardCount);
    }
    void SendPurchaseToServer(const platform::store::Order& order, const std::function<int()>& levelGetter,
                              const std::function<bool()>& isPlayPassUserGetter) override {
        std::shared_ptr<Tavro::Api::Core::Services::PurchaseService> purchases;
        // Only the lookup is guarded: an exception from the sending itself still reaches the
        // caller.
        try {
            purchases = TavroApi::PurchaseService();
        } catch (const base::Exception&) {
            return;
        }
        // The two getters are handed on uncalled, so the level and the play pass state are not
        // read here.
        if (purchases) purchases->SendPurchaseToServer(ToConfirmedOrder(order), levelGetter, isPlayPassUserGetter);
    }

private:
    // Folds the facade's two refusals, the exception and the null service, into one null, so a
    // report needs a single check.
    static std::shared_ptr<Tavro::Api::Core::Services::ProgressService> Progress() {
        try {
            return TavroApi::ProgressService();
        } catch (const base::Exception&) {
            return nullptr;
        }
    }
};

struct BackendBridge {
    explicit BackendBridge(engine::Engine&) {}
    AttributionBridge attribution;
};

}  // namespace

void UseBackendClient() {
    // Called for its effect: the callback below uses TryService and answers null when it finds no
    // bridge, so the bridge has to exist beforehand.
    engine::World().Service<BackendBridge>();
    platform::Install<Game::Scripts::SDK::IBackendClient>(std::make_shared<FacadeBackend>());
    // The callback captures nothing and may be asked when no world exists. HasWorld is therefore
    // tested before World() is used, and a missing manager gives null before Attribution() could
    // throw.
    Tavro::Api::Core::GameHooks::SetAttributionSource([]() -> Tavro::Api::Core::IAttributionSource* {
        if (!engine::HasWorld() || !MainManager::Instance || !MainManager::Instance->adjustManager) return nullptr;
        auto* bridge = engine::World().TryService<BackendBridge>();
        return bridge ? &bridge->attribution : nullptr;
    });
}

engine::Component* MakeTavroApiRunner(engine::GameObject& object) {
    auto* runner = object.AddComponent<Tavro::Api::Bootstrap::TavroApiRunner>();
    // The id is copied when the runner is made, so the settings must hold it before that.
    runner->gameId = engine::Settings::Current().gameId;
    return runner;
}

}  // namespace Game::Scripts::Framework::Boot
