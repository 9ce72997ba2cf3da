/*
 * Registers HeroTransform for reflection, with no fields or calls.
 */
#include "player/HeroTransform.h"

#include "platform/core/Reflection.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<HeroTransform>();
    return true;
}();
}  // namespace

}  // namespace ib
