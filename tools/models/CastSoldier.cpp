// The foot soldier: a sculpted figure in helmet, vest and pack, a machined rifle carried by the
// right hand and held in front of the chest, so the gun reads from any side.
#include <string>

#include "BipedMotion.h"
#include "BodyPlan.h"
#include "Cast.h"
#include "ClipKeyer.h"
#include "HardSurface.h"
#include "SculptMesher.h"
#include "SkinWeights.h"

namespace ib::models {

namespace {

enum Slot { kUniform, kSkin, kHelmet, kBoots, kVest, kEyes, kGunMetal, kGunGrip };

constexpr float kHeight = 1.8f;
constexpr float kCell = 0.012f;
constexpr float kKeep = 0.08f;  // a crowd of them shares a phone frame: few triangles each

SdfSculpt Sculpt(const Skeleton& sk) {
    SdfSculpt s;
    s.Add(SdfBrush::Ellipsoid(sk.HeadOf("hips") + glm::vec3(0, 0.02f, 0), {0.17f, 0.12f, 0.11f}))
        .Colour(kUniform)
        .Joint(sk.Find("hips"));
    s.Add(SdfBrush::RoundedBox(sk.HeadOf("spine") + glm::vec3(0, 0.04f, 0), {0.16f, 0.1f, 0.1f}, 0.07f))
        .Colour(kUniform)
        .Joint(sk.Find("spine"))
        .Smooth(0.05f);
    s.Add(SdfBrush::RoundedBox(sk.HeadOf("chest") + glm::vec3(0, 0.03f, 0), {0.19f, 0.16f, 0.115f}, 0.08f))
        .Colour(kUniform)
        .Joint(sk.Find("chest"))
        .Smooth(0.05f);
    s.Add(SdfBrush::RoundedBox(sk.HeadOf("chest") + glm::vec3(0, 0.02f, 0.01f), {0.2f, 0.15f, 0.13f}, 0.05f))
        .Colour(kVest)
        .Joint(sk.Find("chest"))
        .Smooth(0.02f);
    s.Add(
         SdfBrush::RoundedBox(sk.HeadOf("chest") + glm::vec3(0, 0.04f, -0.18f), {0.14f, 0.17f, 0.07f}, 0.03f))
        .Colour(kHelmet)
        .Joint(sk.Find("chest"))
        .Smooth(0.02f);
    s.Add(SdfBrush::Capsule(sk.HeadOf("neck"), sk.HeadOf("head"), 0.055f))
        .Colour(kSkin)
        .Joint(sk.Find("neck"))
        .Smooth(0.03f);
    s.Add(SdfBrush::Ellipsoid(sk.HeadOf("neck") - glm::vec3(0, 0.01f, 0), {0.09f, 0.04f, 0.08f}))
        .Colour(kUniform)
        .Joint(sk.Find("chest"))
        .Smooth(0.03f);
    glm::vec3 head = sk.HeadOf("head");
    s.Add(SdfBrush::Ellipsoid(head + glm::vec3(0, 0.1f, 0.01f), {0.085f, 0.105f, 0.1f}))
        .Colour(kSkin)
        .Joint(sk.Find("head"))
        .Smooth(0.03f);
    s.Add(SdfBrush::Ellipsoid(head + glm::vec3(0, 0.145f, -0.01f), {0.13f, 0.1f, 0.14f}))
        .Colour(kHelmet)
        .Joint(sk.Find("head"))
        .Smooth(0.01f);
    s.Add(SdfBrush::Torus(head + glm::vec3(0, 0.1f, -0.01f), 0.125f, 0.02f))
        .Colour(kHelmet)
        .Joint(sk.Find("head"))
        .Smooth(0.01f);
    for (float x : {1.0f, -1.0f})
        s.Paint(SdfBrush::Sphere(head + glm::vec3(0.035f * x, 0.1f, 0.1f), 0.016f))
            .Colour(kEyes)
            .Smooth(0.004f);
    for (const std::string side : {"_l", "_r"}) {
        glm::vec3 upper = sk.HeadOf("upper_arm" + side), elbow = sk.HeadOf("forearm" + side),
                  wrist = sk.HeadOf("hand" + side);
        s.Add(SdfBrush::Sphere(upper, 0.075f))
            .Colour(kUniform)
            .Joint(sk.Find("upper_arm" + side))
            .Smooth(0.05f);
        s.Add(SdfBrush::Cone(upper, elbow, 0.068f, 0.056f))
            .Colour(kUniform)
            .Joint(sk.Find("upper_arm" + side))
            .Smooth(0.03f);
        s.Add(SdfBrush::Cone(elbow, wrist, 0.056f, 0.045f))
            .Colour(kUniform)
            .Joint(sk.Find("forearm" + side))
            .Smooth(0.02f);
        s.Add(SdfBrush::Sphere(wrist + glm::normalize(wrist - elbow) * 0.04f, 0.042f))
            .Colour(kBoots)
            .Joint(sk.Find("hand" + side))
            .Smooth(0.02f);
        glm::vec3 hip = sk.HeadOf("thigh" + side), knee = sk.HeadOf("shin" + side),
                  ankle = sk.HeadOf("foot" + side);
        s.Add(SdfBrush::Cone(hip, knee, 0.1f, 0.075f))
            .Colour(kUniform)
            .Joint(sk.Find("thigh" + side))
            .Smooth(0.04f);
        s.Add(SdfBrush::Cone(knee, ankle + glm::vec3(0, 0.04f, 0), 0.075f, 0.055f))
            .Colour(kUniform)
            .Joint(sk.Find("shin" + side))
            .Smooth(0.02f);
        s.Add(SdfBrush::RoundedBox({ankle.x, 0.05f, 0.04f}, {0.055f, 0.05f, 0.12f}, 0.03f))
            .Colour(kBoots)
            .Joint(sk.Find("foot" + side))
            .Smooth(0.03f);
    }
    return s;
}

// A carbine pointing along +z from the right hand's grip: stock, receiver, magazine, barrel, sight.
HardSurface Rifle(const Skeleton& sk) {
    int hand = sk.Find("hand_r");
    glm::vec3 grip = sk.Head(hand) + glm::vec3(0, 0.0f, 0.03f);
    HardSurface g;
    const float y = grip.y + 0.06f;
    g.Box({grip.x, y, grip.z + 0.08f}, {0.03f, 0.055f, 0.17f}, 0.008f, kGunMetal, hand);
    g.Box({grip.x, y - 0.02f, grip.z - 0.16f}, {0.022f, 0.05f, 0.09f}, 0.008f, kGunGrip, hand);
    g.Box({grip.x, y - 0.06f, grip.z}, {0.018f, 0.05f, 0.025f}, 0.006f, kGunGrip, hand,
          glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0)));
    g.Box({grip.x, y - 0.09f, grip.z + 0.14f}, {0.016f, 0.07f, 0.03f}, 0.005f, kGunMetal, hand,
          glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));
    g.Cylinder({grip.x, y + 0.005f, grip.z + 0.24f}, {grip.x, y + 0.005f, grip.z + 0.62f}, 0.018f, 8, 0,
               kGunMetal, hand);
    g.Box({grip.x, y + 0.07f, grip.z + 0.1f}, {0.014f, 0.022f, 0.06f}, 0.004f, kGunGrip, hand);
    return g;
}

