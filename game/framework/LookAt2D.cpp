/*
 * Steers the object's local z angle towards a target every frame. Start records the rest angle,
 * GoalAngle turns a planar offset into a limited angle around it, and Update either snaps to that
 * angle or eases towards it, keeping the easing speed in _zVel between frames.
 */
#include "game/framework/LookAt2D.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"

namespace {

// Into (-180, 180].
float WrapDeg(float a) {
    // fmod keeps the sign, so 270 becomes -90 and -190 becomes 170.
    a = std::fmod(a, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

float AxisOffset(FacingAxis axis) {
    switch (axis) {
        case FacingAxis::Up: return -90.0f;
        case FacingAxis::Left: return 180.0f;
        case FacingAxis::Down: return 90.0f;
        case FacingAxis::Right: break;
    }
    return 0.0f;
}

// The local z angle as a signed value, the way an inspector shows it.
float LocalZ(const engine::Transform& t) { return WrapDeg(t.localEulerAngles().z); }

}  // namespace

void LookAt2D::Start() {
    if (useRestPoseAsCenter) restLocalZDeg = LocalZ(transform());
}

float LookAt2D::GoalAngle(float dx, float dy) const {
    const float angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg + AxisOffset(facingAxis);
    float rel = WrapDeg(angle + extraOffsetDeg - restLocalZDeg);
    rel = engine::Mathf::Clamp(rel, -maxRightDeg, maxLeftDeg);
    rel *= engine::Mathf::Clamp01(lookStrength01);
    return restLocalZDeg + rel;
}

void LookAt2D::Update() {
    if (!target) return;
    engine::Vector3 d = target->position() - transform().position();
    if (engine::Transform* parent = transform().parent()) d = parent->InverseTransformDirection(d);
    // Compares squared lengths: offsets shorter than 0.01 have no dependable direction.
    if (d.x * d.x + d.y * d.y < 0.0001f) return;

    const float goal = GoalAngle(d.x, d.y);
    float z = goal;
    // The snap waits for the first update with a usable target, not merely the first update.
    if (warmStart && !_initialized) {
        _zVel = 0.0f;
        _initialized = true;
    } else if (smoothTime > 0.0f) {
        const float current = LocalZ(transform());
        const float delta = WrapDeg(goal - current);
        // Aiming at current + delta takes the short way round: from 170 to -170 it heads for 190.
        // Inside the dead zone z stays at the goal.
        if (std::fabs(delta) >= deadZoneDeg)
            z = engine::Mathf::SmoothDamp(current, current + delta, _zVel, smoothTime, maxSpeedDegPerSec,
                                          engine::Time::deltaTime());
    } else {
        _zVel = 0.0f;
    }
    transform().localEulerAngles(engine::Vector3(0.0f, 0.0f, z));
}
