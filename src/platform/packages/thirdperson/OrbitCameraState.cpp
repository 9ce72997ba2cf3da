/*
 * Registers the fields of a camera framing with the reflection system during static
 * initialisation, under the same names as the members; there is no other behaviour here.
 */
#include "platform/packages/thirdperson/OrbitCameraState.h"

#include "platform/core/Reflection.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<OrbitCameraState>()
        .Field("name", &OrbitCameraState::name)
        .Field("distance", &OrbitCameraState::distance)
        .Field("height", &OrbitCameraState::height)
        .Field("rightOffset", &OrbitCameraState::rightOffset)
        .Field("fov", &OrbitCameraState::fov)
        .Field("smoothFollow", &OrbitCameraState::smoothFollow);
    return true;
}();
}  // namespace

}  // namespace ib
