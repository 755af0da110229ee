#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "engine/Time.h"

namespace Game::AutoPlay {

namespace {

// The level's gold counter on the head-up display.
constexpr std::string_view kGoldText = "*/InGamePanel/GoldCounter";

std::string Parent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// One card per deal (picking it ends the panel): one that costs neither an
// advertisement nor a ticket.
bool FreeWaveCard(Look& look) {
    const auto cards = look.view.Entries("*/WaveCompletedPanel/Cards/Card*");
    for (const auto* card : cards)
        if (look.PressedWhileShown(card->object->GetComponent<engine::Button>())) return false;
    for (const auto* card : cards) {
        if (look.view.Has(card->path + "/AdBadge") || look.view.Has(card->path + "/TicketBadge")) continue;
        auto* button = card->object->GetComponent<engine::Button>();
        if (look.Pressable(button)) return look.Press(button);
    }
    return false;
}

// A chest-offer card showing its free face, not yet claimed.
bool FreeChestCard(Look& look) {
    for (const auto* card : look.view.Entries("*/InGameChestOfferPanel/Cards/OfferCard*")) {
        if (!look.view.Has(card->path + "/FreeFace") || look.view.Has(card->path + "/Claimed")) continue;
        auto* button = card->object->GetComponent<engine::Button>();
        if (look.Pressable(button)) return look.Press(button);
    }
    return false;
}

// Declines an offer, unless the panel already offers to go on (a card was taken).
bool NoThanks(Look& look) {
    for (const auto* entry : look.view.Entries("*/NoThanksButton")) {
        if (look.view.Has(Parent(entry->path) + "/ContinueButton")) continue;
        auto* button = entry->object->GetComponent<engine::Button>();
        if (look.Pressable(button)) return look.Press(button);
    }
    return false;
}

// The level's texts the extras read: which wave runs and how many enemies it has left.
constexpr std::string_view kLevelText = "*/InGameUI/InGamePanel/TopArea/LevelText";
constexpr std::string_view kWaveText = "*/InGameUI/InGamePanel/TopArea/WaveProgressText";
constexpr std::string_view kEnemiesText = "*/InGameUI/InGamePanel/TopArea/ActiveEnemyText";
// The panels that stand between waves or end the level.
constexpr std::string_view kLevelPanels[] = {"*/WaveCompletedPanel", "*/InGameChestOfferPanel", "*/InGameAdsBreakPanel",
                                             "*/InGamePausedGame",   "*/InGameUnlockItemPanel",  "*/InGameWinPanel",
                                             "*/InGameLosePanel"};
// A skill offer flies in for 1.75 s before it rests in its slot.
constexpr double kSkillSettleSeconds = 2.0;
// How long into a wave a person still reaches for a booster.
constexpr double kEarlyInWaveSeconds = 4.0;

// A wave runs on screen: its enemies are still coming and no panel is up.
bool WaveRuns(const WidgetView& view) {
    if (view.NumberOf(kEnemiesText).value_or(0) <= 0) return false;
    return std::none_of(std::begin(kLevelPanels), std::end(kLevelPanels),
                        [&](std::string_view panel) { return view.Has(panel); });
}

// The offer to double a result panel's gems, when tapping it plays an
// advertisement (not a skip ticket) and one is ready.
bool DoublingOffer(Look& look) {
    if (!look.adReady) return false;
    for (const char* pattern : {"*/InGameWinPanel/RewardedButton", "*/InGameLosePanel/RewardedButton"})
        for (const auto* entry : look.view.Entries(pattern)) {
            if (!look.view.Has(entry->path + "/AdIcon")) continue;
            auto* button = entry->object->GetComponent<engine::Button>();
            if (look.Pressable(button)) return look.Press(button);
        }
    return false;
}

// A skill offered for nothing: its label names the skill, with no currency or
// advertisement mark in front.
bool FreeSkill(Look& look) {
    if (!WaveRuns(look.view)) return false;
    for (const auto* holder : look.view.Entries("*/SkillButtons/SkillButton*/Holder")) {
        auto* label = look.view.Find(holder->path + "/PriceText");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!text || text->text.empty() || text->text.find('<') != std::string::npos) continue;
        auto* object = look.view.Find(holder->path + "/Button");
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (look.Pressable(button, kSkillSettleSeconds)) return look.Press(button);
    }
    return false;
}

// A booster the player holds ("x2" on its button), in the first seconds of a
// wave: each kind once a wave, and not while its timer still runs.
Rule StockedBooster() {
    struct Wave {
        std::string name;  // level and wave texts
        double runsSince = -1;
        std::set<std::string> used;
    };
    auto wave = std::make_shared<Wave>();
    return {kBoosterRule, [wave](Look& look) {
                const std::string name = look.view.TextOf(kLevelText) + " " + look.view.TextOf(kWaveText);
                if (name != wave->name) *wave = Wave{name, -1, {}};
                if (!WaveRuns(look.view)) return false;
                if (wave->runsSince < 0) wave->runsSince = look.view.now();
                if (look.view.now() - wave->runsSince > kEarlyInWaveSeconds) return false;
                for (const auto* entry : look.view.Entries("*/BoosterButtons/*Button/Button")) {
                    const std::string kind = Name(Parent(entry->path));  // "TurretBoosterButton"
                    const std::string timer = kind.substr(0, kind.size() - std::string_view("Button").size()) + "Timer";
                    if (wave->used.count(kind) || look.view.Has("*/BoosterTimerArea/" + timer)) continue;
                    if (look.view.NumberOf(entry->path + "/StockText").value_or(0) <= 0) continue;
                    auto* button = entry->object->GetComponent<engine::Button>();
                    if (!look.Pressable(button, 0.0, true) || !look.Press(button)) continue;
                    wave->used.insert(kind);
                    return true;
                }
                return false;
            }};
}

// A spawn card is ready once its recharge ring has emptied.
bool SpawnCardCharged(const WidgetView& view, const std::string& buttonPath) {
    const std::string card = Parent(Parent(buttonPath));  // Card*/ActiveButton/BuyButton
    auto* fill = view.Find(card + "/RechargeFill");
    auto* image = fill ? fill->GetComponent<engine::Image>() : nullptr;
    return !image || image->fillAmount() <= 0.0f;
}

Rule AffordableBuysWhen(std::string name, std::string buttonPattern, std::string priceChild,
                        std::vector<std::string> skipMarks,
                        std::function<bool(const WidgetView&, const std::string&)> ready) {
    return {std::move(name), [=](Look& look) {
                const auto gold = look.Gold();
                if (!gold) return false;
                std::vector<std::pair<long long, engine::Button*>> offers;
                for (const auto* entry : look.view.Entries(buttonPattern)) {
                    if (std::any_of(skipMarks.begin(), skipMarks.end(),
                                    [&](const std::string& mark) { return look.view.Has(entry->path + "/" + mark); }))
                        continue;
                    const auto price = look.view.NumberOf(entry->path + "/" + priceChild);
                    if (!price || *price > *gold) continue;
                    if (ready && !ready(look.view, entry->path)) continue;
                    auto* button = entry->object->GetComponent<engine::Button>();
                    if (look.Pressable(button, 0.0, true)) offers.emplace_back(*price, button);
                }
                std::stable_sort(offers.begin(), offers.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto& [price, button] : offers)
                    if (look.Press(button)) return true;
                return false;
            }};
}

// The main menu's popup queue is over once the currency plus icons show.
constexpr std::string_view kMenuQueueEnded = "*/CurrencyBar/ShopPlusButton";

// Rates the game five stars, as a pleased player would: the fifth star, then rate.
bool RateFiveStars(Look& look) {
    auto* star = look.view.Find("*/MmRateUsPanel/Star5");
    auto* starButton = star ? star->GetComponent<engine::Button>() : nullptr;
    if (starButton && !look.PressedWhileShown(starButton)) return look.Pressable(starButton) && look.Press(starButton);
    for (auto* button : look.PressableButtons("*/MmRateUsPanel/RateButton"))
        if (look.Press(button)) return true;
    return false;
}

// A main-menu tutorial pauses at most 0.75 s between its stages (its egg popup's
// continue is a press of its own): a person done with it looks a moment longer
// before leaving the panel it led to.
constexpr double kMenuQuietSeconds = 1.5;

// The bar's home button, however often it was pressed before (the bar stays
// up), but a moment after the last press, as the panels change meanwhile.
bool GoHome(Look& look) {
    if (look.SecondsSinceLastPress() < kSettleSeconds) return false;
    for (auto* object : look.view.FindAll("*/MmNavBar/HomeButton/HomeButtonTap"))
        for (auto* button : object->GetComponents<engine::Button>())
            if (look.Pressable(button, kSettleSeconds, true) && look.Press(button)) return true;
    return false;
}

// Play in the main menu waits until its popups have been answered. Play is on
// the home panel: another panel left open (a tutorial ends on the panel it led
// to) is left through the bar once nothing has been pressed for a moment.
bool PlayWhenMenuIsClear(Look& look) {
    if (!look.view.Has(kMenuQueueEnded)) return false;
    for (auto* button : look.PressableButtons("*/PlayButton"))
        if (look.Press(button)) return true;
    if (look.view.Has("*/MainMenuMainPanel") || look.SecondsSinceLastPress() < kMenuQuietSeconds) return false;
    return GoHome(look);
}

// One hero upgrade per main-menu visit, bought when the green gems shown cover
// it: through the bar to the heroes panel, the purchase, then home again.
Rule OneHeroUpgrade() {
    struct Visit {
        int menu = 0;  // the main menu's object, by instance id
        bool done = false;
    };
    auto visit = std::make_shared<Visit>();
    return {"hero upgrade", [visit](Look& look) {
                auto* home = look.view.Find("*/MainMenuMainPanel");
                auto* bar = look.view.Find("*/MmNavBar");
                if (!bar || !look.view.Has(kMenuQueueEnded)) return false;
                const int menu = bar->GetInstanceID();
                if (visit->menu != menu) *visit = {menu, false};
                const bool deckOpen = look.view.Has("*/MainMenuDeckPanel/FightersContent");
                if (visit->done) return deckOpen && GoHome(look);
                if (!deckOpen) {
                    if (!home) return false;
                    for (auto* button : look.PressableButtons("*/MmNavBar/HeroesButton/HeroesButtonTap"))
                        if (look.Press(button)) return true;
                    return false;
                }
                const auto gems = look.view.NumberOf("*/CurrencyBar/GreenGemTextCounter/GreenGemText");
                const std::string purchase = "*/MainMenuDeckPanel/FightersContent/PurchaseArea/Purchase/PurchaseButton";
                const auto price = look.view.NumberOf(purchase + "/PriceText");
                auto buttons = look.PressableButtons(purchase);
                if (buttons.empty()) {
                    // Nothing to buy once the panel has settled: leave it.
                    if (look.view.SecondsShown(*look.view.Find("*/MainMenuDeckPanel")) > 2 * kSettleSeconds) visit->done = true;
                    return false;
                }
                visit->done = true;
                if (!gems || !price || *price > *gems) return false;
                return look.Press(buttons.front());
            }};
}

}  // namespace

