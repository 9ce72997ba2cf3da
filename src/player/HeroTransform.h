#pragma once
// The scene's marker for the hero's transformation: a scene singleton with nothing of its own.

#include "platform/core/SingletonPattern.h"

namespace ib {

class HeroTransform : public SingletonPattern<HeroTransform> {};

}  // namespace ib
