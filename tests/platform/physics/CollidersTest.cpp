/*
 * Checks collider geometry, ray hits, type registration and gizmo recording. The geometry test
 * gathers world-space triangles from colliders under a moved, turned and scaled parent, then
 * passes them to a helper that tests their winding. The mesh test casts rays before and after
 * moving the entity, with a step in between. The gizmo test draws a world into a sink and reads
 * back the recorded calls in order; the switch for drawing is static, so the test sets it itself
 * and turns it off at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsFixture.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"

using namespace ib;
using namespace ib::test;

namespace {

// Every triangle of a closed convex surface faces away from its centre.
void ExpectOutward(const std::vector<Vec3>& v, const std::vector<int>& idx, const Vec3& centre) {
    // A failed ASSERT leaves this helper alone; the calling test carries on.
    ASSERT_EQ(idx.size() % 3, 0u);
    int faces = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vec3 a = v.at(static_cast<size_t>(idx[i])), b = v.at(static_cast<size_t>(idx[i + 1])),
             c = v.at(static_cast<size_t>(idx[i + 2]));
        // The cross product points outward when the corners run counter-clockwise seen from
        // outside. On a convex surface it then makes a positive dot product with the line from the
        // centre to the triangle's middle.
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-6f) continue;  // a pole's sliver
        ++faces;
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << i / 3;
    }
    // Without this, an empty list or one made up of slivers would pass with nothing checked.
    EXPECT_GT(faces, 0);
}

TEST(Colliders, WorldTrianglesFollowTheTransformThroughParentsAndFaceOutward) {
    TestWorld t;
    Entity& parent = t.Create("Parent");
    parent.transform().SetPosition(Vec3(10, 0, 0));
    parent.transform().SetLocalScale(Vec3(2));
    parent.transform().SetLocalRotation(Math::Euler(0, 90, 0));
    Entity& e = t.Create("Shapes", &parent);
    e.transform().SetLocalPosition(Vec3(0, 1, 0));
    auto& box = e.AddComponent<BoxCollider>();
    box.size = Vec3(1, 2, 3);
    box.center = Vec3(0, 0.5f, 0);
    auto& sphere = e.AddComponent<SphereCollider>();
    auto& capsule = e.AddComponent<CapsuleCollider>();
    capsule.direction = 2;

    // The placeholder vertex shifts everything appended by one, so indices counted from 0 instead
    // of from the current size would show up below.
    std::vector<Vec3> v{Vec3(99)};  // appended after what is there
    std::vector<int> idx;
    box.AppendWorldTriangles(v, idx);
    // The placeholder plus 8 corners; 36 indices are 12 triangles, two for each face.
    ASSERT_EQ(v.size(), 9u);
    ASSERT_EQ(idx.size(), 36u);
    Vec3 lo(1e9f), hi(-1e9f);
    // Starts at 1 to keep the placeholder at 99 out of the bounds.
    for (size_t i = 1; i < v.size(); ++i) lo = glm::min(lo, v[i]), hi = glm::max(hi, v[i]);
    // Centre (0, 0.5) in the child → (0, 1.5) under the parent → scaled by 2 → (10, 3, 0); the box's
    // z extent of 3 turns onto x and doubles.
    EXPECT_NEAR(glm::distance(lo, Vec3(7, 1, -1)), 0, 1e-4f);
    // Doubled and turned, the half extents are 3, 2 and 1 around (10, 3, 0), which gives 7 to 13,
    // 1 to 5 and -1 to 1.
    EXPECT_NEAR(glm::distance(hi, Vec3(13, 5, 1)), 0, 1e-4f);
    for (int i : idx) EXPECT_GE(i, 1);
    ExpectOutward(v, idx, Vec3(10, 3, 0));

    // The sphere and the capsule have no centre offset, so the entity's position is the middle of
    // both.
    const Vec3 centre = e.transform().position();
    for (Collider* c : std::initializer_list<Collider*>{&sphere, &capsule}) {
        std::vector<Vec3> sv;
        std::vector<int> si;
        c->AppendWorldTriangles(sv, si);
        ExpectOutward(sv, si, centre);
    }
}

TEST(Colliders, AStaticMeshIsHitAndMovesWithItsEntity) {
    TestWorld t;
    Entity& floor = t.Create("Floor");
    auto& mesh = floor.AddComponent<MeshCollider>();
    mesh.vertices = {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)};
    // This order makes both triangles face +y, toward the ray that comes from above.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    RaycastHit hit;
    // Cast before any step, so a newly added collider has to be visible to queries straight away.
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    floor.transform().SetPosition(Vec3(0, 2, 0));
    // The step carries the new transform into the physics world. With the floor raised to 2, the
    // ray from y = 5 travels 3.
    t.Step(0.02);
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

// Fields are looked up by their text names, so renaming a member without keeping its registered
// name fails here.
TEST(Colliders, SceneFieldsAreRegistered) {
    const TypeInfo* box = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->FindField("isTrigger"), nullptr);
    EXPECT_NE(box->FindField("center"), nullptr);
    EXPECT_NE(box->FindField("size"), nullptr);
    for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotationX"})
        EXPECT_NE(TypeRegistry::Find("Rigidbody")->FindField(f), nullptr) << f;
    for (const char* f :
         {"radius", "suspensionDistance", "spring", "damper", "motorTorque", "brakeTorque", "steerAngle"})
        EXPECT_NE(TypeRegistry::Find("WheelCollider")->FindField(f), nullptr) << f;
    // A scene creates them by name.
    ASSERT_TRUE(TypeRegistry::Find("CapsuleCollider")->create);
    // The cast gives null if the factory builds another type under this name.
    EXPECT_NE(dynamic_cast<CapsuleCollider*>(TypeRegistry::Find("CapsuleCollider")->create().get()), nullptr);
}

// Draws a line and then a sphere; the test below relies on that order when it indexes the calls.
class Marker : public Behaviour {
public:
    void OnDrawGizmos(Gizmos& g) override {
        g.SetColor(Color::Red());
        g.DrawLine(Vec3(0), Vec3(1, 0, 0));
        g.DrawWireSphere(Vec3(0, 1, 0), 2);
    }
};

TEST(Gizmos, DrawWorldRecordsTheCallsOfActiveBehavioursOnlyWhileOn) {
    TestWorld t;
    Entity& a = t.Create("A");
    a.AddComponent<Marker>();
    Entity& hidden = t.Create("Hidden");
    hidden.AddComponent<Marker>();
    // Has the same marker as the active entity, so drawing inactive ones would raise the count to
    // 3.
    hidden.SetActive(false);
    Entity& crate = t.Create("Crate");
    crate.AddComponent<BoxCollider>();
    Gizmos sink;

    Gizmos::SetEnabled(false);
    EXPECT_EQ(Gizmos::DrawWorld(t.world, sink), 0u);
    EXPECT_TRUE(sink.calls().empty());

    Gizmos::SetEnabled(true);
    EXPECT_EQ(Gizmos::DrawWorld(t.world, sink), 2u);  // the marker and the box collider
    // The return value counts behaviours, while this list counts calls: two from the marker and
    // one from the box.
    ASSERT_EQ(sink.calls().size(), 3u);
    EXPECT_EQ(sink.calls()[0].shape, Gizmos::Shape::Line);
    EXPECT_EQ(sink.calls()[0].color, Color::Red());
    EXPECT_EQ(sink.calls()[1].shape, Gizmos::Shape::WireSphere);
    EXPECT_FLOAT_EQ(sink.calls()[1].radius, 2);
    const auto& mesh = sink.calls()[2];
    EXPECT_EQ(mesh.shape, Gizmos::Shape::WireMesh);
    EXPECT_EQ(mesh.vertexCount, 8u);
    EXPECT_EQ(mesh.indexCount, 36u);

    // A new frame starts from an empty list.
    EXPECT_EQ(Gizmos::DrawWorld(t.world, sink), 2u);
    EXPECT_EQ(sink.calls().size(), 3u);
    // Still 8 and not 16, so vertices are cleared between frames as well as calls.
    EXPECT_EQ(sink.vertices().size(), 8u);
    Gizmos::SetEnabled(false);
}

}  // namespace
