#pragma once
// What a player sees of the game: the active objects of the loaded scenes, by
// their path of names ("Level/InGameUI/InGamePanel/TopArea/HealthText"), with
// the texts, buttons and fades on them. The auto-player reads the game through
// this view alone and presses buttons only with Tap().
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace Game::AutoPlay {

// A glob over a path of names: '*' matches any run of characters, slashes
// included, so "*/WaveCompletedPanel/Cards/Card*" finds the cards wherever the
// panel sits.
bool PathMatches(std::string_view pattern, std::string_view path);
// The text as a person reads it: rich-text tags ("<sprite name=\"Gold\">") dropped.
std::string PlainText(std::string_view rich);
// The first whole number in the readable text ("(12/sec)" -> 12), if any.
std::optional<long long> NumberIn(std::string_view rich);

class WidgetView {
public:
    // Takes a fresh look at the loaded scenes; `now` (seconds, any steady
    // clock) dates the objects that appeared since the last look.
    void Refresh(double now);

    // A weak handle: the look may outlive the objects it saw (a scene unloads).
    struct Entry {
        engine::Ref<engine::GameObject> object;
        std::string path;
    };
    const std::vector<Entry>& Objects() const { return _objects; }

    // Active objects whose path matches, in hierarchy order (those still alive).
    std::vector<const Entry*> Entries(std::string_view pattern) const;
    std::vector<engine::GameObject*> FindAll(std::string_view pattern) const;
    engine::GameObject* Find(std::string_view pattern) const;
    // The readable text of the first matching object with a text, "" when none.
    std::string TextOf(std::string_view pattern) const;
    std::optional<long long> NumberOf(std::string_view pattern) const { return NumberIn(TextOf(pattern)); }
    // Whether a matching object is active.
    bool Has(std::string_view pattern) const { return Find(pattern) != nullptr; }

    // Fully faded in: every enclosing canvas group (up to one that ignores its
    // parents) at alpha 1. A person waits for a panel to finish appearing.
    static bool Opaque(const engine::GameObject& object);
    // Seconds since the object was first seen active without a break.
    double SecondsShown(const engine::GameObject& object) const;
    double now() const { return _now; }

private:
    std::vector<Entry> _objects;
    std::unordered_map<int, double> _since;  // instance id -> first seen
    double _now = 0;
};

}  // namespace Game::AutoPlay
