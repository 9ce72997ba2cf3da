// Buildings and structures: machined, flat-shaded, no skeleton. Each stands on its origin with its
// front (door) toward +z, its walls the size of the box the level gives it to collide with; roofs,
// crowns and railings above that box are what a player sees of it from afar.
#include <cmath>

#include "Cast.h"
#include "CastParts.h"
#include "HardSurface.h"

namespace ib::models {

namespace {

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Parts placed in a frame turned by `yaw` about the vertical and moved to `origin`: a face's
// details are laid out as if the face looked along +z.
class Facing {
public:
    Facing(HardSurface& s, glm::vec3 origin, float yaw) : s_(s), origin_(origin), turn_(Yaw(yaw)) {}
    void Box(glm::vec3 centre, glm::vec3 half, int colour, float bevel = 0) {
        s_.Box(origin_ + turn_ * centre, half, bevel, colour, 0, turn_);
    }

private:
    HardSurface& s_;
    glm::vec3 origin_;
    glm::quat turn_;
};

// A window on a wall face: a pale frame, the glass, its cross bars and a shutter each side.
void Window(HardSurface& s, glm::vec3 at, float yaw, glm::vec2 half, int frame, int glass, int shutter) {
    Facing f(s, at, yaw);
    f.Box({0, 0, 0.02f}, {half.x + 0.1f, half.y + 0.1f, 0.04f}, frame);
    f.Box({0, 0, 0.05f}, {half.x, half.y, 0.03f}, glass);
    f.Box({0, 0, 0.08f}, {half.x, 0.04f, 0.03f}, frame);
    f.Box({0, 0, 0.08f}, {0.04f, half.y, 0.03f}, frame);
    if (shutter >= 0)
        for (float side : {-1.0f, 1.0f})
            f.Box({side * (half.x + 0.1f + half.x * 0.5f), 0, 0.04f}, {half.x * 0.5f, half.y + 0.1f, 0.04f},
                  shutter);
}

// A door on a wall face, its sill on the ground: a frame, the leaf and a knob.
void Door(HardSurface& s, glm::vec3 at, float yaw, glm::vec2 half, int frame, int leaf, int knob) {
    Facing f(s, at, yaw);
    f.Box({0, half.y + 0.05f, 0.02f}, {half.x + 0.12f, half.y + 0.1f, 0.04f}, frame);
    f.Box({0, half.y, 0.05f}, {half.x, half.y, 0.04f}, leaf);
    f.Box({half.x * 0.6f, half.y, 0.1f}, {0.06f, 0.06f, 0.03f}, knob);
}

// A pitched roof over a w x d body of height h, its ridge along x rising `rise` above the walls:
// the gable prism in the wall colour, two slabs that overhang it and a ridge cap.
void PitchedRoof(HardSurface& s, float w, float d, float h, float rise, int gable, int tiles, int ridge) {
    s.Extrude({{-d / 2, 0}, {d / 2, 0}, {0, rise}}, w, {0, h, 0}, Yaw(90), gable);
    const float slope = std::atan2(rise, d / 2), length = std::hypot(rise, d / 2);
    const float overhang = 0.45f, thick = 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        glm::quat tilt = glm::angleAxis(side * slope, glm::vec3(1, 0, 0));
        glm::vec3 down = tilt * glm::vec3(0, 0, side), up = tilt * glm::vec3(0, 1, 0);
        glm::vec3 centre = glm::vec3(0, h + rise / 2, side * d / 4) + down * (overhang / 2) + up * thick;
        s.Box(centre, {w / 2 + overhang, thick, length / 2 + overhang / 2}, 0.03f, tiles, 0, tilt);
    }
    s.Box({0, h + rise + 0.1f, 0}, {w / 2 + overhang, 0.12f, 0.18f}, 0.04f, ridge);
}

}  // namespace

