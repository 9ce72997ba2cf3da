// The levels flown and ridden, in the real level scene: the course counted gate by gate, a crash that
// loses, the vehicle's controls and camera in place of the hero's (and the hero back in the next
// level), the first-run hint.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/AirCraft.h"
#include "level/LevelManager.h"
#include "level/SceneFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "player/Health.h"
#include "vehicles/Course.h"
#include "vehicles/FirstRideHint.h"
#include "vehicles/MyBikeCam.h"

using namespace ib;

namespace {

struct VehicleCase {
    int level;
    const char* vehicle;  // under /Levels/Level<n>
    const char* camera;   // the follow camera's path
    const char* label;    // the counter's word
    int gates;
};

// GoogleTest finds this by argument-dependent lookup and uses it in messages about a parameter,
// where it would otherwise print raw bytes.
void PrintTo(const VehicleCase& c, std::ostream* os) {
    *os << c.vehicle << " in level " << c.level;
}

// Gives AircraftLevel6 and BikeLevel9; GoogleTest needs these suffixes to be unique and free of
// spaces and punctuation.
std::string Name(const ::testing::TestParamInfo<VehicleCase>& info) {
    return std::string(info.param.vehicle) + "Level" + std::to_string(info.param.level);
}

const VehicleCase kVehicleLevels[] = {
    {6, "Aircraft", "/Levels/Level6/Aircraft/Camera", "Rings", 8},
    {9, "Bike", "/Levels/Level9/BikeCamera", "Checkpoints", 6},
};

class VehicleLevel : public test::SceneFixture, public ::testing::WithParamInterface<VehicleCase> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The record of shown hints and the analytics events outlive a single test, so both are
        // cleared here; left over, they would make results depend on the order of the tests.
        FirstRideHint::ForgetShown();
        Analytics::Instance().SetFile({});
        Analytics::Instance().ClearEvents();
    }
    // The level as the level selection starts it, its briefing closed (a vehicle level asks for no
    // looks).
    void Play() {
        EnterLevel(GetParam().level, 1.0 / 60);
        Tap("/UI/InstructionPanel/Close");
    }
    // The helpers below look things up by path at each call and keep nothing, so after NextLevel
    // or RetryLevel they work on whatever the scene then holds.
    std::string Root() const { return "/Levels/Level" + std::to_string(GetParam().level); }
    Entity& Vehicle() { return E(Root() + "/" + GetParam().vehicle); }
    Course& TheCourse() { return *E(Root() + "/Course").GetComponent<Course>(); }
    // at() throws on an index outside the list, a negative one included, since the cast turns it
    // into a huge number.
    Entity& Gate(int i) { return *TheCourse().gates.at(static_cast<size_t>(i)); }
    bool Shown(int gate, const char* child) { return Gate(gate).FindChild(child)->activeSelf(); }
    // Puts the vehicle in the middle of `gate`, at rest, for a few physics steps.
    void Through(int gate) {
        Entity& v = Vehicle();
        Vec3 at = Gate(gate).transform().position();
        if (GetParam().level == 9) at.y += 0.72f;  // the bike stands on its wheels
        v.transform().SetPosition(at);
        // Speed left from the last placement would carry the vehicle on out of the gate; the 0.1 s
        // that follow are about six frames of 1/60 s, in which physics can report the contact.
        v.GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
        Run(0.1);
    }
    // Names in the order they were recorded, so back() is the latest; SetUp has cleared the list,
    // which leaves only this test's events.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Instance().events()) names.push_back(e.name);
        return names;
    }
    LevelManager& Levels() { return *E("/GameController").GetComponent<LevelManager>(); }
};

