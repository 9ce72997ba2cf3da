#pragma once
// Private to src/platform/physics: builds the simulation shape of a collider from its fields and
// its entity's scale.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

namespace ib {

class Collider;

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null when the collider has nothing to simulate
    std::unique_ptr<btTriangleMesh> mesh;     // the triangles behind a mesh shape
    std::string problem;                      // why there is no shape
};

/// The shape for `collider`, scaled by its entity's world scale; centre and rotation are not part
/// of it (they go into the object's or the compound child's transform).
BuiltShape BuildShape(const Collider& collider);

}  // namespace ib
