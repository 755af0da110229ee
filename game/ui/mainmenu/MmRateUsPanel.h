#pragma once
// Asks for a star rating. Four or five stars lead to the store's in-app review
// (or, when that cannot start, to the game's store page) and the game never
// asks again; fewer stars only close the panel.
//
// While a review is under way the rate button takes no taps: a second tap
// would finish the rating twice and close a popup queued after this one.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "platform/review/ReviewService.h"

class PunchAnim;

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmRateUsPanel : public PanelManager, public IInitializable {
public:
    int defaultRate = 5;
    int activeRate = 5;
    engine::Button* closeButton = nullptr;
    engine::Button* rateButton = nullptr;
    std::vector<engine::Button*> startButtons;
    std::vector<PunchAnim*> punchAnim;
    std::vector<engine::GameObject*> stars;
    std::string _playerStoreID;
    int _usableCount = 0;
    std::shared_ptr<platform::review::IReviewService> _reviewManager;
    std::optional<platform::review::ReviewToken> _playReviewInfo;

    void Awake() override;
    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void ApplyRate(int n);
    void SetStart(int index);
    void RateButtonClick();
    void AfterRated();

    static std::string StoreLink(const std::string& storeId) { return "market://details?id=" + storeId; }

private:
    void OpenStorePage();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
