#pragma once
// Skeletal animation data, authored as data: a skeleton's animations (clips)
// with their length, default loop flag and named events at given times
// ("MINE" when the pick strikes, "HIT" when a shot leaves), and its skins.
// Nothing is drawn; the data only drives timing and callbacks.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct AnimationEventData {
    std::string name;
    float time = 0.0f;  // seconds from the start of the clip
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;                       // used when a caller does not say
    std::vector<AnimationEventData> events;  // sorted by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<AnimationClip> animations;
    std::vector<std::string> skins;  // "default" is always there

    SkeletonData();
    const AnimationClip* FindAnimation(const std::string& animationName) const;
    bool HasSkin(const std::string& skinName) const;
    // Adds (or replaces) a clip; its events are sorted by time, negative times become 0.
    AnimationClip& AddAnimation(AnimationClip clip);

    // {"name": "...", "skins": ["..."], "animations": [{"name": "Miners_MINE", "duration": 0.8,
    //  "loop": true, "events": [{"name": "MINE", "time": 0.45}]}]}
    // Throws base::ArgumentException on a malformed document (missing names, negative durations).
    static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& document);
};

}  // namespace engine
