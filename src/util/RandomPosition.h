#pragma once
// Once a second picks a random point on the horizontal disc of `radius` around its object, at the
// object's height, and marks it in the editor's drawing together with a wire mesh around the object.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class RandomPosition : public Behaviour {
public:
    /// Radius of the disc points are picked from [metres, >= 0].
    float radius = 0;
    /// The point picked last [world].
    Vec3 pos{0, 0, 0};
    /// How many points were picked so far (none in the first second).
    int picks = 0;
    /// The mesh drawn as a wire frame around the object, named as MeshRenderer::mesh names one (a
    /// procedural shape such as "sphere", or a mesh file in assets/meshes); empty: none.
    std::string meshDraw;

    void OnStart() override;
    void OnDrawGizmos(Gizmos& gizmos) override;

private:
    /// One pick (run by the repeating timer started in OnStart).
    void ApplyRandomPosition();
    /// Loads meshDraw's triangles when the name changed since the last drawing.
    void ResolveMesh();

    static const bool reflected_;
    // meshDraw as last loaded, so the editor pass loads a mesh only when the name changes.
    std::string resolvedName_;
    std::vector<Vec3> meshVertices_;
    std::vector<int> meshIndices_;
};

}  // namespace ib