ModelAsset Cast::House() {
    // A cottage eight metres a side with walls four high: cream walls on a stone plinth, a red
    // pitched roof with a chimney, a wooden door and shuttered windows all round.
    enum { kWall, kPlinth, kRoof, kRidge, kDoor, kFrame, kGlass, kShutter, kBrick };
    const Palette palette{{0.80f, 0.66f, 0.42f, 1}, {0.22f, 0.21f, 0.2f, 1},  {0.55f, 0.09f, 0.03f, 1},
                          {0.3f, 0.05f, 0.02f, 1},  {0.2f, 0.07f, 0.02f, 1},  {0.85f, 0.84f, 0.8f, 1},
                          {0.05f, 0.16f, 0.32f, 1}, {0.04f, 0.25f, 0.08f, 1}, {0.35f, 0.1f, 0.05f, 1}};
    const float w = 8, d = 8, h = 4;
    HardSurface s;
    s.Box({0, h / 2, 0}, {w / 2, h / 2, d / 2}, 0.05f, kWall);
    s.Box({0, 0.25f, 0}, {w / 2 + 0.05f, 0.25f, d / 2 + 0.05f}, 0.03f, kPlinth);
    PitchedRoof(s, w, d, h, 2.4f, kWall, kRoof, kRidge);
    s.Box({2.2f, h + 1.9f, -1.4f}, {0.4f, 1.0f, 0.4f}, 0.03f, kBrick);
    Door(s, {0, 0, d / 2}, 0, {0.65f, 1.1f}, kFrame, kDoor, kRidge);
    for (float x : {-2.5f, 2.5f}) Window(s, {x, 2.3f, d / 2}, 0, {0.5f, 0.5f}, kFrame, kGlass, kShutter);
    for (float x : {-2.0f, 2.0f}) Window(s, {x, 2.3f, -d / 2}, 180, {0.5f, 0.5f}, kFrame, kGlass, kShutter);
    for (float side : {-1.0f, 1.0f})
        Window(s, {side * w / 2, 2.3f, 0}, side * 90, {0.5f, 0.5f}, kFrame, kGlass, kShutter);
    return Machined("house", s, palette, Painted("plaster"));
}

ModelAsset Cast::TownHouse() {
    // A flat-roofed town house eight metres wide, ten deep and four high, whose roof can be walked:
    // ochre walls under a pale cornice level with the top, a shop front with a striped awning.
    enum { kWall, kCornice, kDoor, kFrame, kGlass, kAwning, kStripe, kPlinth };
    const Palette palette{{0.72f, 0.42f, 0.16f, 1}, {0.8f, 0.77f, 0.7f, 1},   {0.08f, 0.12f, 0.2f, 1},
                          {0.85f, 0.84f, 0.8f, 1},  {0.05f, 0.16f, 0.32f, 1}, {0.7f, 0.08f, 0.05f, 1},
                          {0.9f, 0.88f, 0.82f, 1},  {0.2f, 0.19f, 0.18f, 1}};
    const float w = 8, d = 10, h = 4;
    HardSurface s;
    s.Box({0, h / 2, 0}, {w / 2, h / 2, d / 2}, 0.04f, kWall);
    s.Box({0, 0.2f, 0}, {w / 2 + 0.04f, 0.2f, d / 2 + 0.04f}, 0.02f, kPlinth);
    s.Box({0, h - 0.15f, 0}, {w / 2 + 0.15f, 0.15f, d / 2 + 0.15f}, 0.03f, kCornice);
    Door(s, {-2.2f, 0, d / 2}, 0, {0.6f, 1.1f}, kFrame, kDoor, kCornice);
    // The shop window and the awning over it, striped across.
    Window(s, {1.2f, 1.45f, d / 2}, 0, {1.8f, 0.8f}, kFrame, kGlass, -1);
    const glm::quat tilt = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
    for (int i = 0; i < 5; ++i)
        s.Box({1.2f + 0.8f * static_cast<float>(i - 2), 2.75f, d / 2 + 0.55f}, {0.4f, 0.05f, 0.6f}, 0,
              i % 2 ? kStripe : kAwning, 0, tilt);
    for (float x : {-2.2f, 1.2f}) Window(s, {x, 3.05f, d / 2}, 0, {0.4f, 0.35f}, kFrame, kGlass, -1);
    for (float side : {-1.0f, 1.0f})
        for (float z : {-2.5f, 2.5f})
            Window(s, {side * w / 2, 2.2f, z}, side * 90, {0.45f, 0.55f}, kFrame, kGlass, -1);
    for (float x : {-2.0f, 2.0f}) Window(s, {x, 2.2f, -d / 2}, 180, {0.45f, 0.55f}, kFrame, kGlass, -1);
    return Machined("townhouse", s, palette, Painted("plaster"));
}