bool Look::Pressable(const engine::Button* button, double settle, bool again) const {
    if (!button || !button->CanTap()) return false;
    const engine::GameObject& object = *button->gameObject();
    if (!again && PressedWhileShown(button)) return false;
    return WidgetView::Opaque(object) && view.SecondsShown(object) >= settle;
}

bool Look::PressedWhileShown(const engine::Button* button) const {
    if (!button) return false;
    const auto it = _lastPresses.find(button->GetInstanceID());
    return it != _lastPresses.end() && it->second >= view.now() - view.SecondsShown(*button->gameObject());
}

double Look::SecondsSinceLastPress() const {
    double last = -std::numeric_limits<double>::infinity();
    for (const auto& [id, at] : _lastPresses) last = std::max(last, at);
    return view.now() - last;
}

bool Look::Press(engine::Button* button) {
    if (!button) return false;
    std::string path;
    for (const auto& entry : view.Objects())
        if (entry.object.Get() == button->gameObject()) path = entry.path;
    if (!button->Tap()) return false;
    _lastPresses[button->GetInstanceID()] = view.now();
    pressed.push_back(std::move(path));
    return true;
}

std::vector<engine::Button*> Look::PressableButtons(std::string_view pattern, double settle) const {
    std::vector<engine::Button*> found;
    for (auto* object : view.FindAll(pattern))
        for (auto* button : object->GetComponents<engine::Button>())
            if (Pressable(button, settle)) found.push_back(button);
    return found;
}