TEST_P(VehicleLevel, GatesCountInOrderOnlyForTheVehicleAndTheLastWinsTheLevel) {
    const VehicleCase& c = GetParam();
    Play();
    Text& counter = *E(Root() + "/VehicleUI/Counter/Text").GetComponent<Text>();
    // Objectives counts down while the course's next counts up, and the two add up to the number
    // of gates: after the first of 8 rings they are 7 and 1.
    ASSERT_EQ(Levels().Objectives, c.gates);
    EXPECT_EQ(counter.text, std::string(c.label) + " 0/" + std::to_string(c.gates));
    EXPECT_TRUE(Shown(0, "Beacon"));
    EXPECT_FALSE(Shown(1, "Beacon"));

    Through(1);  // out of turn
    // Touching gate 1 while gate 0 is due changes neither number, so skipping ahead gains nothing.
    EXPECT_EQ(TheCourse().next, 0);
    EXPECT_EQ(Levels().Objectives, c.gates);
    // The hero's body is no vehicle.
    EXPECT_FALSE(TheCourse().Pass(Gate(0), *E("/Player/Gorilla").GetComponent<Collider>()));

    for (int i = 0; i < c.gates; ++i) {
        SCOPED_TRACE(i);
        Through(i);
        EXPECT_EQ(TheCourse().next, i + 1);
        EXPECT_EQ(Levels().Objectives, c.gates - i - 1);
        EXPECT_FALSE(Shown(i, "Beacon"));
        if (i + 1 < c.gates) {
            EXPECT_TRUE(Shown(i + 1, "Beacon"));
        }
    }
    EXPECT_EQ(counter.text,
              std::string(c.label) + " " + std::to_string(c.gates) + "/" + std::to_string(c.gates));
    EXPECT_EQ(TheCourse().NextGate(), nullptr);
    // The ride is over: no more drive.
    if (Ref<AirCraft> plane = Vehicle().GetComponent<AirCraft>()) {
        EXPECT_FALSE(plane->enabled());
    }
    if (Ref<MotorbikeController> bike = Vehicle().GetComponent<MotorbikeController>()) {
        EXPECT_FALSE(bike->engineRunning);
        EXPECT_TRUE(bike->handBrake());
    }
    // The panel is looked for only after 2.5 s, as it need not be up at the moment of the win.
    Run(2.5);
    EXPECT_TRUE(Active("/UI/LevelComplete"));
    EXPECT_EQ(Events().back(), "Level_Complete_" + std::to_string(c.level));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_P(VehicleLevel, ACrashLosesTheLevel) {
    const VehicleCase& c = GetParam();
    Play();
    Run(0.5);
    Entity& v = Vehicle();
    if (c.level == 6) {
        // Nose-down into the sand at speed.
        v.transform().SetPosition({0, 3, -85});
        // At 18 units a second the 3 units of height are used up in about 0.17 s, well within the
        // 0.5 s run below.
        v.GetComponent<Rigidbody>()->SetVelocity({0, -18, 0});
    } else {
        // Tipped on its side: the bike's own crash.
        v.transform().SetRotation(Math::Euler(0, 0, 80));
    }
    Run(0.5);
    // The loss itself must be registered within half a second; the panel gets 2 s more.
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(v.GetComponent<Health>()->isDead);
    Run(2.0);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_EQ(Events().back(), "Level_Fail_" + std::to_string(c.level));
}

TEST_P(VehicleLevel, TheVehicleTakesTheHerosPlaceAndTheNextLevelHasTheHeroBack) {
    const VehicleCase& c = GetParam();
    Play();
    Run(1.0);  // past the time the looks would be offered
    for (const char* hidden : {"/Player/Gorilla", "/GorillaCamera", "/UI/Controls/GorillaControls",
                               "/UI/Controls/Run", "/UI/Hud/HealthBar", "/SkinSelection/Gorilla"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(Active(hidden));
    }
    EXPECT_TRUE(Active("/UI/Controls/Joystick"));
    EXPECT_TRUE(Active(Root() + "/VehicleUI"));
    EXPECT_EQ(&Camera::main()->entity(), &E(c.camera));

    Levels().NextLevel();
    Run(0.1);
    ASSERT_EQ(Levels().Current, c.level + 1);
    Tap("/UI/InstructionPanel/Close");
    // Unlike a vehicle level, this one asks for looks, and they have to be picked before the
    // hero's controls are expected.
    PickSkins();
    for (const char* shown : {"/Player/Gorilla", "/GorillaCamera", "/UI/Controls/GorillaControls",
                              "/UI/Controls/Run", "/UI/Hud/HealthBar"}) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(Active(shown));
    }
    // Root() still names the vehicle level, as the parameter hasn't changed, so this checks that
    // the level left behind has taken its interface away.
    EXPECT_FALSE(Active(Root() + "/VehicleUI"));
    EXPECT_EQ(&Camera::main()->entity(), &E("/GorillaCamera"));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_P(VehicleLevel, TheHintShowsTheFirstTimeInARunOnlyAndGoesAfterAWhile) {
    Play();
    const std::string hint = Root() + "/VehicleUI/Hint";
    EXPECT_TRUE(Active(hint));
    Run(10);
    EXPECT_FALSE(Active(hint));
    Levels().RetryLevel();
    Run(0.1);
    Tap("/UI/InstructionPanel/Close");
    // With its parent shown, the hint can only be missing because it is itself switched off;
    // ForgetShown isn't called between the two tries, so the first showing still counts.
    EXPECT_TRUE(Active(Root() + "/VehicleUI"));
    EXPECT_FALSE(Active(hint));
}

INSTANTIATE_TEST_SUITE_P(Levels, VehicleLevel, ::testing::ValuesIn(kVehicleLevels), Name);

// The on-screen controls drive the vehicles: a finger held on the thrust button flies the aircraft
// forward, the stick rides the bike, and the bike's buttons right it and start over.
class VehicleControls : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        FirstRideHint::ForgetShown();
    }
    // Can be called twice in one test; entities have to be looked up again afterwards, as earlier
    // references belong to the level before.
    void Play(int level) {
        EnterLevel(level, 1.0 / 60);
        Tap("/UI/InstructionPanel/Close");
        Run(0.2);
    }
    Vec2 Centre(const std::string& path) { return UiRect::ScreenRectOf(E(path)).center(); }
    InputSystem& input() { return InputSystem::Of(t.world); }
};

