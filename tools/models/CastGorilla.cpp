// The hero's ape form: massive shoulders and chest over short legs, long thick arms planted on the
// knuckles, a heavy brow and crest; fur with a bare face, chest, hands and feet.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "BodyPlan.h"
#include "Cast.h"
#include "ClipKeyer.h"
#include "Gait.h"
#include "SculptMesher.h"
#include "SkinWeights.h"

namespace ib::models {

namespace {

enum Slot { kFur, kSkin, kEye, kSaddle, kDark };

// Sculpt grid and how much of the surface simplification keeps.
constexpr float kCell = 0.014f;
constexpr float kKeep = 0.12f;

SdfSculpt Sculpt(const Skeleton& sk) {
    SdfSculpt s;
    // Trunk: pelvis, belly, the wide chest and the hump of the shoulders behind the head.
    s.Add(SdfBrush::Ellipsoid({0, 0.8f, -0.24f}, {0.23f, 0.21f, 0.24f})).Colour(kFur).Joint(sk.Find("hips"));
    s.Add(SdfBrush::Ellipsoid({0, 0.93f, -0.04f}, {0.29f, 0.27f, 0.3f}))
        .Colour(kFur)
        .Joint(sk.Find("spine"))
        .Smooth(0.08f);
    s.Add(SdfBrush::Ellipsoid({0, 1.06f, 0.12f}, {0.44f, 0.26f, 0.28f}))
        .Colour(kFur)
        .Joint(sk.Find("chest"))
        .Smooth(0.08f);
    s.Add(SdfBrush::Ellipsoid({0, 1.2f, 0.08f}, {0.3f, 0.14f, 0.2f}))
        .Colour(kFur)
        .Joint(sk.Find("chest"))
        .Smooth(0.08f);
    for (float side : {1.0f, -1.0f})
        s.Add(SdfBrush::Ellipsoid({0.12f * side, 1.02f, 0.31f}, {0.13f, 0.1f, 0.08f}))
            .Colour(kSkin)
            .Joint(sk.Find("chest"))
            .Smooth(0.05f);
    // Head slung low and forward: skull, crest, bare face with the brow ridge over deep-set eyes;
    // drawn for a head joint at (0, 1.2, 0.38) and moved with it.
    const glm::vec3 headShift = sk.HeadOf("head") - glm::vec3(0, 1.2f, 0.38f);
    auto H = [headShift](glm::vec3 p) { return p + headShift; };
    s.Add(SdfBrush::Capsule(sk.HeadOf("neck"), sk.HeadOf("head"), 0.12f))
        .Colour(kFur)
        .Joint(sk.Find("neck"))
        .Smooth(0.06f);
    s.Add(SdfBrush::Ellipsoid(H({0, 1.22f, 0.4f}), {0.14f, 0.15f, 0.14f}))
        .Colour(kFur)
        .Joint(sk.Find("head"))
        .Smooth(0.05f);
    s.Add(SdfBrush::Ellipsoid(H({0, 1.33f, 0.35f}), {0.06f, 0.1f, 0.12f}))
        .Colour(kFur)
        .Joint(sk.Find("head"))
        .Smooth(0.06f);
    s.Add(SdfBrush::Ellipsoid(H({0, 1.17f, 0.5f}), {0.11f, 0.11f, 0.07f}))
        .Colour(kSkin)
        .Joint(sk.Find("head"))
        .Smooth(0.03f);
    s.Add(SdfBrush::Capsule(H({-0.075f, 1.245f, 0.53f}), H({0.075f, 1.245f, 0.53f}), 0.04f))
        .Colour(kSkin)
        .Joint(sk.Find("head"))
        .Smooth(0.03f);
    s.Add(SdfBrush::Ellipsoid(H({0, 1.1f, 0.53f}), {0.1f, 0.07f, 0.07f}))
        .Colour(kSkin)
        .Joint(sk.Find("head"))
        .Smooth(0.03f);
    for (float side : {1.0f, -1.0f}) {
        s.Add(SdfBrush::Sphere(H({0.135f * side, 1.22f, 0.38f}), 0.035f))
            .Colour(kSkin)
            .Joint(sk.Find("head"))
            .Smooth(0.02f);
        s.Add(SdfBrush::Sphere(H({0.045f * side, 1.2f, 0.57f}), 0.024f))
            .Colour(kEye)
            .Joint(sk.Find("head"))
            .Smooth(0.01f)
            .Carve();
        s.Paint(SdfBrush::Sphere(H({0.028f * side, 1.125f, 0.6f}), 0.016f)).Colour(kDark).Smooth(0.006f);
    }
    s.Add(SdfBrush::Capsule(H({-0.05f, 1.065f, 0.595f}), H({0.05f, 1.065f, 0.595f}), 0.01f))
        .Colour(kDark)
        .Joint(sk.Find("head"))
        .Smooth(0.01f)
        .Carve();
    // Arms longer than the legs, thick forearms, the weight on the curled knuckles.
    for (const char* side : {"_l", "_r"}) {
        auto n = [side](const char* base) { return std::string(base) + side; };
        glm::vec3 upper = sk.Head(sk.Find(n("upper_arm"))), fore = sk.Head(sk.Find(n("forearm")));
        glm::vec3 hand = sk.Head(sk.Find(n("hand")));
        float x = upper.x > 0 ? 1.0f : -1.0f;
        s.Add(SdfBrush::Sphere(upper + glm::vec3(0, 0.02f, 0), 0.17f))
            .Colour(kFur)
            .Joint(sk.Find(n("upper_arm")))
            .Smooth(0.08f);
        s.Add(SdfBrush::Cone(upper, fore, 0.155f, 0.115f))
            .Colour(kFur)
            .Joint(sk.Find(n("upper_arm")))
            .Smooth(0.05f);
        s.Add(SdfBrush::Cone(fore, hand + glm::vec3(0, 0.05f, 0), 0.13f, 0.09f))
            .Colour(kFur)
            .Joint(sk.Find(n("forearm")))
            .Smooth(0.04f);
        s.Add(SdfBrush::RoundedBox(hand + glm::vec3(0, -0.07f, 0.03f), {0.075f, 0.07f, 0.08f}, 0.04f))
            .Colour(kSkin)
            .Joint(sk.Find(n("hand")))
            .Smooth(0.04f);
        s.Add(SdfBrush::Capsule(hand + glm::vec3(-0.055f * x, -0.12f, 0.1f),
                                hand + glm::vec3(0.06f * x, -0.12f, 0.09f), 0.04f))
            .Colour(kSkin)
            .Joint(sk.Find(n("hand")))
            .Smooth(0.03f);
        glm::vec3 thigh = sk.Head(sk.Find(n("thigh"))), shin = sk.Head(sk.Find(n("shin"))),
                  foot = sk.Head(sk.Find(n("foot")));
        s.Add(SdfBrush::Cone(thigh, shin, 0.14f, 0.1f)).Colour(kFur).Joint(sk.Find(n("thigh"))).Smooth(0.06f);
        s.Add(SdfBrush::Cone(shin, foot + glm::vec3(0, 0.03f, 0), 0.1f, 0.075f))
            .Colour(kFur)
            .Joint(sk.Find(n("shin")))
            .Smooth(0.04f);
        s.Add(SdfBrush::RoundedBox(foot + glm::vec3(0, -0.05f, 0.07f), {0.075f, 0.045f, 0.13f}, 0.035f))
            .Colour(kSkin)
            .Joint(sk.Find(n("foot")))
            .Smooth(0.04f);
    }
    // The saddle: the back's lighter fur (a silverback's grey).
    s.Paint(SdfBrush::Ellipsoid({0, 1.02f, -0.17f}, {0.34f, 0.17f, 0.28f})).Colour(kSaddle).Smooth(0.08f);
    return s;
}

// 0 at the start and the end of a clip, 1 in its middle.
float Bump(float phase) {
    return std::sin(std::numbers::pi_v<float> * phase);
}

float Wave(float phase, float offset = 0) {
    return std::sin(2.0f * std::numbers::pi_v<float> * (phase + offset));
}

std::vector<AnimationClip> Clips(const Skeleton& sk) {
    ClipKeyer keyer(sk);
    std::vector<AnimationClip> clips;
    // Idle: slow breaths that lift the chest and shoulders, the head settling with each one.
    clips.push_back(keyer.Key("idle", 3.0f, 13, [](float p, ClipKeyer::Pose& pose) {
        float breath = Wave(p);
        pose.Turn("spine", {-1.5f * breath, 0, 0});
        pose.Turn("chest", {-2.5f * breath, 0, 0});
        pose.Turn("neck", {3.0f * breath, 0, 0});
        pose.Turn("shoulder_l", {0, 0, 2.0f * breath});
        pose.Turn("shoulder_r", {0, 0, -2.0f * breath});
        pose.Turn("upper_arm_l", {0, 0, -1.5f * breath});
        pose.Turn("upper_arm_r", {0, 0, 1.5f * breath});
        pose.MoveRoot({0, 0.008f * breath, 0});
    }));
    // Stepping on all fours: hands and feet plant and hold while the body travels. Strides are the
    // hero gorilla animator's travel speeds times its state lengths, in the model's own size (the
    // level shows it 1.45 times as large): aiming moves over 0.45 s (walk 3.5 m/s, back 3, sideways
    // 3.2), the gallop over 0.36 s at 7 m/s.
    constexpr float kShown = 1.45f;
    auto stride = [](float speed, float seconds) { return speed * seconds / kShown; };
    auto limbs = [](float armL, float armR, float legL, float legR) {
        return std::vector<Gait::Limb>{{"upper_arm_l", "forearm_l", "hand_l", armL, -1},
                                       {"upper_arm_r", "forearm_r", "hand_r", armR, -1},
                                       {"thigh_l", "shin_l", "foot_l", legL, 1},
                                       {"thigh_r", "shin_r", "foot_r", legR, 1}};
    };
    // A walk: each arm in step with the opposite leg a quarter cycle on; the body rolls towards the
    // planted arm.
    const auto walking = limbs(0.25f, 0.75f, 0.0f, 0.5f);
    auto sway = [](float p, ClipKeyer::Pose& pose) {
        pose.Turn("hips", {0, 4.0f * Wave(p), 3.0f * Wave(p)});
        pose.Turn("chest", {0, -6.0f * Wave(p), -3.0f * Wave(p)});
        pose.Turn("neck", {0, 5.0f * Wave(p), 0});
    };
    const struct {
        const char* name;
        glm::vec2 way;
        float stride, stance;
    } walks[] = {{"walk", {0, 1}, stride(3.5f, 0.45f), 0.4f},
                 {"walk_back", {0, -1}, stride(3.0f, 0.45f), 0.4f},
                 {"strafe_l", {1, 0}, stride(3.2f, 0.45f), 0.35f},
                 {"strafe_r", {-1, 0}, stride(3.2f, 0.45f), 0.35f}};
    for (const auto& w : walks)
        clips.push_back(Gait::Key(keyer, sk, w.name, 0.45f, 25, walking,
                                  {w.way, w.stride, w.stance, 0.1f, 0.06f, 0.015f}, sway));
    // Run: a gallop, both arms reaching together and the legs landing behind them, the back flexing.
    clips.push_back(Gait::Key(keyer, sk, "run", 0.36f, 25, limbs(0.0f, 0.08f, 0.5f, 0.58f),
                              {{0, 1}, stride(7.0f, 0.36f), 0.25f, 0.16f, 0.1f, 0.0f},
                              [](float p, ClipKeyer::Pose& pose) {
                                  pose.Turn("hips", {6.0f * Wave(p, 0.5f), 0, 0});
                                  pose.Turn("chest", {-4.0f * Wave(p), 0, 0});
                                  pose.Turn("neck", {8.0f * Wave(p), 0, 0});
                              }));
    // Punches: the arm draws back, then swings forward and up across the body; the chest twists into it.
    for (const std::string side : {"_l", "_r"}) {
        float x = side == "_l" ? 1.0f : -1.0f;
        clips.push_back(keyer.Key(
            "punch" + side, 0.55f, 12,
            [side, x](float p, ClipKeyer::Pose& pose) {
                float wind = p < 0.3f ? Bump(p / 0.6f) : 0.0f;
                float strike = p < 0.25f ? 0.0f : Bump(std::min(1.0f, (p - 0.25f) / 0.75f));
                pose.Turn("hips", {-12.0f * strike, 0, 0});
                pose.Turn("chest", {0, 25.0f * x * (wind - strike), 0});
                pose.Turn("upper_arm" + side, {25.0f * wind - 95.0f * strike, 0, -15.0f * x * strike});
                pose.Turn("forearm" + side, {-60.0f * wind + 20.0f * strike, 0, 0});
            },
            false));
    }
    // Rage: the ape rears up and beats its chest, left, right, left, right, then drops back down.
    clips.push_back(keyer.Key(
        "rage", 1.8f, 37,
        [](float p, ClipKeyer::Pose& pose) {
            float rear = std::clamp(std::min(p / 0.15f, (1.0f - p) / 0.15f), 0.0f, 1.0f);
            rear = rear * rear * (3 - 2 * rear);
            pose.Turn("hips", {-40.0f * rear, 0, 0});
            for (const std::string s : {"_l", "_r"}) {
                pose.Turn("thigh" + s, {40.0f * rear, 0, 0});
                // Upper arms forward, forearms folded in across the chest; each beat swings a fist out and
                // back in.
                float in = s == "_l" ? -1.0f : 1.0f;
                float beat = std::max(0.0f, Wave(p * 4.0f, s == "_l" ? 0.0f : 0.5f));
                // Raised forward, an arm's local z is the world's up: rolling about it swings the arm
                // sideways.
                pose.Turn("upper_arm" + s, {-45.0f * rear, 0, -in * 25.0f * beat * rear});
                pose.Turn("forearm" + s, {0, 0, in * (95.0f - 45.0f * beat) * rear});
            }
            pose.Turn("neck", {-25.0f * rear, 0, 0});
            pose.MoveRoot({0, 0.1f * rear, -0.1f * rear});
        },
        false));
    // The change of form: the ape curls into a ball, spins a half turn and back, and bursts open
    // again (starts and ends at rest, so it fits either way round).
    clips.push_back(keyer.Key(
        "transform", 1.2f, 25,
        [](float p, ClipKeyer::Pose& pose) {
            float curl = Bump(std::clamp(p * 1.15f, 0.0f, 1.0f));
            curl = curl * curl * (3 - 2 * curl);
            float spin = Bump(p) * Bump(p);
            pose.Turn("hips", {25.0f * curl, 180.0f * spin, 0});
            pose.Turn("chest", {25.0f * curl, 0, 0});
            pose.Turn("neck", {25.0f * curl, 0, 0});
            for (const std::string s : {"_l", "_r"}) {
                float in = s == "_l" ? -1.0f : 1.0f;
                pose.Turn("upper_arm" + s, {-40.0f * curl, 0, in * 35.0f * curl});
                pose.Turn("forearm" + s, {-70.0f * curl, 0, 0});
                pose.Turn("thigh" + s, {-50.0f * curl, 0, 0});
                pose.Turn("shin" + s, {60.0f * curl, 0, 0});
            }
            pose.MoveRoot({0, -0.2f * curl, 0});
        },
        false));
    // Hit: knocked back on its haunches, head thrown back, and recovering.
    clips.push_back(keyer.Key(
        "hit", 0.5f, 9,
        [](float p, ClipKeyer::Pose& pose) {
            float jolt = Bump(p) * (1.0f - p);
            pose.Turn("hips", {-10.0f * jolt, 0, 0});
            pose.Turn("chest", {-8.0f * jolt, 0, 0});
            pose.Turn("neck", {-25.0f * jolt, 0, 0});
            pose.MoveRoot({0, 0, -0.12f * jolt});
        },
        false));
    // Death: the arms give way and the ape rolls onto its side.
    clips.push_back(keyer.Key(
        "death", 1.4f, 15,
        [](float p, ClipKeyer::Pose& pose) {
            float fall = std::clamp(p * 1.25f, 0.0f, 1.0f);
            fall = fall * fall * (3 - 2 * fall);
            pose.Turn("hips", {20.0f * fall, 0, 80.0f * fall});
            pose.Turn("upper_arm_l", {-30.0f * fall, 0, -40.0f * fall});
            pose.Turn("upper_arm_r", {-50.0f * fall, 0, 20.0f * fall});
            pose.Turn("forearm_r", {-60.0f * fall, 0, 0});
            pose.Turn("thigh_l", {-30.0f * fall, 0, 0});
            pose.Turn("neck", {15.0f * fall, 0, 20.0f * fall});
            pose.MoveRoot({0.1f * fall, -0.35f * fall, 0});
        },
        false));
    return clips;
}

ModelAsset Look(const char* name, const Mesh& shape, const SdfSculpt& sculpt, const Skeleton& sk,
                const std::vector<AnimationClip>& clips, const Palette& palette) {
    ModelAsset asset;
    asset.name = name;
    Material fur;
    fur.name = "fur";
    fur.roughness = 0.9f;
    asset.parts.push_back({shape, fur});
    SculptMesher::Colour(asset.parts.back().mesh, sculpt, palette);
    asset.skeleton = sk;
    asset.clips = clips;
    return asset;
}

}  // namespace

std::vector<ModelAsset> Cast::Gorilla() {
    Skeleton sk = BodyPlan::Ape();
    SdfSculpt sculpt = Sculpt(sk);
    Mesh shape = SculptMesher::Build(sculpt, kCell, kKeep);
    SkinWeights::Apply(shape, sculpt, sk.Count());
    auto clips = Clips(sk);
    // Linear colours: fur, bare skin, eyes, saddle, nostrils and mouth. The fur is a dark grey that
    // still shows its shape under the game's light, and the saddle only a shade or two lighter, so
    // the back reads as a silverback's and not as a hot spot.
    const Palette silverback{{0.14f, 0.125f, 0.14f, 1},
                             {0.17f, 0.12f, 0.12f, 1},
                             {0.3f, 0.12f, 0.02f, 1},
                             {0.26f, 0.26f, 0.28f, 1},
                             {0.015f, 0.01f, 0.01f, 1}};
    const Palette frost{{0.42f, 0.47f, 0.55f, 1},
                        {0.06f, 0.06f, 0.08f, 1},
                        {0.05f, 0.35f, 0.8f, 1},
                        {0.58f, 0.62f, 0.68f, 1},
                        {0.01f, 0.01f, 0.015f, 1}};
    return {Look("gorilla", shape, sculpt, sk, clips, silverback),
            Look("gorilla_frost", shape, sculpt, sk, clips, frost)};
}

}  // namespace ib::models
