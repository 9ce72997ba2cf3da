#include "BodyPlan.h"

#include <array>
#include <string>

namespace ib::models {

namespace {

struct Limbs {
    glm::vec3 shoulder, upperArm, forearm, hand, thigh, shin, foot;
};

// Adds both sides' arms under `chest` and legs under `hips`, mirrored across x; `rightArm` (elbow,
// hand), when given, places the right arm instead of the mirror.
void AddLimbs(Skeleton& s, int chest, int hips, const Limbs& left, const glm::vec3* rightArm = nullptr) {
    for (float side : {1.0f, -1.0f}) {
        const std::string suffix = side > 0 ? "_l" : "_r";
        auto m = [side](glm::vec3 p) { return glm::vec3(p.x * side, p.y, p.z); };
        int shoulder = s.Add("shoulder" + suffix, chest, m(left.shoulder));
        int upper = s.Add("upper_arm" + suffix, shoulder, m(left.upperArm));
        bool own = side < 0 && rightArm != nullptr;
        int fore = s.Add("forearm" + suffix, upper, own ? rightArm[0] : m(left.forearm));
        s.Add("hand" + suffix, fore, own ? rightArm[1] : m(left.hand));
        int thigh = s.Add("thigh" + suffix, hips, m(left.thigh));
        int shin = s.Add("shin" + suffix, thigh, m(left.shin));
        s.Add("foot" + suffix, shin, m(left.foot));
    }
}

}  // namespace

Skeleton BodyPlan::Ape() {
    Skeleton s;
    int hips = s.Add("hips", -1, {0, 0.78f, -0.22f});
    int spine = s.Add("spine", hips, {0, 0.92f, -0.05f});
    int chest = s.Add("chest", spine, {0, 1.05f, 0.12f});
    int neck = s.Add("neck", chest, {0, 1.15f, 0.28f});
    s.Add("head", neck, {0, 1.16f, 0.38f});
    AddLimbs(s, chest, hips,
             {{0.12f, 1.15f, 0.2f},
              {0.34f, 1.12f, 0.2f},
              {0.44f, 0.62f, 0.27f},
              {0.42f, 0.17f, 0.3f},
              {0.17f, 0.74f, -0.3f},
              {0.25f, 0.42f, -0.17f},
              {0.22f, 0.1f, -0.32f}});
    return s;
}

namespace {

// An upright figure `height` tall: the trunk, the legs and the shoulders of a standing biped; the
// elbows and hands from `arms` (left elbow, left hand, right elbow, right hand, as shares of the height).
Skeleton Upright(float height, const std::array<glm::vec3, 4>& arms) {
    auto h = [height](float x, float y, float z) { return glm::vec3(x, y, z) * height; };
    Skeleton s;
    int hips = s.Add("hips", -1, h(0, 0.53f, 0));
    int spine = s.Add("spine", hips, h(0, 0.62f, 0));
    int chest = s.Add("chest", spine, h(0, 0.72f, 0));
    int neck = s.Add("neck", chest, h(0, 0.84f, 0));
    s.Add("head", neck, h(0, 0.89f, 0));
    const glm::vec3 right[2] = {arms[2] * height, arms[3] * height};
    AddLimbs(s, chest, hips,
             {h(0.05f, 0.81f, 0), h(0.13f, 0.81f, 0), arms[0] * height, arms[1] * height, h(0.07f, 0.51f, 0),
              h(0.075f, 0.28f, 0.005f), h(0.075f, 0.04f, 0)},
             right);
    return s;
}

}  // namespace

Skeleton BodyPlan::Biped(float height) {
    // Arms hanging at the sides.
    return Upright(height, {glm::vec3(0.14f, 0.63f, 0), glm::vec3(0.15f, 0.46f, 0),
                            glm::vec3(-0.14f, 0.63f, 0), glm::vec3(-0.15f, 0.46f, 0)});
}

Skeleton BodyPlan::Gunner(float height) {
    return Upright(height, {glm::vec3(0.14f, 0.63f, 0), glm::vec3(0.15f, 0.46f, 0),
                            glm::vec3(-0.14f, 0.66f, 0.06f), glm::vec3(-0.14f, 0.66f, 0.24f)});
}

Skeleton BodyPlan::Rifleman(float height) {
    return Upright(height, {glm::vec3(0.11f, 0.67f, 0.1f), glm::vec3(-0.02f, 0.69f, 0.26f),
                            glm::vec3(-0.14f, 0.66f, 0.02f), glm::vec3(-0.05f, 0.65f, 0.11f)});
}

}  // namespace ib::models