ModelAsset Cast::Warehouse() {
    // A hangar fourteen metres wide, forty long and six high to the eaves: ribbed steel walls, a
    // barrel roof, a big striped sliding door in front and a band of skylights down each side.
    enum { kWall, kRib, kRoof, kDoor, kStripe, kGlass, kFrame };
    const Palette palette{{0.22f, 0.32f, 0.42f, 1}, {0.12f, 0.17f, 0.23f, 1}, {0.6f, 0.6f, 0.58f, 1},
                          {0.8f, 0.55f, 0.05f, 1},  {0.05f, 0.05f, 0.05f, 1}, {0.3f, 0.55f, 0.7f, 1},
                          {0.5f, 0.5f, 0.5f, 1}};
    const float w = 14, d = 40, h = 6;
    HardSurface s;
    s.Box({0, h / 2, 0}, {w / 2, h / 2, d / 2}, 0.05f, kWall);
    // The barrel roof: a low arch over the whole width, overhanging the gables a little.
    std::vector<glm::vec2> arch;
    const int segments = 10;
    for (int i = 0; i <= segments; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        arch.push_back({(w / 2 + 0.3f) * std::cos(a), 2.6f * std::sin(a)});
    }
    s.Extrude(arch, d + 0.6f, {0, h, 0}, {1, 0, 0, 0}, kRoof);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i <= 8; ++i)
            s.Box({side * (w / 2 + 0.08f), h / 2, -d / 2 + 0.3f + (d - 0.6f) * static_cast<float>(i) / 8.0f},
                  {0.1f, h / 2, 0.2f}, 0, kRib);
        s.Box({side * (w / 2 + 0.03f), h - 1.0f, 0}, {0.04f, 0.45f, d / 2 - 1.5f}, 0, kGlass);
        s.Box({side * (w / 2 - 0.2f), h / 2, d / 2 + 0.06f}, {0.25f, h / 2, 0.08f}, 0, kRib);
    }
    // The door and its hazard stripes along the foot.
    s.Box({0, 2.5f, d / 2}, {3.6f, 2.6f, 0.06f}, 0, kFrame);
    s.Box({0, 2.5f, d / 2 + 0.04f}, {3.3f, 2.4f, 0.06f}, 0, kDoor);
    for (int i = 0; i < 7; ++i)
        s.Box({-2.85f + 0.95f * static_cast<float>(i), 0.45f, d / 2 + 0.1f}, {0.22f, 0.3f, 0.03f}, 0, kStripe,
              0, glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 0, 1)));
    s.Box({0, 2.5f, d / 2 + 0.11f}, {0.05f, 2.4f, 0.03f}, 0, kStripe);
    s.Box({0, 1.2f, -d / 2 - 0.02f}, {1.0f, 1.2f, 0.05f}, 0, kDoor);  // a side door at the back
    Material steel = Painted("sheet steel", 0.6f);
    steel.metallic = 0.2f;
    return Machined("warehouse", s, palette, steel);
}

