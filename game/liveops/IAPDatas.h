#pragma once
// The product table: one row per product kind with its store id, store product
// type, reward and no-ads switch, and the emerald bands that size the dynamic
// green-gem reward by level.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/liveops/IAPObjectType.h"
#include "platform/store/StoreService.h"

struct IAPObject {
    platform::store::ProductType ProductType = platform::store::ProductType::Consumable;
    ::IAPObjectType IAPObjectType = ::IAPObjectType::None;
    std::string Price = "$0.99";  // authored placeholder; shown prices come from the store
    std::string ProductIDIOS;
    std::string ProductIDAndroid;  // rows without one are not offered to the store
    RewardData rewardData;
    bool noAds = false;

    // Grants the row: a non-consumable at most once per install (one flag is
    // shared by every non-consumable row), the reward with its animation, the
    // no-ads flag when the row carries it, then IAPPurchased.
    void PurchasedObject() const;
    const std::string& GetProductID() const { return ProductIDAndroid; }
    // False only for a non-consumable once one has been granted.
    bool GetPurchasableStatus() const;
};

class IAPDatas {
public:
    std::vector<LevelWithFloatValueData> emeraldData;  // ordered by level
    std::vector<IAPObject> IAPObjects;
    std::map<::IAPObjectType, const IAPObject*> IAPObjectDictionary;

    // Indexes the rows by kind; a second row of a kind is an authoring fault,
    // logged, and the first row is kept.
    void Initialize();
    // The row of a kind, or null.
    const IAPObject* GetIAPObject(::IAPObjectType type) const;
    // The green-gem amount of the band holding the stored "Level" (default 1).
    float GetDynamicEmerald() const;
    float TestGetDynamicEmerald(int level) const;

    // The preference that marks no-ads as owned (the data manager's key).
    static std::string NoAdsKey();
    // The preference shared by every non-consumable row: "Data" + "NonConsumable".
    static std::string NonConsumableKey();

    static std::shared_ptr<IAPDatas> FromJson(const nlohmann::ordered_json& j);
};
