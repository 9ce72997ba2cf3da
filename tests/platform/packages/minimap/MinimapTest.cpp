/*
 * Puts map icons on entities in a small test world, steps it and reads back what the minimap
 * lists. Removing an icon is deferred to the end of the frame, so the tests look at the list
 * before, during and after that frame. Disabling, deactivating or destroying takes effect on the
 * list at once. The last test checks how world positions become map coordinates from 0 to 1 around
 * the followed entity.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Reflection.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/packages/minimap/Minimap.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// Runs test code inside the frame, before and after the scheduled-call pass.
class FrameProbe : public Behaviour {
public:
    std::function<void()> onFrame, onLateFrame;
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnLateFrame() override {
        if (onLateFrame) onLateFrame();
    }
};

// Compares addresses, so another icon on the same entity would not count as a match.
bool Lists(const Minimap& map, const MapIcon* icon) {
    for (const Ref<MapIcon>& r : map.icons())
        if (r.Get() == icon) return true;
    return false;
}

// The world is declared first because the references after it are initialised from it, in
// declaration order.
struct MapWorld {
    test::TestWorld t;
    Entity& player = t.Create("Player");
    Minimap& map = t.Create("Map").AddComponent<Minimap>();
    MapWorld() { map.Follow(player); }
    MapIcon& Icon(const char* name, Entity* parent = nullptr) {
        return t.Create(name, parent).AddComponent<MapIcon>();
    }
};

TEST(MapIcon, RemovalWaitsForTheEndOfTheFrame) {
    MapWorld w;
    MapIcon& enemy = w.Icon("Enemy");
    // Unlike the plain reference, a Ref can tell afterwards that the icon is gone.
    Ref<MapIcon> ref(enemy);
    // Taken now, because `enemy` can no longer be used to reach its entity once the icon is
    // removed.
    Entity& enemyEntity = enemy.entity();
    bool listedAtLateFrame = false, onEntityAtLateFrame = false;
    auto& probe = w.t.Create("Probe").AddComponent<FrameProbe>();
    probe.onFrame = [&] {
        ref->Remove();
        ref->Remove();  // twice is harmless
    };
    probe.onLateFrame = [&] {
        listedAtLateFrame = Lists(w.map, ref.Get());
        onEntityAtLateFrame = static_cast<bool>(enemyEntity.GetComponent<MapIcon>());
        // Clears the hooks so that the later steps do not call Remove through a reference that is
        // empty by then.
        probe.onFrame = nullptr;
        probe.onLateFrame = nullptr;
    };
    EXPECT_TRUE(Lists(w.map, &enemy));

    w.t.Step(0.1);
    EXPECT_TRUE(listedAtLateFrame);
    EXPECT_TRUE(onEntityAtLateFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.map.icons().empty());
    EXPECT_FALSE(enemyEntity.GetComponent<MapIcon>());
    w.t.Step(0.1, 2);                  // teardown of the removed icon
    EXPECT_TRUE(enemyEntity.alive());  // only the icon goes, not its entity
    EXPECT_EQ(w.t.Errors(), 0u);
}

TEST(Minimap, ListsOnlyLiveIconsOnActiveEntities) {
    MapWorld w;
    MapIcon& shown = w.Icon("Shown");
    MapIcon& hidden = w.Icon("Hidden");
    MapIcon& disabled = w.Icon("Disabled");
    MapIcon& dead = w.Icon("Dead");
    hidden.entity().SetActive(false);
    disabled.SetEnabled(false);
    w.t.world.Destroy(dead.entity());

    // No step has run since the changes, so the list must already leave out the three icons.
    ASSERT_EQ(w.map.icons().size(), 1u);
    EXPECT_EQ(w.map.icons()[0].Get(), &shown);

    hidden.entity().SetActive(true);
    disabled.SetEnabled(true);
    w.t.Step(0.1);
    // Three of the four: the destroyed icon does not come back.
    EXPECT_EQ(w.map.icons().size(), 3u);
    EXPECT_TRUE(Lists(w.map, &hidden));
    EXPECT_TRUE(Lists(w.map, &disabled));
}

TEST(MapIcon, RemoveFromTakesTheSubtreeIncludingInactiveIcons) {
    MapWorld w;
    Entity& squad = w.t.Create("Squad");
    w.Icon("Leader", &squad);
    // The root carries an icon too, so RemoveFrom has to take the entity it is given as well as
    // its children.
    squad.AddComponent<MapIcon>();
    MapIcon& sleeper = w.Icon("Sleeper", &squad);
    sleeper.entity().SetActive(false);
    MapIcon& bystander = w.Icon("Bystander");

    MapIcon::RemoveFrom(squad);
    // The three are Leader, the squad's own icon and Bystander; Sleeper is inactive and so not
    // listed.
    EXPECT_EQ(w.map.icons().size(), 3u);  // still listed until the frame ends
    w.t.Step(0.1);
    ASSERT_EQ(w.map.icons().size(), 1u);
    EXPECT_EQ(w.map.icons()[0].Get(), &bystander);
    // Had the removal skipped the inactive icon, it would turn up again here.
    sleeper.entity().SetActive(true);
    EXPECT_FALSE(sleeper.entity().GetComponent<MapIcon>());
}

TEST(MapIcon, RemoveIsNamedForSceneBindings) {
    MapWorld w;
    MapIcon& icon = w.Icon("Pickup");
    const TypeInfo* type = TypeRegistry::Find("MapIcon");
    ASSERT_NE(type, nullptr);
    const OperationInfo* remove = type->FindOperation("Remove");
    ASSERT_NE(remove, nullptr);
    // Goes through the registry by name, as a scene binding does, with an empty argument. The
    // removal is still deferred, hence the step that follows.
    remove->invoke(icon, OperationArg{});
    w.t.Step(0.1);
    EXPECT_TRUE(w.map.icons().empty());
    for (const char* field : {"sprite", "color", "size"}) EXPECT_NE(type->FindField(field), nullptr) << field;
}

TEST(Minimap, WorldToMapIsRelativeToTheTargetAndClamped) {
    MapWorld w;
    // The map spans 20 world units, 10 to either side of the target. A point 5 to the left and 5
    // ahead maps to -5/20 + 0.5 = 0.25 and 5/20 + 0.5 = 0.75.
    w.map.size = 20;
    w.player.transform().SetPosition({10, 3, -10});
    struct Case {
        Vec3 world;
        Vec2 map;
        bool onMap;
    };
    const Case cases[] = {
        {{10, 3, -10}, {0.5f, 0.5f}, true},     // the target is the centre
        {{10, 90, -10}, {0.5f, 0.5f}, true},    // height does not matter
        {{20, 0, -10}, {1.0f, 0.5f}, true},     // +x is right, at the edge
        {{5, 0, -5}, {0.25f, 0.75f}, true},     // +z is up
        {{0, 0, -20}, {0.0f, 0.0f}, true},      // the corner
        {{100, 0, -100}, {1.0f, 0.0f}, false},  // far off: pinned to the edge
    };
    for (const Case& c : cases) {
        const Vec2 m = w.map.WorldToMap(c.world);
        EXPECT_NEAR(m.x, c.map.x, 1e-5f) << c.world.x << "," << c.world.z;
        EXPECT_NEAR(m.y, c.map.y, 1e-5f) << c.world.x << "," << c.world.z;
        // Clamping hides how far off a point is, so this needs the unclamped position. The edge
        // itself still counts as on the map.
        EXPECT_EQ(w.map.IsOnMap(c.world), c.onMap) << c.world.x << "," << c.world.z;
    }

    Entity& bike = w.t.Create("Bike");
    w.map.Follow(bike);  // follows the new target from now on
    EXPECT_EQ(w.map.WorldToMap({0, 0, 0}), (Vec2{0.5f, 0.5f}));
    w.t.world.Destroy(bike);
    // With its target destroyed the map throws instead of measuring from a stale position.
    EXPECT_THROW(w.map.WorldToMap({0, 0, 0}), MissingReference);
}

}  // namespace
}  // namespace ib