ModelAsset Cast::WatchTower() {
    // A stone watch tower five metres square and eleven high: a battered plinth, string courses,
    // slit windows, a crenellated walk at the top and a red spire over it.
    enum { kStone, kCourse, kSlit, kRoof, kDark };
    const Palette palette{{0.42f, 0.38f, 0.32f, 1},
                          {0.6f, 0.56f, 0.48f, 1},
                          {0.03f, 0.03f, 0.04f, 1},
                          {0.6f, 0.07f, 0.03f, 1},
                          {0.2f, 0.18f, 0.16f, 1}};
    const float w = 5, h = 11, half = w / 2;
    HardSurface s;
    s.Box({0, h / 2, 0}, {half, h / 2, half}, 0.08f, kStone);
    s.Box({0, 0.6f, 0}, {half + 0.1f, 0.6f, half + 0.1f}, 0.1f, kDark);
    for (float y : {3.6f, 7.4f}) s.Box({0, y, 0}, {half + 0.06f, 0.12f, half + 0.06f}, 0.03f, kCourse);
    for (int face = 0; face < 4; ++face) {
        Facing f(s, {0, 0, 0}, 90.0f * static_cast<float>(face));
        for (float y : {2.4f, 5.6f}) f.Box({0, y, half}, {0.14f, 0.6f, 0.05f}, kSlit);
        f.Box({0, 8.8f, half}, {0.5f, 0.5f, 0.05f}, kSlit);
        // Merlons along the top, three a side, above the walk level with the tower's top.
        for (float x : {-1.9f, 0.0f, 1.9f})
            f.Box({x, h + 0.45f, half - 0.15f}, {0.45f, 0.45f, 0.3f}, kStone, 0.04f);
    }
    s.Box({0, h - 0.25f, 0}, {half + 0.25f, 0.25f, half + 0.25f}, 0.05f, kCourse);
    s.Lathe({{0, 0}, {2.2f, 0}, {0, 3.4f}}, {0, h, 0}, {0, 1, 0}, 8, kRoof);
    s.Cylinder({0, h + 3.2f, 0}, {0, h + 4.2f, 0}, 0.06f, 6, 0, kDark);
    return Machined("watchtower", s, palette, Painted("stone", 0.95f));
}

ModelAsset Cast::TowerBlock() {
    // A city tower eight metres square and thirty high: a concrete core wrapped in a glass band at
    // every floor, a roof parapet, a plant room and an aerial.
    enum { kConcrete, kGlass, kRoof, kLight };
    const Palette palette{
        {0.55f, 0.56f, 0.6f, 1}, {0.08f, 0.2f, 0.38f, 1}, {0.3f, 0.3f, 0.33f, 1}, {0.9f, 0.15f, 0.08f, 1}};
    const float w = 8, h = 30, half = w / 2;
    HardSurface s;
    s.Box({0, h / 2, 0}, {half, h / 2, half}, 0.06f, kConcrete);
    for (int floor = 0; floor < 9; ++floor) {
        float y = 2.2f + 3.0f * static_cast<float>(floor);
        s.Box({0, y, 0}, {half + 0.04f, 0.85f, half + 0.04f}, 0, kGlass);
    }
    s.Box({0, h + 0.3f, 0}, {half - 0.3f, 0.3f, half - 0.3f}, 0, kRoof);
    s.Box({1, h + 1.0f, -1}, {1.6f, 1.0f, 1.4f}, 0.05f, kConcrete);
    s.Cylinder({-2, h, 2}, {-2, h + 5, 2}, 0.1f, 6, 0, kRoof);
    s.Box({-2, h + 5.1f, 2}, {0.2f, 0.2f, 0.2f}, 0, kLight);
    return Machined("tower_block", s, palette, Painted("concrete", 0.7f));
}

