#pragma once
// Components live with game objects; see engine/GameObject.h.
#include "engine/GameObject.h"
