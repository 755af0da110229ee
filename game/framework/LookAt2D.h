#pragma once
// Turns its object about the screen axis so that one local axis points at a
// target, within angle limits around a rest pose and with smoothing.
#include <cstdint>

#include "base/EnumNames.h"
#include "engine/Component.h"

enum class FacingAxis : std::int32_t { Right = 0, Up = 1, Left = 2, Down = 3 };

constexpr auto EnumNames(FacingAxis) { return base::SequentialNames<FacingAxis>("Right", "Up", "Left", "Down"); }

class LookAt2D : public engine::Component {
public:
    // Aims stop (the rotation stays) once the target is gone.
    engine::Ref<engine::Transform> target;
    FacingAxis facingAxis = FacingAxis::Right;
    float extraOffsetDeg = 0.0f;
    float smoothTime = 0.15f;
    float maxSpeedDegPerSec = 540.0f;
    float deadZoneDeg = 0.05f;
    bool warmStart = true;
    bool useRestPoseAsCenter = true;
    float restLocalZDeg = 0.0f;
    float maxLeftDeg = 60.0f;
    float maxRightDeg = 60.0f;
    float lookStrength01 = 1.0f;

    void Start() override;
    void Update() override;

    // The clamped local z angle that would aim at a planar offset `d` (in the
    // parent's space).
    float GoalAngle(float dx, float dy) const;

private:
    float _zVel = 0.0f;
    bool _initialized = false;
};