ModelAsset Cast::Chimney() {
    // A factory chimney eighteen metres high on a two-metre square base: a tapering brick stack with
    // pale bands and a dark crown.
    enum { kBrick, kBand, kBase, kSoot };
    const Palette palette{
        {0.42f, 0.12f, 0.06f, 1}, {0.85f, 0.84f, 0.8f, 1}, {0.3f, 0.28f, 0.26f, 1}, {0.05f, 0.05f, 0.05f, 1}};
    const float h = 18;
    HardSurface s;
    s.Box({0, 1.0f, 0}, {1.0f, 1.0f, 1.0f}, 0.06f, kBase);
    s.Lathe({{0, 2}, {0.9f, 2}, {0.62f, h - 0.6f}, {0.72f, h - 0.6f}, {0.72f, h}, {0, h}}, {0, 0, 0},
            {0, 1, 0}, 12, kBrick);
    for (float y : {h - 3.0f, h - 4.2f}) {
        float r = 0.9f - 0.28f * (y - 2) / (h - 2.6f) + 0.04f;
        s.Cylinder({0, y, 0}, {0, y + 0.5f, 0}, r, 12, 0, kBand);
    }
    s.Cylinder({0, h - 0.05f, 0}, {0, h + 0.02f, 0}, 0.55f, 12, 0, kSoot);
    return Machined("chimney", s, palette, Painted("brick", 0.95f));
}

ModelAsset Cast::Flagpole() {
    // A flagpole nine metres high on a stone foot, with a blue flag near its top.
    enum { kFoot, kPole, kFlag, kTop };
    const Palette palette{
        {0.4f, 0.38f, 0.34f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.03f, 0.3f, 0.85f, 1}, {0.9f, 0.7f, 0.1f, 1}};
    HardSurface s;
    s.Box({0, 0.3f, 0}, {0.6f, 0.3f, 0.6f}, 0.05f, kFoot);
    s.Cylinder({0, 0.6f, 0}, {0, 8.8f, 0}, 0.09f, 8, 0, kPole);
    s.Box({1.1f, 7.9f, 0}, {1.0f, 0.65f, 0.03f}, 0, kFlag);
    s.Cylinder({0, 8.8f, 0}, {0, 9.0f, 0}, 0.16f, 8, 0.05f, kTop);
    return Machined("flagpole", s, palette, Painted("painted steel", 0.6f));
}

ModelAsset Cast::Bridge() {
    // A timber bridge eighteen metres long and six wide, its deck's top on the origin: a plank deck
    // on two girders, red railings with posts every two metres along the middle fourteen metres and
    // two stone piers with cutwaters, five metres down to the river bed.
    enum { kDeck, kPlank, kGirder, kRail, kStone, kCap };
    const Palette palette{{0.36f, 0.2f, 0.08f, 1},  {0.5f, 0.3f, 0.13f, 1},  {0.15f, 0.1f, 0.06f, 1},
                          {0.65f, 0.08f, 0.04f, 1}, {0.36f, 0.34f, 0.3f, 1}, {0.55f, 0.52f, 0.46f, 1}};
    const float length = 18, width = 6, span = 14;
    HardSurface s;
    s.Box({0, -0.25f, 0}, {length / 2, 0.25f, width / 2}, 0.03f, kDeck);
    // Lighter planks across the deck, a hand's gap between them.
    for (int i = 0; i < 12; ++i)
        s.Box({-length / 2 + 0.75f + 1.5f * static_cast<float>(i), 0.01f, 0},
              {0.65f, 0.02f, width / 2 - 0.35f}, 0, kPlank);
    for (float z : {-1.0f, 1.0f}) {
        s.Box({0, -0.7f, z * 2.0f}, {length / 2 - 0.2f, 0.2f, 0.2f}, 0.03f, kGirder);
        const float edge = z * (width / 2 - 0.15f);
        for (int i = 1; i < 7; ++i)
            s.Box({-span / 2 + 2.0f * static_cast<float>(i), 0.45f, edge}, {0.12f, 0.45f, 0.12f}, 0.02f,
                  kRail);
        s.Box({0, 0.88f, edge}, {span / 2 + 0.1f, 0.07f, 0.13f}, 0.02f, kRail);
        s.Box({0, 0.45f, edge}, {span / 2, 0.04f, 0.06f}, 0, kRail);
        for (float x : {-1.0f, 1.0f})
            s.Box({x * (span / 2 + 0.3f), 0.55f, edge}, {0.25f, 0.55f, 0.25f}, 0.04f, kCap);
    }
    for (float x : {-span / 4, span / 4}) {
        s.Box({x, -2.5f, 0}, {0.6f, 2.5f, width / 2 - 0.5f}, 0.04f, kStone);
        for (float z : {-1.0f, 1.0f})
            s.Box({x, -2.6f, z * (width / 2 - 0.5f)}, {0.42f, 2.4f, 0.42f}, 0.03f, kStone, 0, Yaw(45));
        s.Box({x, -0.98f, 0}, {0.75f, 0.08f, width / 2 - 0.3f}, 0.02f, kCap);
    }
    return Machined("bridge", s, palette, Painted("timber"));
}

