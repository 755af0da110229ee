/*
 * Keeps a flat snapshot of the active objects and answers path queries from it. Refresh() walks
 * the loaded scenes depth first, stores a weak handle and a path for each active object, and
 * carries over the time each was first seen. The lookups scan that list in order with
 * PathMatches(), so paths and activity are as old as the last Refresh(), while texts are read from
 * the objects at the moment of the call.
 */
#include "game/autoplay/WidgetView.h"

#include <cctype>

#include "engine/SceneManager.h"

namespace Game::AutoPlay {

// The pattern must cover the whole path, not just a part of it.
bool PathMatches(std::string_view pattern, std::string_view path) {
    // Iterative glob with one backtrack point: the last '*' seen.
    std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes behind it.
            // With "*ab" on "aab", the first 'a' matches, 'b' fails on the second 'a', the star
            // takes the first 'a', and "ab" then fits.
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string PlainText(std::string_view rich) {
    std::string plain;
    plain.reserve(rich.size());
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (rich[i] == '<') {
            const auto close = rich.find('>', i);
            // A '<' that is never closed is ordinary text, so "3 < 5" comes through whole.
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        plain += rich[i];
    }
    return plain;
}

std::optional<long long> NumberIn(std::string_view rich) {
    // Tags go first so that digits inside them do not count: "<size=20>7" gives 7. Signs and
    // separators are not understood, so "-5" gives 5 and "1,234" gives 1.
    const std::string plain = PlainText(rich);
    std::size_t i = 0;
    while (i < plain.size() && !std::isdigit(static_cast<unsigned char>(plain[i]))) ++i;
    if (i == plain.size()) return std::nullopt;
    long long value = 0;
    for (; i < plain.size() && std::isdigit(static_cast<unsigned char>(plain[i])); ++i) {
        // Tested before the multiplication, so the value can never overflow.
        if (value > 100'000'000'000'000LL) return std::nullopt;  // no counter on screen is this long
        value = value * 10 + (plain[i] - '0');
    }
    return value;
}

namespace {

void Collect(engine::Transform& t, const std::string& parentPath, std::vector<WidgetView::Entry>& out) {
    engine::GameObject* object = t.gameObject();
    // Returning here also leaves out everything below the object, which is how children of a
    // hidden parent stay out of the list.
    if (!object->activeSelf() || object->IsBeingDestroyed()) return;
    std::string path = parentPath.empty() ? object->name : parentPath + "/" + object->name;
    out.push_back({engine::Ref<engine::GameObject>(object), path});
    for (engine::Transform* child : t.children()) Collect(*child, path, out);
}

}  // namespace

void WidgetView::Refresh(double now) {
    _now = now;
    _objects.clear();
    for (const engine::Scene& scene : engine::SceneManager::GetLoadedScenes())
        for (engine::GameObject* root : scene.GetRootGameObjects()) Collect(root->transform(), "", _objects);
    // Built anew so that objects missing from this look lose their time. One that is hidden for a
    // look and then returns starts again from zero.
    std::unordered_map<int, double> since;
    since.reserve(_objects.size());
    for (const auto& entry : _objects) {
        const int id = entry.object->GetInstanceID();  // alive: just collected
        const auto it = _since.find(id);
        since.emplace(id, it == _since.end() ? now : it->second);
    }
    _since = std::move(since);
}

std::vector<const WidgetView::Entry*> WidgetView::Entries(std::string_view pattern) const {
    // The pointers lead into _objects and hold only until the next Refresh().
    std::vector<const Entry*> found;
    for (const auto& entry : _objects)
        if (entry.object && PathMatches(pattern, entry.path)) found.push_back(&entry);
    return found;
}

std::vector<engine::GameObject*> WidgetView::FindAll(std::string_view pattern) const {
    std::vector<engine::GameObject*> found;
    for (const Entry* entry : Entries(pattern)) found.push_back(entry->object.Get());
    return found;
}

engine::GameObject* WidgetView::Find(std::string_view pattern) const {
    for (const auto& entry : _objects)
        if (entry.object && PathMatches(pattern, entry.path)) return entry.object.Get();
    return nullptr;
}

std::string WidgetView::TextOf(std::string_view pattern) const {
    for (auto* object : FindAll(pattern))
        if (auto* text = object->GetComponent<engine::Text>()) return PlainText(text->text);
    return {};
}

bool WidgetView::Opaque(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (engine::CanvasGroup* group : t->gameObject()->GetComponents<engine::CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (group->alpha() < 1.0f) return false;
            if (group->ignoreParentGroups) stop = true;
        }
        // Left until all groups on this object are checked, since a sibling group after the one
        // that ignores its parents must still be at full alpha.
        if (stop) break;
    }
    return true;
}

double WidgetView::SecondsShown(const engine::GameObject& object) const {
    const auto it = _since.find(object.GetInstanceID());
    // Measured up to the last Refresh(), and 0 for an object that look did not hold.
    return it == _since.end() ? 0.0 : _now - it->second;
}

}  // namespace Game::AutoPlay