std::optional<long long> Look::Gold() const { return view.NumberOf(kGoldText); }

Rule PressShown(std::string name, std::vector<std::string> patterns, double settle) {
    return {std::move(name), [patterns = std::move(patterns), settle](Look& look) {
                for (const auto& pattern : patterns)
                    for (auto* button : look.PressableButtons(pattern, settle))
                        if (look.Press(button)) return true;
                return false;
            }};
}

Rule AffordableBuys(std::string name, std::string buttonPattern, std::string priceChild,
                    std::vector<std::string> skipMarks) {
    return AffordableBuysWhen(std::move(name), std::move(buttonPattern), std::move(priceChild), std::move(skipMarks),
                              nullptr);
}

std::vector<Rule> LevelExtraRules() {
    return {
        {kDoublingRule, DoublingOffer},
        {kSkillRule, FreeSkill},
        StockedBooster(),
    };
}

std::vector<Rule> ProgressRules() {
    // A tutorial's stage: its mask leaves nothing else to press, and its
    // button does what the highlighted control would have done.
    std::vector<Rule> rules{PressShown("tutorial stage", {"*/Stage*/CompletedButton"})};
    // The extras next: the doubling offer must beat its panel's continue.
    const auto extras = LevelExtraRules();
    rules.insert(rules.end(), extras.begin(), extras.end());
    rules.insert(rules.end(), {
                                  // Result panels fade in: Pressable waits for alpha 1. Every continue
                                  // (wave end, chest offer, unlock card, win, lose, pause, a tutorial's
                                  // story page once its continue shows) moves the game on.
                                  PressShown("continue", {"*/ContinueButton"}),
                                  {kWaveCardRule, FreeWaveCard},
                                  {kChestCardRule, FreeChestCard},
                                  {"no thanks", NoThanks},
                                  // The ad break's offer is never taken: a purchase would leave the break
                                  // waiting on the store.
                                  // The main menu's popups, answered as a person would: both free rewards
                                  // claimed, five stars, every offer closed.
                                  PressShown("map unlock", {"*/MainMenuMapUnlocked/ClaimButton"}),
                                  PressShown("daily reward",
                                             {"*/MainMenuDailyPanel/ClaimButton", "*/MainMenuDailyPanel/CloseButton"}),
                                  {"rate us", RateFiveStars},
                                  PressShown("close offer", {"*/Popups/SpecialOffer*/CloseButton"}),
                                  {"play", PlayWhenMenuIsClear},
                              });
    return rules;
}