ModelAsset Cast::Sandbags() {
    // A sandbag wall three metres long, eighty centimetres thick and 1.1 high: three courses of
    // plump bags, every other course offset by half a bag.
    enum { kBag, kBagDark };
    const Palette palette{{0.5f, 0.4f, 0.22f, 1}, {0.4f, 0.31f, 0.16f, 1}};
    HardSurface s;
    for (int course = 0; course < 3; ++course) {
        const float y = 0.19f + 0.36f * static_cast<float>(course);
        const int bags = course % 2 ? 4 : 5;
        const float pitch = 3.0f / 5.0f, start = -1.5f + pitch / 2 + (course % 2 ? pitch / 2 : 0);
        const float depth = 0.4f - 0.04f * static_cast<float>(course);
        for (int b = 0; b < bags; ++b)
            s.Box({start + pitch * static_cast<float>(b), y, 0}, {pitch / 2 - 0.01f, 0.18f, depth}, 0.09f,
                  (b + course) % 2 ? kBag : kBagDark);
        // Half bags close the offset course's ends, so the wall is as long as its box all the way up.
        if (course % 2)
            for (float x : {-1.0f, 1.0f})
                s.Box({x * (1.5f - pitch / 4), y, 0}, {pitch / 4 - 0.01f, 0.18f, depth}, 0.06f, kBag);
    }
    return Machined("sandbags", s, palette, Painted("sacking", 0.95f));
}

ModelAsset Cast::Rampart() {
    // A length of city wall six metres long, seven high and three thick: dressed stone on a darker
    // plinth, two string courses on each face and three merlons along each edge of the walk on top.
    enum { kStone, kCourse, kPlinth };
    const Palette palette{{0.4f, 0.36f, 0.3f, 1}, {0.55f, 0.5f, 0.42f, 1}, {0.22f, 0.2f, 0.18f, 1}};
    const float length = 6, h = 7, depth = 3;
    HardSurface s;
    s.Box({0, h / 2, 0}, {length / 2, h / 2, depth / 2}, 0.05f, kStone);
    s.Box({0, 0.5f, 0}, {length / 2, 0.5f, depth / 2 + 0.1f}, 0.04f, kPlinth);
    for (float y : {2.6f, 5.0f}) s.Box({0, y, 0}, {length / 2, 0.1f, depth / 2 + 0.04f}, 0, kCourse);
    s.Box({0, h - 0.15f, 0}, {length / 2, 0.15f, depth / 2 + 0.12f}, 0, kCourse);
    for (float z : {-1.0f, 1.0f})
        for (float x : {-2.0f, 0.0f, 2.0f})
            s.Box({x, h + 0.45f, z * (depth / 2 - 0.25f)}, {0.55f, 0.45f, 0.25f}, 0.03f, kStone);
    return Machined("rampart", s, palette, Painted("stone", 0.95f));
}

