#include "vehicles/MyBike.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace ib {

namespace {
constexpr float kMaxLean = 10;  // [degrees]

void PlaceModel(const WheelCollider& wheel, Entity& model) {
    Vec3 position;
    Quat rotation;
    wheel.GetWorldPose(position, rotation);
    model.transform().SetPosition(position);
    model.transform().SetRotation(rotation);
}
}  // namespace

void MyBike::OnStart() {
    bikeRigibody = GetComponent<Rigidbody>();
    if (speed <= 0)
        Log::Error("MyBike on " + entity().Path() + ": speed must be positive; the bike will not turn");
}

void MyBike::OnFrame() {
    forward = Input::GetAxis("Vertical");
    turn = Input::GetAxis("Horizontal");
    Rigidbody& body = *bikeRigibody;
    Transform& t = transform();
    body.AddForce(t.forward() * (forward * speed), ForceMode::Acceleration);

    const float a = turn * steerAmount * Time::Delta();  // [degrees]
    // The squared speed on purpose: the turn grows fast with speed. A zero speed would make it NaN.
    const Vec3 v = body.velocity();
    const float k = speed > 0 ? glm::dot(v, v) / speed : 0.f;
    t.SetRotation(t.rotation() * Math::Euler(0, a * k, -a * k));

    const Vec3 euler = t.eulerAngles();
    t.SetEulerAngles({euler.x, euler.y, -Math::Clamp(a, -kMaxLean, kMaxLean)});
}

void MyBike::OnPhysicsStep() {
    PlaceWheelModels();
}

// A physics step copies the poses before it simulates, which leaves the models one step behind the
// moving bike; copying again after the frame's steps puts them on the wheels where they are drawn.
void MyBike::OnLateFrame() {
    PlaceWheelModels();
}

void MyBike::PlaceWheelModels() {
    PlaceModel(*frontWheel, *frontWheelTrans);
    PlaceModel(*rearWHeel, *rearWHeelTrans);
}

namespace {
const bool reflected = [] {
    Reflect<MyBike>()
        .Field("speed", &MyBike::speed)
        .Field("steerAmount", &MyBike::steerAmount)
        .Field("frontWheelTrans", &MyBike::frontWheelTrans)
        .Field("rearWHeelTrans", &MyBike::rearWHeelTrans)
        .Field("frontWheel", &MyBike::frontWheel)
        .Field("rearWHeel", &MyBike::rearWHeel);
    return true;
}();
}  // namespace

}  // namespace ib
