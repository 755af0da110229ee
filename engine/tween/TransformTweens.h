#pragma once
// Tweens of a transform. Each one has the transform as its target (so
// `Tweens::Kill(&transform)` stops them) and dies quietly with its object.
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOMove(Transform& t, Vector3 endValue, float duration);
Tween DOMoveX(Transform& t, float endValue, float duration);
Tween DOMoveY(Transform& t, float endValue, float duration);
Tween DOMoveZ(Transform& t, float endValue, float duration);
Tween DOLocalMove(Transform& t, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform& t, float endValue, float duration);
Tween DOLocalMoveY(Transform& t, float endValue, float duration);
Tween DOLocalMoveZ(Transform& t, float endValue, float duration);

Tween DOScale(Transform& t, Vector3 endValue, float duration);
Tween DOScale(Transform& t, float endValue, float duration);
Tween DOScaleX(Transform& t, float endValue, float duration);
Tween DOScaleY(Transform& t, float endValue, float duration);

Tween DORotateQuaternion(Transform& t, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quaternion endValue, float duration);
Tween DORotate(Transform& t, Vector3 endEulerDegrees, float duration);
Tween DOLocalRotate(Transform& t, Vector3 endEulerDegrees, float duration);

// Hops to `endValue` in `numJumps` parabolic jumps of height `jumpPower`
// (added on y to the straight path); the ease maps the whole motion.
Tween DOJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration);

// Swings around the current value by `punch`, in `vibrato` half-swings of
// decaying size (negative half-swings scaled by `elasticity`, 0..1), and
// ends exactly where it started. Linear time by default.
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Shakes the position in the x/y plane: `vibrato` random offsets per second
// of up to `strength`, directions spread by up to `randomness` degrees from
// the opposite of the previous one, fading out when asked; ends where it
// started. Uses its own generator so the game's random draws are untouched.
Tween DOShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