ModelAsset Cast::RampDeck() {
    // A slope's deck, four metres wide, eight long and forty centimetres thick: planks across a
    // timber bed, a yellow kerb along each edge. The level tilts it to the slope it lies on.
    enum { kBed, kPlank, kKerb };
    const Palette palette{{0.3f, 0.17f, 0.07f, 1}, {0.5f, 0.31f, 0.13f, 1}, {0.75f, 0.6f, 0.05f, 1}};
    const float width = 4, thick = 0.4f, length = 8;
    HardSurface s;
    s.Box({0, thick / 2, 0}, {width / 2, thick / 2, length / 2}, 0.03f, kBed);
    for (int i = 0; i < 16; ++i)
        s.Box({0, thick, -length / 2 + 0.25f + 0.5f * static_cast<float>(i)},
              {width / 2 - 0.25f, 0.02f, 0.22f}, 0, kPlank);
    for (float x : {-1.0f, 1.0f})
        s.Box({x * (width / 2 - 0.12f), thick + 0.06f, 0}, {0.12f, 0.08f, length / 2}, 0.02f, kKerb);
    return Machined("ramp_deck", s, palette, Painted("timber"));
}

ModelAsset Cast::GatePost() {
    // A course gate's post, three metres high on a weighted foot: red and white bands, so the two
    // posts of a gate stand out from the trail.
    enum { kRed, kWhite, kFoot };
    const Palette palette{{0.75f, 0.05f, 0.03f, 1}, {0.9f, 0.9f, 0.88f, 1}, {0.1f, 0.1f, 0.11f, 1}};
    HardSurface s;
    s.Box({0, 0.1f, 0}, {0.2f, 0.1f, 0.2f}, 0.03f, kFoot);
    for (int band = 0; band < 6; ++band) {
        float y0 = 0.2f + 0.46f * static_cast<float>(band);
        s.Cylinder({0, y0, 0}, {0, y0 + 0.46f, 0}, 0.17f, 10, band == 5 ? 0.04f : 0,
                   band % 2 ? kWhite : kRed);
    }
    return Machined("gate_post", s, palette, Painted("painted steel", 0.5f));
}

ModelAsset Cast::LampPost() {
    // A street lamp's iron post four and a half metres high: a stepped foot, a fluted shaft and a
    // collar under the glowing head the level puts on top.
    enum { kIron, kCollar };
    const Palette palette{{0.06f, 0.065f, 0.08f, 1}, {0.35f, 0.3f, 0.18f, 1}};
    const float h = 4.5f;
    HardSurface s;
    s.Lathe({{0, 0},
             {0.16f, 0},
             {0.16f, 0.3f},
             {0.11f, 0.45f},
             {0.06f, 0.6f},
             {0.05f, h - 0.35f},
             {0.1f, h - 0.3f},
             {0.0f, h - 0.3f}},
            {0, 0, 0}, {0, 1, 0}, 8, kIron);
    s.Cylinder({0, h - 0.3f, 0}, {0, h - 0.2f, 0}, 0.16f, 8, 0.02f, kCollar);
    return Machined("lamp_post", s, palette, Painted("iron", 0.5f));
}

ModelAsset Cast::RockPillar() {
    // A sandstone stack six metres square and twenty-six high: strata of slightly different widths
    // and turns in two shades, under a wider dark cap.
    enum { kSand, kSandDark, kCap };
    const Palette palette{{0.6f, 0.27f, 0.09f, 1}, {0.48f, 0.2f, 0.07f, 1}, {0.33f, 0.13f, 0.05f, 1}};
    const float h = 26, half = 3;
    HardSurface s;
    // Close to the box it collides with: an aircraft must not hit air beside the rock.
    const float widths[] = {0.99f, 0.97f, 0.98f, 0.96f, 0.98f, 0.97f};
    const float turns[] = {0, 1.5f, -1, 1, -1.5f, 1};
    const float strata = 6;
    for (int i = 0; i < 6; ++i) {
        float y0 = h * static_cast<float>(i) / strata, y1 = h * static_cast<float>(i + 1) / strata;
        float k = widths[i] * half;
        s.Box({0, (y0 + y1) / 2, 0}, {k, (y1 - y0) / 2, k}, 0.25f, i % 2 ? kSandDark : kSand, 0,
              Yaw(turns[i]));
    }
    s.Box({0, h + 0.5f, 0}, {half * 1.15f, 0.5f, half * 1.15f}, 0.2f, kCap);
    return Machined("rock_pillar", s, palette, Painted("sandstone", 0.95f));
}

}  // namespace ib::models
