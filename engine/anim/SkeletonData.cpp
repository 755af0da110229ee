/*
 * Holds a skeleton's clips and skin names and builds them from JSON. FromJson checks the
 * document's shape and throws on the first fault, then passes each clip to AddAnimation, which
 * brings times into range, sorts the events and keeps names unique. Clips added directly from code
 * take the same path, so playback can count on ordered events that lie within the clip.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/Errors.h"

namespace engine {

// The default skin exists even when a document lists none, and it is the name a new
// SkeletonAnimation starts with.
SkeletonData::SkeletonData() { skins.push_back("default"); }

// Returns a pointer into `animations`, not a copy; adding a clip of the same name later overwrites
// the object it points to.
const AnimationClip* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (auto& clip : animations)
        if (clip.name == animationName) return &clip;
    return nullptr;
}

bool SkeletonData::HasSkin(const std::string& skinName) const {
    return std::find(skins.begin(), skins.end(), skinName) != skins.end();
}

AnimationClip& SkeletonData::AddAnimation(AnimationClip clip) {
    // Written as a negated comparison so that NaN fails it too; negative and infinite lengths also
    // become 0. This has to come before the events are clamped against the duration.
    if (!(clip.duration >= 0.0f) || !std::isfinite(clip.duration)) clip.duration = 0.0f;
    for (auto& e : clip.events) {
        if (!(e.time >= 0.0f)) e.time = 0.0f;
        if (e.time > clip.duration) e.time = clip.duration;  // an event past the end fires at the end
    }
    // Stable, so events with equal times keep the order they were given in and fire in that order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
    for (auto& existing : animations) {
        if (existing.name == clip.name) {
            // Replaced in its old place, so the name keeps its position and lookups never meet two
            // clips with one name.
            existing = std::move(clip);
            return existing;
        }
    }
    animations.push_back(std::move(clip));
    return animations.back();
}

// Faults checked here throw ArgumentException; a value of the wrong type, such as text for a
// duration, throws the JSON library's own exception instead. The data is returned only at the end,
// so a caller never gets a half-read skeleton.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& document) {
    if (!document.is_object()) throw base::ArgumentException("skeleton data must be an object", "document");
    auto data = std::make_shared<SkeletonData>();
    data->name = document.value("name", std::string());
    if (auto it = document.find("skins"); it != document.end()) {
        if (!it->is_array()) throw base::ArgumentException("skins must be an array", "document");
        for (auto& skin : *it) {
            auto skinName = skin.get<std::string>();
            // Skips repeats, including a listed "default", which the constructor has already
            // added.
            if (!data->HasSkin(skinName)) data->skins.push_back(skinName);
        }
    }
    if (auto it = document.find("animations"); it != document.end()) {
        if (!it->is_array()) throw base::ArgumentException("animations must be an array", "document");
        for (auto& entry : *it) {
            AnimationClip clip;
            clip.name = entry.value("name", std::string());
            if (clip.name.empty()) throw base::ArgumentException("an animation has no name", "document");
            clip.duration = entry.value("duration", 0.0f);
            // Refused here because AddAnimation would quietly turn a negative duration into 0.
            if (!(clip.duration >= 0.0f))
                throw base::ArgumentException("animation " + clip.name + " has a negative duration", "document");
            clip.loop = entry.value("loop", false);
            if (auto ev = entry.find("events"); ev != entry.end()) {
                for (auto& e : *ev) {
                    AnimationEventData data_;
                    data_.name = e.value("name", std::string());
                    if (data_.name.empty())
                        throw base::ArgumentException("an event of " + clip.name + " has no name", "document");
                    data_.time = e.value("time", 0.0f);
                    data_.intValue = e.value("int", 0);
                    data_.floatValue = e.value("float", 0.0f);
                    data_.stringValue = e.value("string", std::string());
                    clip.events.push_back(std::move(data_));
                }
            }
            // If a document names a clip twice, the later one wins.
            data->AddAnimation(std::move(clip));
        }
    }
    return data;
}

}  // namespace engine
