#pragma once
// A sprite as the headless engine knows it: a name (and an optional numeric
// id) that tests and the game compare; nothing is drawn. An empty name is
// "no sprite".
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    int id = 0;

    Sprite() = default;
    explicit Sprite(std::string spriteName, int spriteId = 0) : name(std::move(spriteName)), id(spriteId) {}

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name && a.id == b.id; }
};

}  // namespace engine
