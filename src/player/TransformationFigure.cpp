#include "player/TransformationFigure.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "player/GorillaTransform.h"

namespace ib {

void TransformationFigure::Die() {
    Ref<GorillaTransform> change = entity().GetComponentInParent<GorillaTransform>();
    if (!change) {
        Log::Error("the transformation figure \"" + entity().name() + "\" has no GorillaTransform above it");
        // Without that component the death goes no further than the log.
        return;
    }
    change->DieDuringChange();
}

namespace {
const bool reflected = [] {
    Reflect<TransformationFigure>();
    return true;
}();
}  // namespace

}  // namespace ib