TEST_F(VehicleControls, HoldingTheThrustButtonFliesTheAircraftAlongItsNose) {
    Play(6);
    const Vec3 from = E("/Levels/Level6/Aircraft").transform().position();
    input().PointerDown(1, Centre("/Levels/Level6/VehicleUI/Thrust"));
    Run(1.0);
    input().PointerUp(1, Centre("/Levels/Level6/VehicleUI/Thrust"));
    const Vec3 to = E("/Levels/Level6/Aircraft").transform().position();
    // The nose points along +z at the start, so the flight shows in z while x stays put.
    EXPECT_GT(to.z - from.z, 5.0f);
    EXPECT_NEAR(to.x, from.x, 0.01f);
}

TEST_F(VehicleControls, TheStickRidesTheBikeAndItsButtonsRightItAndStartOver) {
    Play(9);
    Entity& bike = E("/Levels/Level9/Bike");
    const Vec3 from = bike.transform().position();
    // A finger on the stick's half of the screen, pushed up.
    input().PointerDown(2, {200, 150});
    // Three frames pass before the finger moves 90 up, so press and drag arrive as separate
    // events.
    Run(0.05);
    input().PointerMove(2, {200, 240});
    Run(1.5);
    input().PointerUp(2, {200, 240});
    EXPECT_GT(bike.transform().position().z - from.z, 4.0f);

    Tap("/Levels/Level9/VehicleUI/RightBike");
    // Exactly one frame has been taken off the 2 s when this is read, 2 - 1/60 or about 1.983, so
    // another step between the tap and the check would break it.
    EXPECT_FLOAT_EQ(E("/Levels/Level9/BikeCamera").GetComponent<MyBikeCam>()->restTime, 2 - 1.0f / 60);
    // Read just before the tap, so the difference of one belongs to the restart alone.
    const int loads = scenes().loadCount();
    Tap("/Levels/Level9/VehicleUI/Restart");
    Run(0.1);
    EXPECT_EQ(scenes().loadCount(), loads + 1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 9);
    EXPECT_EQ(t.Errors(), 0u);
}

