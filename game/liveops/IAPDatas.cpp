/*
 * Builds the product table from JSON, indexes it by kind and records what was granted in the
 * player preferences. FromJson fills the rows; Initialize must follow before a lookup by kind can
 * find them. Granting a row and asking whether it can still be bought read the same preference, so
 * the two answers agree.
 */
#include "game/liveops/IAPDatas.h"

#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"
#include "game/liveops/LiveOpsPorts.h"

std::string IAPDatas::NoAdsKey() {
    // Works before the main manager or its data manager exists, by falling back to the constant
    // key.
    auto* main = MainManager::Instance;
    if (main && main->dataManager) return main->dataManager->noAdsCheckData;
    return PrefKeys::kNoAdsPurchased;
}

std::string IAPDatas::NonConsumableKey() {
    return PrefKeys::DataProduct(base::EnumName(platform::store::ProductType::NonConsumable));
}

bool IAPObject::GetPurchasableStatus() const {
    if (ProductType != platform::store::ProductType::NonConsumable) return true;
    return engine::PlayerPrefs::GetInt(IAPDatas::NonConsumableKey(), 0) != 1;
}

void IAPObject::PurchasedObject() const {
    if (ProductType == platform::store::ProductType::NonConsumable) {
        // Tested and set ahead of the reward, so restoring an already granted row ends here: no
        // second reward, no flag write and no event.
        if (engine::PlayerPrefs::GetInt(IAPDatas::NonConsumableKey(), 0) == 1) return;
        engine::PlayerPrefs::SetInt(IAPDatas::NonConsumableKey(), 1);
    }
    if (auto* giver = engine::FindObjectOfType<Game::Scripts::SDK::IRewardGiver>(true))
        giver->GiveReward(rewardData, true);
    else
        base::LogError("[IAPManager] No reward controller is loaded; the reward of " + base::EnumName(IAPObjectType) +
                       " is not granted.");
    // Written before the event goes out, because listeners such as the interstitial controller
    // read this key again when IAPPurchased arrives.
    if (noAds) engine::PlayerPrefs::SetInt(IAPDatas::NoAdsKey(), 1);
    if (MainManager::Instance) MainManager::Instance->eventManager->InvokeEvent(EventTypes::IAPPurchased);
}

void IAPDatas::Initialize() {
    // The index stores pointers into IAPObjects. Adding or removing rows later can leave them
    // dangling, so run this again after changing the vector; clearing first makes that repeatable.
    IAPObjectDictionary.clear();
    for (const auto& row : IAPObjects) {
        if (!IAPObjectDictionary.emplace(row.IAPObjectType, &row).second)
            base::LogError("[IAPDatas] Two product rows of kind " + base::EnumName(row.IAPObjectType) +
                           "; the first one is used.");
    }
}

const IAPObject* IAPDatas::GetIAPObject(::IAPObjectType type) const {
    auto it = IAPObjectDictionary.find(type);
    return it == IAPObjectDictionary.end() ? nullptr : it->second;
}

float IAPDatas::GetDynamicEmerald() const {
    return GeneralEconomyDataContainer::BandValue(emeraldData, engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 1));
}

// Overwrites the stored level and leaves it changed after the call, although the method is const.
float IAPDatas::TestGetDynamicEmerald(int level) const {
    engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level);
    return GetDynamicEmerald();
}

namespace {

IAPObject RowFromJson(const nlohmann::ordered_json& j) {
    IAPObject row;
    detail::Read(j, "ProductType", row.ProductType);
    detail::Read(j, "IAPObjectType", row.IAPObjectType);
    detail::Read(j, "Price", row.Price);
    detail::Read(j, "ProductIDIOS", row.ProductIDIOS);
    detail::Read(j, "ProductIDAndroid", row.ProductIDAndroid);
    // A row without rewardData keeps the default-constructed reward.
    if (j.contains("rewardData")) row.rewardData = DailyRewardDataContainer::RewardDataFromJson(j["rewardData"]);
    detail::Read(j, "noAds", row.noAds);
    return row;
}

}  // namespace

std::shared_ptr<IAPDatas> IAPDatas::FromJson(const nlohmann::ordered_json& j) {
    auto datas = std::make_shared<IAPDatas>();
    detail::ReadRows(j, "emeraldData", datas->emeraldData, GeneralEconomyDataContainer::BandFromJson);
    detail::ReadRows(j, "IAPObjects", datas->IAPObjects, RowFromJson);
    return datas;
}
