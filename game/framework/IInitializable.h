#pragma once
// The game's own start interface. Components start through it, called in hierarchy
// order by whoever owns their part of the scene, never through the engine's start
// callback, so that the start order is the game's and not the engine's.

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};