std::optional<Policy> MakePolicy(std::string_view name) {
    if (name == "idle") return Policy{"idle", ProgressRules()};
    if (name == "default") {
        Policy policy{"default", ProgressRules()};
        // Before play: the visit's one upgrade.
        policy.rules.insert(policy.rules.end() - 1, OneHeroUpgrade());
        policy.rules.push_back(AffordableBuys("miners", "*/InGameMinerArea/*AddMinerButton", "Price",
                                              {"AdMark", "TicketMark"}));
        policy.rules.push_back(AffordableBuysWhen("spawn cards", "*/SpawnCards/Card*/ActiveButton/BuyButton",
                                                  "PriceText", {}, SpawnCardCharged));
        return policy;
    }
    return std::nullopt;
}

std::vector<std::string> PolicyNames() { return {"default", "idle"}; }

void AutoPlayer::Tick() {
    const double now = engine::Time::unscaledTime();
    if (now < _nextLook) return;
    _nextLook = now + _interval;
    LookNow();
}

void AutoPlayer::LookNow() {
    _view.Refresh(engine::Time::unscaledTime());
    if (onLook) onLook(_view);
    Look look(_view, _lastPresses);
    if (rewardedAdReady) look.adReady = rewardedAdReady();
    for (const Rule& rule : _policy.rules) {
        if (!rule.act(look)) continue;
        ++_presses;
        if (onPress)
            for (const auto& path : look.pressed) onPress(rule.name, path);
        return;
    }
}

}  // namespace Game::AutoPlay
