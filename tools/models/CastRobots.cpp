// The hero's robot form and the robot enemy: machined plates on a biped skeleton, each plate
// carried rigidly by one bone; eyes, visor and core glow through an emissive part.
#include <string>

#include "BipedMotion.h"
#include "BodyPlan.h"
#include "Cast.h"
#include "ClipKeyer.h"
#include "HardSurface.h"

namespace ib::models {

namespace {

enum Slot { kArmour, kFrame, kAccent, kGlow, kJoint };

// How far ahead of the right wrist the hero robot's cannon ends [metres, in the model's size]; the
// level's gun sits there (at the model's scale).
constexpr float kMuzzle = 0.45f;

glm::vec3 Mid(glm::vec3 a, glm::vec3 b) {
    return (a + b) * 0.5f;
}

struct Built {
    HardSurface body;
    HardSurface glow;
};

// The hero robot: broad shoulder pads, a chest plate with a glowing core, a visor, heavy fists and boots.
Built HeroParts(const Skeleton& sk) {
    Built b;
    HardSurface& s = b.body;
    s.Box({0, 1.02f, 0}, {0.2f, 0.1f, 0.14f}, 0.03f, kFrame, sk.Find("hips"));
    s.Cylinder({0, 1.08f, 0}, {0, 1.3f, 0}, 0.13f, 10, 0.02f, kJoint, sk.Find("spine"));
    s.Box({0, 1.47f, 0}, {0.3f, 0.2f, 0.2f}, 0.06f, kArmour, sk.Find("chest"));
    s.Box({0, 1.5f, 0.17f}, {0.22f, 0.13f, 0.06f}, 0.04f, kAccent, sk.Find("chest"));
    s.Box({0, 1.5f, -0.24f}, {0.18f, 0.16f, 0.08f}, 0.03f, kFrame, sk.Find("chest"));
    s.Cylinder({0, 1.64f, 0}, {0, 1.74f, 0}, 0.06f, 8, 0.01f, kJoint, sk.Find("neck"));
    s.Box({0, 1.83f, 0.02f}, {0.12f, 0.11f, 0.12f}, 0.035f, kArmour, sk.Find("head"));
    s.Box({0, 1.95f, -0.01f}, {0.025f, 0.04f, 0.09f}, 0.01f, kAccent, sk.Find("head"));
    b.glow.Box({0, 1.84f, 0.13f}, {0.09f, 0.028f, 0.02f}, 0.008f, kGlow, sk.Find("head"));
    b.glow.Cylinder({0, 1.5f, 0.22f}, {0, 1.5f, 0.25f}, 0.055f, 10, 0.01f, kGlow, sk.Find("chest"));
    for (const std::string side : {"_l", "_r"}) {
        float x = side == "_l" ? 1.0f : -1.0f;
        glm::vec3 upper = sk.HeadOf("upper_arm" + side), elbow = sk.HeadOf("forearm" + side),
                  wrist = sk.HeadOf("hand" + side);
        s.Box(upper + glm::vec3(0.12f * x, 0.04f, 0), {0.14f, 0.1f, 0.16f}, 0.04f, kArmour,
              sk.Find("upper_arm" + side));
        s.Box(upper + glm::vec3(0.12f * x, 0.15f, 0), {0.1f, 0.02f, 0.1f}, 0.01f, kAccent,
              sk.Find("upper_arm" + side));
        s.Cylinder(upper, elbow, 0.07f, 8, 0.01f, kJoint, sk.Find("upper_arm" + side));
        s.Cylinder(elbow - glm::vec3(0.08f, 0, 0), elbow + glm::vec3(0.08f, 0, 0), 0.075f, 10, 0.015f, kFrame,
                   sk.Find("forearm" + side));
        if (side == "_r") {
            // The gun arm: an armoured forearm pointing ahead and the cannon in place of the fist,
            // its barrel running forward from the wrist to the muzzle.
            s.Box(Mid(elbow, wrist), {0.1f, 0.1f, 0.17f}, 0.03f, kArmour, sk.Find("forearm_r"));
            s.Box(wrist + glm::vec3(0, 0.02f, 0.1f), {0.085f, 0.09f, 0.12f}, 0.025f, kFrame,
                  sk.Find("hand_r"));
            s.Cylinder(wrist + glm::vec3(0, 0, 0.2f), wrist + glm::vec3(0, 0, kMuzzle), 0.05f, 10, 0.01f,
                       kJoint, sk.Find("hand_r"));
            s.Box(wrist + glm::vec3(0, 0.1f, 0.08f), {0.03f, 0.02f, 0.07f}, 0.008f, kAccent,
                  sk.Find("hand_r"));
            b.glow.Cylinder(wrist + glm::vec3(0, 0, kMuzzle - 0.02f),
                            wrist + glm::vec3(0, 0, kMuzzle + 0.005f), 0.035f, 10, 0.005f, kGlow,
                            sk.Find("hand_r"));
        } else {
            s.Box(Mid(elbow, wrist), {0.095f, 0.17f, 0.1f}, 0.03f, kArmour, sk.Find("forearm" + side));
            s.Box(wrist - glm::vec3(0, 0.09f, 0), {0.085f, 0.085f, 0.09f}, 0.025f, kFrame,
                  sk.Find("hand" + side));
        }
        glm::vec3 hip = sk.HeadOf("thigh" + side), knee = sk.HeadOf("shin" + side),
                  ankle = sk.HeadOf("foot" + side);
        s.Box(Mid(hip, knee), {0.11f, 0.21f, 0.11f}, 0.03f, kArmour, sk.Find("thigh" + side));
        s.Box(knee + glm::vec3(0, 0, 0.1f), {0.075f, 0.08f, 0.05f}, 0.02f, kAccent, sk.Find("shin" + side));
        s.Box(Mid(knee, ankle) + glm::vec3(0, 0.02f, 0), {0.105f, 0.22f, 0.12f}, 0.03f, kArmour,
              sk.Find("shin" + side));
        s.Box({ankle.x, 0.06f, 0.06f}, {0.11f, 0.06f, 0.18f}, 0.03f, kFrame, sk.Find("foot" + side));
    }
    return b;
}

// The robot enemy: a hunched drum of a body on thin legs, a domed head with one red eye, long
// arms ending in claws. Nothing about it shares the hero's outline.
Built EnemyParts(const Skeleton& sk) {
    Built b;
    HardSurface& s = b.body;
    s.Box(sk.HeadOf("hips") + glm::vec3(0, -0.02f, 0), {0.17f, 0.09f, 0.12f}, 0.03f, kFrame, sk.Find("hips"));
    s.Cylinder(sk.HeadOf("spine") - glm::vec3(0, 0.06f, 0), sk.HeadOf("spine") + glm::vec3(0, 0.08f, 0),
               0.09f, 8, 0.01f, kJoint, sk.Find("spine"));
    s.Lathe({{0, -0.22f}, {0.22f, -0.2f}, {0.3f, -0.05f}, {0.3f, 0.12f}, {0.2f, 0.22f}, {0, 0.23f}},
            sk.HeadOf("chest") + glm::vec3(0, 0.02f, 0.02f), {0, 1, 0.25f}, 12, kArmour, sk.Find("chest"));
    s.Box(sk.HeadOf("chest") + glm::vec3(0, 0.0f, 0.29f), {0.16f, 0.06f, 0.03f}, 0.01f, kAccent,
          sk.Find("chest"));
    s.Lathe({{0, 0}, {0.14f, 0}, {0.14f, 0.06f}, {0.11f, 0.14f}, {0.05f, 0.19f}, {0, 0.2f}},
            sk.HeadOf("head") + glm::vec3(0, -0.02f, 0.06f), {0, 1, 0}, 12, kArmour, sk.Find("head"));
    s.Cylinder(sk.HeadOf("head") + glm::vec3(0.06f, 0.15f, 0.04f),
               sk.HeadOf("head") + glm::vec3(0.1f, 0.32f, 0.0f), 0.012f, 6, 0, kJoint, sk.Find("head"));
    b.glow.Cylinder(sk.HeadOf("head") + glm::vec3(0, 0.06f, 0.17f),
                    sk.HeadOf("head") + glm::vec3(0, 0.06f, 0.21f), 0.055f, 12, 0.01f, kGlow,
                    sk.Find("head"));
    for (const std::string side : {"_l", "_r"}) {
        float x = side == "_l" ? 1.0f : -1.0f;
        glm::vec3 upper = sk.HeadOf("upper_arm" + side), elbow = sk.HeadOf("forearm" + side),
                  wrist = sk.HeadOf("hand" + side);
        s.Cylinder(upper - glm::vec3(0.06f * x, 0, 0), upper + glm::vec3(0.1f * x, 0, 0), 0.1f, 8, 0.02f,
                   kFrame, sk.Find("upper_arm" + side));
        s.Cylinder(upper, elbow, 0.045f, 6, 0, kJoint, sk.Find("upper_arm" + side));
        s.Box(Mid(elbow, wrist), {0.07f, 0.15f, 0.07f}, 0.02f, kArmour, sk.Find("forearm" + side));
        for (float claw : {-1.0f, 0.0f, 1.0f})
            s.Box(wrist + glm::vec3(0.035f * claw, -0.1f, 0.03f), {0.015f, 0.08f, 0.02f}, 0.005f, kAccent,
                  sk.Find("hand" + side));
        glm::vec3 hip = sk.HeadOf("thigh" + side), knee = sk.HeadOf("shin" + side),
                  ankle = sk.HeadOf("foot" + side);
        s.Cylinder(hip, knee, 0.055f, 6, 0, kJoint, sk.Find("thigh" + side));
        s.Cylinder(knee - glm::vec3(0.06f, 0, 0), knee + glm::vec3(0.06f, 0, 0), 0.06f, 8, 0.01f, kFrame,
                   sk.Find("shin" + side));
        s.Box(Mid(knee, ankle), {0.06f, 0.2f, 0.07f}, 0.02f, kArmour, sk.Find("shin" + side));
        s.Box({ankle.x, 0.04f, 0.05f}, {0.08f, 0.04f, 0.14f}, 0.02f, kFrame, sk.Find("foot" + side));
    }
    return b;
}

ModelAsset Assemble(const char* name, const Built& parts, const Skeleton& sk,
                    std::vector<AnimationClip> clips, const Palette& palette) {
    ModelAsset asset;
    asset.name = name;
    Material metal;
    metal.name = "armour";
    metal.metallic = 0.4f;
    metal.roughness = 0.45f;
    asset.parts.push_back({parts.body.Build(palette), metal});
    Material light;
    light.name = "glow";
    light.emissive = glm::vec3(palette[kGlow]);
    asset.parts.push_back({parts.glow.Build(palette), light});
    asset.skeleton = sk;
    asset.clips = std::move(clips);
    return asset;
}

}  // namespace

std::vector<ModelAsset> Cast::HeroRobot() {
    Skeleton sk = BodyPlan::Gunner(2.0f);
    ClipKeyer keyer(sk);
    // Strides are the hero robot animator's travel speeds times its state lengths, in the model's
    // own size (the level shows it 1.1 times as large): aiming moves over 0.5 s (walk 3 m/s, back
    // 2.6, sideways 2.8), the run over 0.45 s at 6 m/s.
    constexpr float kShown = 1.1f;
    auto stride = [](float speed, float seconds) { return speed * seconds / kShown; };
    auto step = [](glm::vec2 way, float metres, float stance) {
        return Gait::Step{way, metres, stance, 0.14f, 0.1f, 0.015f};
    };
    std::vector<AnimationClip> clips{
        BipedMotion::Idle(keyer, 2.0f),
        BipedMotion::Walk(keyer, sk, "walk", 0.5f, step({0, 1}, stride(3.0f, 0.5f), 0.45f), 20),
        BipedMotion::Walk(keyer, sk, "run", 0.45f, {{0, 1}, stride(6.0f, 0.45f), 0.3f, 0.25f, 0.14f, 0.03f},
                          35),
        BipedMotion::Walk(keyer, sk, "walk_back", 0.5f, step({0, -1}, stride(2.6f, 0.5f), 0.45f), 12),
        BipedMotion::Walk(keyer, sk, "strafe_l", 0.5f, step({1, 0}, stride(2.8f, 0.5f), 0.4f), 0),
        BipedMotion::Walk(keyer, sk, "strafe_r", 0.5f, step({-1, 0}, stride(2.8f, 0.5f), 0.4f), 0),
        BipedMotion::Recoil(keyer),
        BipedMotion::Rage(keyer),
        BipedMotion::Transform(keyer),
        BipedMotion::Hit(keyer),
        BipedMotion::Death(keyer)};
    Built parts = HeroParts(sk);
    // Linear colours: armour, frame, accent, glow, joints.
    const Palette vanguard{{0.75f, 0.78f, 0.82f, 1},
                           {0.06f, 0.07f, 0.1f, 1},
                           {0.02f, 0.2f, 0.85f, 1},
                           {0.2f, 0.9f, 1.0f, 1},
                           {0.2f, 0.2f, 0.22f, 1}};
    const Palette crimson{{0.6f, 0.04f, 0.03f, 1},
                          {0.05f, 0.05f, 0.05f, 1},
                          {0.9f, 0.6f, 0.05f, 1},
                          {1.0f, 0.85f, 0.2f, 1},
                          {0.2f, 0.2f, 0.22f, 1}};
    return {Assemble("robot", parts, sk, clips, vanguard),
            Assemble("robot_crimson", parts, sk, clips, crimson)};
}

std::vector<ModelAsset> Cast::RobotEnemies() {
    Skeleton sk = BodyPlan::Biped(1.8f);
    ClipKeyer keyer(sk);
    // The enemy animator's run: 6 m/s over 0.42 s, in the model's size (shown 1.04 times as large).
    std::vector<AnimationClip> clips{
        BipedMotion::Idle(keyer, 3.0f),
        BipedMotion::Walk(keyer, sk, "run", 0.42f, {{0, 1}, 6.0f * 0.42f / 1.04f, 0.32f, 0.2f, 0.13f, 0.025f},
                          30),
        BipedMotion::Hit(keyer), BipedMotion::Death(keyer)};
    Built parts = EnemyParts(sk);
    const Palette rust{{0.22f, 0.2f, 0.18f, 1},
                       {0.05f, 0.05f, 0.05f, 1},
                       {0.7f, 0.35f, 0.02f, 1},
                       {1.0f, 0.05f, 0.02f, 1},
                       {0.12f, 0.12f, 0.12f, 1}};
    // The tutorial's training robot: the same machine in safety yellow with a green eye.
    const Palette training{{0.8f, 0.6f, 0.02f, 1},
                           {0.04f, 0.04f, 0.04f, 1},
                           {0.05f, 0.05f, 0.05f, 1},
                           {0.1f, 1.0f, 0.2f, 1},
                           {0.15f, 0.15f, 0.15f, 1}};
    return {Assemble("robot_enemy", parts, sk, clips, rust),
            Assemble("robot_training", parts, sk, clips, training)};
}

}  // namespace ib::models
