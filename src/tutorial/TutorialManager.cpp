#include "tutorial/TutorialManager.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<TutorialManager>();
    return true;
}();
}  // namespace
}  // namespace ib
