/*
 * Answers ad calls from a script and leaves the later course of a shown ad to the test. A load
 * goes through Answer, which either parks the unit until CompleteLoad or sends the result by
 * main-thread delivery. A unit thus moves from held or directly to loaded and then to showing,
 * with one slot per kind in each map. Hide or FailDisplay ends the show.
 */
#include "platform/ads/ScriptedAdService.h"

#include "platform/Services.h"

namespace platform::ads {

void ScriptedAdService::InitializeSdk(const std::string& sdkKey) {
    sdkKeys.push_back(sdkKey);
    if (!holdInitialization) CompleteInitialization();
}

void ScriptedAdService::CompleteInitialization() {
    Deliver(Delivery::MainThread, [this] {
        _initialized = true;
        initialized();
    });
}

AdInfo ScriptedAdService::Info(AdKind kind, const std::string& unit) const {
    return AdInfo{unit, kind == AdKind::Interstitial ? "INTER" : "REWARDED", network, "", 0};
}

void ScriptedAdService::Load(AdKind kind, const std::string& adUnitId) {
    loads[kind].push_back(adUnitId);
    auto answer = defaultLoadAnswer;
    // Scripted answers are used up one per load: with Failure then Success queued, the third load
    // gets the default.
    auto& queue = loadAnswers[kind];
    if (!queue.empty()) {
        answer = queue.front();
        queue.pop_front();
    }
    Answer(kind, adUnitId, answer);
}

void ScriptedAdService::Answer(AdKind kind, const std::string& unit, LoadAnswer answer) {
    if (answer == LoadAnswer::Hold) {
        // A second held load of the kind replaces the first, whose unit then gets no answer.
        _held[kind] = unit;
        return;
    }
    Deliver(Delivery::MainThread, [this, kind, unit, answer] {
        if (answer == LoadAnswer::Success) {
            // Readiness changes at delivery, not in Load, and before the signal, so a loaded
            // listener can call Show at once.
            _loaded[kind] = unit;
            Events(kind).loaded(unit, Info(kind, unit));
        } else {
            Events(kind).loadFailed(unit, ErrorInfo{-1, "No fill"});
        }
    });
}

void ScriptedAdService::CompleteLoad(AdKind kind, bool success) {
    auto it = _held.find(kind);
    if (it == _held.end()) return;
    auto unit = it->second;
    _held.erase(it);
    Answer(kind, unit, success ? LoadAnswer::Success : LoadAnswer::Failure);
}

bool ScriptedAdService::IsReady(AdKind kind, const std::string& adUnitId) const {
    auto it = _loaded.find(kind);
    return it != _loaded.end() && it->second == adUnitId;
}

void ScriptedAdService::Show(AdKind kind, const std::string& adUnitId) {
    shows[kind].push_back(adUnitId);
    if (!IsReady(kind, adUnitId)) {
        Events(kind).displayFailed(adUnitId, ErrorInfo{-2, "Not loaded"}, Info(kind, adUnitId));
        return;
    }
    _loaded.erase(kind);
    _showing[kind] = adUnitId;
    Events(kind).displayed(adUnitId, Info(kind, adUnitId));
}

std::optional<std::string> ScriptedAdService::EndShow(AdKind kind) {
    auto it = _showing.find(kind);
    if (it == _showing.end()) return std::nullopt;
    auto unit = it->second;
    // Cleared before the caller raises its signal, so a handler sees IsShowing false and can show
    // another ad.
    _showing.erase(it);
    return unit;
}

void ScriptedAdService::Hide(AdKind kind) {
    if (auto unit = EndShow(kind)) Events(kind).hidden(*unit, Info(kind, *unit));
}

void ScriptedAdService::FailDisplay(AdKind kind) {
    if (auto unit = EndShow(kind)) Events(kind).displayFailed(*unit, ErrorInfo{-3, "Display failed"}, Info(kind, *unit));
}

// Leaves the ad on screen, so Hide can still follow the reward; does nothing when no rewarded ad
// is up.
void ScriptedAdService::GrantReward() {
    auto it = _showing.find(AdKind::Rewarded);
    if (it == _showing.end()) return;
    Events(AdKind::Rewarded).rewardReceived(it->second, Reward{"coins", 1}, Info(AdKind::Rewarded, it->second));
}

void ScriptedAdService::PayRevenue(AdKind kind, double revenue) {
    auto it = _showing.find(kind);
    // With nothing on screen the revenue is still reported, under an empty unit id.
    std::string unit = it == _showing.end() ? "" : it->second;
    auto info = Info(kind, unit);
    info.revenue = revenue;
    info.placement = "scripted_placement";
    Events(kind).revenuePaid(unit, info);
}

}  // namespace platform::ads