// The models' moving parts move in the level: the propeller spins, three times as fast under thrust;
// the bike's wheels roll by the distance ridden and its handlebar (the front wheel with it) turns with
// the steer. Without this they stood still in the rest pose the model was built with.
TEST_F(VehicleControls, ThePropellerSpinsAndTheBikesWheelsRollAndItsHandlebarSteers) {
    Play(6);
    Entity& plane = E("/Levels/Level6/Aircraft");
    const AirCraft& craft = *plane.GetComponent<AirCraft>();
    Entity* propeller = plane.FindDescendant("propeller").Get();
    ASSERT_NE(propeller, nullptr);
    auto spinPerFrame = [&] {
        const float before = craft.propellerTurn();
        Run(1.0 / 60);
        return Math::DeltaAngle(before, craft.propellerTurn());
    };
    EXPECT_NEAR(spinPerFrame(), 360.f * craft.idleSpin / 60, 0.5f);
    input().PressKey(Key::LeftShift);
    Run(0.1);
    EXPECT_NEAR(spinPerFrame(), 360.f * craft.thrustSpin / 60, 0.5f);
    input().ReleaseKey(Key::LeftShift);
    const Quat spun = Math::AngleAxis(-craft.propellerTurn(), Axis::Forward);
    EXPECT_NEAR(std::abs(glm::dot(propeller->transform().localRotation(), spun)), 1.f, 1e-4f);

    Play(9);
    Entity& bike = E("/Levels/Level9/Bike");
    const MotorbikeController& rider = *bike.GetComponent<MotorbikeController>();
    Entity* bars = bike.FindDescendant("handlebar").Get();
    Entity* front = bike.FindDescendant("wheel_front").Get();
    Entity* back = bike.FindDescendant("wheel_back").Get();
    ASSERT_TRUE(bars && front && back);
    input().SetGamepadAxis(GamepadAxis::LeftY, 1);
    Run(1.0);
    input().SetGamepadAxis(GamepadAxis::LeftX, 1);  // and steered right
    Run(0.1);
    const float before = rider.wheelTurn();
    Run(1.0 / 60);
    const float rolled = Math::DeltaAngle(before, rider.wheelTurn());
    const float radius = E("/Levels/Level9/Bike/Rear").GetComponent<WheelCollider>()->radius;
    EXPECT_GT(rider.forwardSpeed(), 2.f);
    EXPECT_NEAR(rolled, Math::Rad2Deg * rider.forwardSpeed() / 60 / radius, 1.f);
    const Quat roll = Math::AngleAxis(rider.wheelTurn(), Axis::Right);
    EXPECT_NEAR(std::abs(glm::dot(front->transform().localRotation(), roll)), 1.f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(back->transform().localRotation(), roll)), 1.f, 1e-4f);
    const Quat steered = Math::AngleAxis(rider.steer() * rider.maxSteerAngle, Axis::Up);
    EXPECT_GT(rider.steer(), 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(bars->transform().localRotation(), steered)), 1.f, 1e-4f);
    input().SetGamepadAxis(GamepadAxis::LeftX, 0);
    input().SetGamepadAxis(GamepadAxis::LeftY, 0);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(VehicleControls, OnADesktopLeftShiftThrustsAndAPadsStickRides) {
    Play(6);
    Entity& plane = E("/Levels/Level6/Aircraft");
    const float from = plane.transform().position().z;
    input().PressKey(Key::LeftShift);
    Run(1.0);
    input().ReleaseKey(Key::LeftShift);
    EXPECT_GT(plane.transform().position().z - from, 5.0f);

    Play(9);
    Entity& bike = E("/Levels/Level9/Bike");
    const float start = bike.transform().position().z;
    input().SetGamepadAxis(GamepadAxis::LeftY, 1);  // pushed up
    Run(1.5);
    input().SetGamepadAxis(GamepadAxis::LeftY, 0);
    EXPECT_GT(bike.transform().position().z - start, 4.0f);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
