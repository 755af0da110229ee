#pragma once
// A handle to a loaded (or once loaded) scene. Cheap to copy; reads as not
// loaded once its scene has been unloaded.
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneRegistry;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    bool IsValid() const { return _handle != 0; }
    bool isLoaded() const;
    // The registered name, and the path (the name unless registered with one).
    std::string name() const;
    std::string path() const;
    int handle() const { return _handle; }
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // The scene's injection registry. Throws InvalidOperationException when unloaded.
    SceneRegistry& Registry() const;

    bool operator==(const Scene& o) const { return _handle == o._handle; }
    bool operator!=(const Scene& o) const { return _handle != o._handle; }

private:
    int _handle = 0;
};

}  // namespace engine
