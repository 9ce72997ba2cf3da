#include "app/autoplay/VehiclePilot.h"

#include <cmath>

#include "app/autoplay/BotHands.h"
#include "combat/AirCraft.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Course.h"

namespace ib {

namespace {
constexpr float kTurnPerDegree = 0.05f;   // stick per degree off the gate's bearing
constexpr float kClimbPerDegree = 0.15f;  // stick per degree of nose off the climb wanted
constexpr float kClimbSteepness = 1.5f;   // the nose wanted, over the gate's elevation
constexpr float kMaxNose = 30;            // [degrees] the aircraft's nose stops there

float Yaw(const Vec3& v) {
    return std::atan2(v.x, v.z) * Math::Rad2Deg;
}
float Wrap(float degrees) {
    return std::fmod(degrees + 540.0f, 360.0f) - 180.0f;
}
}  // namespace

void VehiclePilot::Open(World& world, int level) {
    root_ = "/Levels/Level" + std::to_string(level);
    course_ = {};
    if (Ref<Entity> e = world.Find(root_ + "/Course"); e && e->activeInHierarchy())
        course_ = e->GetComponent<Course>();
}

bool VehiclePilot::active() const {
    const Course* c = course_.Get();
    return c && c->entity().activeInHierarchy() && c->rider;
}

void VehiclePilot::Drive(World& world, BotHands& hands) {
    Course& course = *course_;
    Entity& vehicle = *course.rider;
    const Ref<Entity> stick = world.Find("/UI/Controls/Joystick");
    const Entity* gate = course.NextGate();
    const bool flying = static_cast<bool>(vehicle.GetComponent<AirCraft>());
    if (!gate) {
        hands.Steer(world, nullptr, Vec2(0, 0));
        hands.Hold(world, nullptr);
        return;
    }
    const Transform& t = vehicle.transform();
    const Vec3 to = gate->transform().position() - t.position();
    // Aim the way the vehicle goes as much as the way it points: it slides while it turns.
    float heading = Yaw(t.forward());
    if (const Rigidbody* body = vehicle.GetComponent<Rigidbody>().Get()) {
        const Vec3 v = body->velocity();
        if (std::hypot(v.x, v.z) > 2) heading += 0.5f * Wrap(Yaw(v) - heading);
    }
    const float turn = Math::Clamp(Wrap(Yaw(to) - heading) * kTurnPerDegree, -1, 1);
    float push = 1;  // the bike's throttle
    if (flying) {
        const float elevation = std::atan2(to.y, std::max(1.0f, std::hypot(to.x, to.z))) * Math::Rad2Deg;
        const float wanted = Math::Clamp(elevation * kClimbSteepness, -kMaxNose, kMaxNose);
        const float noseUp = -Wrap(t.eulerAngles().x);
        push = Math::Clamp((wanted - noseUp) * kClimbPerDegree, -1, 1);
        Ref<Entity> thrust = world.Find(root_ + "/VehicleUI/Thrust");
        hands.Hold(world, thrust.Get());
    }
    Vec2 deflection(turn, push);
    if (glm::length(deflection) > 1) deflection = glm::normalize(deflection);
    hands.Steer(world, stick.Get(), deflection);
}

}  // namespace ib