// Hurt: the blow doubles the trunk over and jerks the head, the knees give and the hips go back a
// step, then all of it recovers. Both arms move together, so the hands keep the rifle; played over
// the walk or the aim (additive), so it moves only what a flinch moves.
AnimationClip Flinch(const ClipKeyer& keyer) {
    return keyer.Key(
        "hit", 0.45f, 10,
        [](float p, ClipKeyer::Pose& pose) {
            // Sharp in, slow out: at its full at a fifth of the clip, gone by its end.
            const float jolt = p < 0.2f ? p / 0.2f : (1.0f - p) / 0.8f * (1.0f - p) / 0.8f;
            pose.Turn("spine", {16.0f * jolt, 0, 4.0f * jolt});
            pose.Turn("chest", {12.0f * jolt, -6.0f * jolt, 0});
            pose.Turn("neck", {-22.0f * jolt, 0, 6.0f * jolt});
            pose.Turn("upper_arm_l", {-10.0f * jolt, 0, 0});
            pose.Turn("upper_arm_r", {-10.0f * jolt, 0, 0});
            for (const std::string s : {"_l", "_r"}) {
                pose.Turn("thigh" + s, {-14.0f * jolt, 0, 0});
                pose.Turn("shin" + s, {24.0f * jolt, 0, 0});
            }
            pose.MoveRoot({0, -0.05f * jolt, -0.1f * jolt});
        },
        false);
}

}  // namespace

ModelAsset Cast::Soldier() {
    Skeleton sk = BodyPlan::Rifleman(kHeight);
    SdfSculpt sculpt = Sculpt(sk);
    Mesh body = SculptMesher::Build(sculpt, kCell, kKeep);
    SkinWeights::Apply(body, sculpt, sk.Count());
    // Linear colours: uniform, skin, helmet and pack, boots and gloves, vest, eyes, gun metal, gun grip.
    const Palette palette{{0.12f, 0.16f, 0.06f, 1},  {0.55f, 0.33f, 0.22f, 1}, {0.07f, 0.09f, 0.04f, 1},
                          {0.03f, 0.03f, 0.03f, 1},  {0.3f, 0.25f, 0.13f, 1},  {0.01f, 0.01f, 0.01f, 1},
                          {0.05f, 0.05f, 0.055f, 1}, {0.02f, 0.02f, 0.02f, 1}};
    SculptMesher::Colour(body, sculpt, palette);

    ClipKeyer keyer(sk);
    ModelAsset asset;
    asset.name = "soldier";
    Material cloth;
    cloth.name = "cloth";
    cloth.roughness = 0.9f;
    asset.parts.push_back({body, cloth});
    Material gun;
    gun.name = "gun";
    gun.metallic = 0.6f;
    gun.roughness = 0.4f;
    asset.parts.push_back({Rifle(sk).Build(palette), gun});
    asset.skeleton = sk;
    // The patrol walks at 2.5 m/s and chases at 5: strides for the soldier animator's 0.55-s walk
    // and 0.5-s run, in the model's size (the level shows it 1.08 times as large). The rifle stays
    // at the shoulder, so the arms do not swing.
    constexpr float kShown = 1.08f;
    asset.clips = {BipedMotion::Idle(keyer, 0.5f),
                   BipedMotion::Walk(keyer, sk, "walk", 0.55f,
                                     {{0, 1}, 2.5f * 0.55f / kShown, 0.5f, 0.12f, 0.08f, 0.015f}, 0),
                   BipedMotion::Walk(keyer, sk, "run", 0.5f,
                                     {{0, 1}, 5.0f * 0.5f / kShown, 0.32f, 0.2f, 0.12f, 0.025f}, 0),
                   BipedMotion::Recoil(keyer),
                   Flinch(keyer),
                   BipedMotion::Death(keyer),
                   BipedMotion::DeathForward(keyer)};
    return asset;
}

}  // namespace ib::models
