#pragma once
// The daily reward popup: a seven-day calendar of rewards. A day can be
// claimed whenever the daily timer is due; a claim grants the day's rewards,
// moves the calendar on (after the last day back to the first), restarts the
// timer and schedules the reminder for when the next day is due. Between
// claims a countdown runs, and the panel redraws itself when it ends. Missed
// days cost nothing: the calendar moves only by claims.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class PunchAnim;
struct RewardData;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::Daily {

class RewardItemUI;

enum class SlotState : std::int32_t { Claimed = 0, Claimable = 1, Locked = 2 };

class DailyRewardSlotView : public engine::Component {
public:
    engine::Image* backgroundImage = nullptr;
    engine::Sprite claimedSprite;
    engine::Sprite claimableSprite;
    engine::Sprite lockedSprite;
    engine::GameObject* claimedObject = nullptr;
    engine::Color claimedColorText;
    engine::Color otherColorText;
    std::vector<RewardItemUI*> itemViews;
    engine::Text* dayLabel = nullptr;
    SlotState _state = SlotState::Locked;

    // No row: a warning, the slot left empty and recorded as locked.
    void Setup(const RewardData* row, SlotState state, int index);
    void SetState(SlotState state);
    void UpdateDayWordAsync(int day);
};

}  // namespace Game::Scripts::QuarryRaiders::UI::Daily

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MainMenuDailyPanel : public PanelManager, public IInitializable {
public:
    engine::Button* closeButton = nullptr;
    engine::Button* claimButton = nullptr;
    engine::GameObject* timerButton = nullptr;
    engine::Text* timerText = nullptr;
    int targetTimeInMinutes = 1;
    std::vector<Daily::DailyRewardSlotView*> slots;
    PunchAnim* punchAnim = nullptr;
    bool timerActive = false;
    std::int64_t targetTime = 0;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Refresh();
    void SetSlots();
    void CheckClaim();
    bool CheckClaimable() const;
    // Claims only while the timer is due: a tap and a tutorial's press in the
    // same moment cannot claim two days.
    void ClaimButtonClick();
    void RewardClaimed();
    int GetClaimedCount() const;
    Daily::SlotState CalcSlotStateForIndex(int index) const;
    void CloseButtonClicked();
    // Moves the calendar one day on without a claim (a debugging aid).
    void Test();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
