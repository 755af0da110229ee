#pragma once
// The bootstrap scene's routine: clears every scene but itself and the manager
// scene, brings the manager scene in when it is missing, starts the registry
// and unloads the bootstrap scene.
#include "engine/Component.h"
#include "engine/Routine.h"

class SceneUnloader : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine Run();
};
