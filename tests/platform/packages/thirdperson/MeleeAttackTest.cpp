/*
 * Lets a gorilla punch an enemy and checks that the hit box is open only during its timed window
 * and strikes once per attack. The fist overlaps the enemy from the start and neither moves, so a
 * trigger entry can come only from the fist's collider being switched on. MeleeAttack times the
 * window, MeleeHitBox opens and closes the fist, and StrikeCounter on the enemy records what
 * arrives. Attacks start from a virtual button or from ForceAttack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/thirdperson/MeleeAttack.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// At this step a delay of 0.1 s takes 5 steps and a window of 0.2 s takes 10.
constexpr double kStep = 0.02;

// An enemy's body volume: counts entries of open hit boxes, as a damage receiver would.
class StrikeCounter : public Behaviour {
public:
    int strikes = 0, otherEntries = 0;
    void OnTriggerEnter(Collider& other) override {
        // An entry is a strike only if the other entity has a hit box that is open at that moment.
        // Anything else goes to otherEntries, which should stay at 0.
        MeleeHitBox* box = other.entity().GetComponent<MeleeHitBox>().Get();
        (box && box->isActive() ? strikes : otherEntries)++;
    }
};

// A gorilla (kinematic body) whose fist already overlaps an enemy's trigger volume.
struct Fight {
    test::TestWorld t;
    Entity& gorilla = t.Create("Gorilla");
    Entity& fist = t.Create("Fist", &gorilla);
    Entity& enemy = t.Create("Enemy");
    MeleeAttack* attack = nullptr;
    MeleeHitBox* box = nullptr;
    StrikeCounter* counter = nullptr;

    Fight() {
        // Kinematic, so gravity does not carry the fist away from the enemy.
        gorilla.AddComponent<Rigidbody>().isKinematic = true;
        fist.transform().SetLocalPosition(Vec3(0, 1, 0.8f));
        auto& fistVolume = fist.AddComponent<SphereCollider>();
        fistVolume.isTrigger = true;
        fistVolume.radius = 0.3f;
        box = &fist.AddComponent<MeleeHitBox>();
        attack = &gorilla.AddComponent<MeleeAttack>();
        attack->hitDelay = 0.1f;
        attack->hitWindow = 0.2f;
        // The centre is 0.4 from that of the fist, so the two volumes meet without any movement.
        enemy.transform().SetPosition(Vec3(0, 1, 1.2f));
        auto& body = enemy.AddComponent<BoxCollider>();
        body.isTrigger = true;
        counter = &enemy.AddComponent<StrikeCounter>();
    }
};

TEST(MeleeAttack, APunchStrikesTheTargetOnceAndOnlyInsideTheWindow) {
    Fight f;
    // Steps with the fist closed first, to show that the overlap alone opens nothing.
    f.t.Step(kStep, 5);
    EXPECT_FALSE(f.box->isActive());
    EXPECT_FALSE(f.fist.GetComponent<Collider>()->enabled()) << "closed outside the window";

    // Stays pressed for the rest of the test, which the check on holding at the end depends on.
    VirtualInput::SetButton("Punch", true);
    f.t.Step(kStep);  // the press is read in this frame; the attack starts
    EXPECT_TRUE(f.attack->isAttacking());
    // Record the window step by step: it opens 0.1 s in and stays open 0.2 s.
    std::vector<bool> open;
    // Half a second, longer than the 0.3 s that delay and window take together, so the closing is
    // recorded as well.
    for (int i = 0; i < 25; ++i) {
        f.t.Step(kStep);
        open.push_back(f.box->isActive());
    }
    // -1 stands for a window that never opened.
    int firstOpen = -1, openSteps = 0;
    for (int i = 0; i < static_cast<int>(open.size()); ++i)
        if (open[static_cast<size_t>(i)]) {
            if (firstOpen < 0) firstOpen = i;
            ++openSteps;
        }
    // Counting from 0, index 4 is the fifth step: 5 × 0.02 = 0.1 s.
    EXPECT_EQ(firstOpen, 4) << "the fifth step after the press reaches 0.1 s";
    EXPECT_EQ(openSteps, 10);
    EXPECT_EQ(f.counter->strikes, 1);
    EXPECT_EQ(f.counter->otherEntries, 0);
    EXPECT_EQ(f.box->hitCount(), 1);
    EXPECT_FALSE(f.attack->isAttacking());
    EXPECT_FALSE(f.fist.GetComponent<Collider>()->enabled());

    // Held, not pressed again: no new attack.
    f.t.Step(kStep, 20);
    EXPECT_EQ(f.counter->strikes, 1);
    EXPECT_EQ(f.attack->attackCount(), 1);
    EXPECT_EQ(f.t.Errors(), 0u);
}

TEST(MeleeAttack, WithoutAPressNothingIsStruck) {
    Fight f;
    f.t.Step(kStep, 60);
    EXPECT_EQ(f.counter->strikes + f.counter->otherEntries, 0);
    EXPECT_EQ(f.attack->attackCount(), 0);
}

TEST(MeleeAttack, ForcedAttacksStrikeAgainAndPlayThePunchTrigger) {
    Fight f;
    auto& anim = f.gorilla.AddComponent<Animator>();
    // The trigger leads from any state to Punch, and exit time 1 leads back to Idle once the 0.5 s
    // clip has played through.
    anim.SetController(AnimatorController::Parse("gorilla.json", R"({
        "parameters": [ { "name": "Punch", "type": "trigger" } ],
        "layers": [ { "name": "Base", "default": "Idle",
          "states": [ { "name": "Idle", "length": 1, "loop": true },
                      { "name": "Punch", "length": 0.5 } ],
          "transitions": [ { "from": "any", "to": "Punch", "conditions": [ { "parameter": "Punch" } ] },
                           { "from": "Punch", "to": "Idle", "exitTime": 1 } ] } ] })"));
    f.t.Step(kStep, 2);
    f.attack->ForceAttack();
    f.attack->ForceAttack();  // ignored while the first runs
    f.t.Step(kStep);
    EXPECT_EQ(anim.CurrentStateName(), "Punch");
    // With the step before, 0.62 s: enough for both the attack and the clip to finish, so the next
    // ForceAttack is accepted.
    f.t.Step(kStep, 30);
    f.attack->ForceAttack();
    f.t.Step(kStep, 30);
    // Three calls but two attacks, since the second call came while the first attack was running.
    EXPECT_EQ(f.attack->attackCount(), 2);
    // Each window switches the collider on afresh, which makes a new entry although nothing has
    // moved.
    EXPECT_EQ(f.counter->strikes, 2);
    EXPECT_EQ(f.t.Errors(), 0u);
}

TEST(MeleeAttack, DisablingClosesAnOpenWindow) {
    Fight f;
    f.t.Step(kStep, 2);
    f.attack->ForceAttack();
    // 0.16 s in, between the opening at 0.1 s and the closing at 0.3 s.
    f.t.Step(kStep, 8);
    ASSERT_TRUE(f.box->isActive());
    // Checked without another step: the window must close within this call, as a disabled
    // component gets no further frames to do it.
    f.attack->SetEnabled(false);
    EXPECT_FALSE(f.box->isActive());
    EXPECT_FALSE(f.fist.GetComponent<Collider>()->enabled());
    EXPECT_FALSE(f.attack->isAttacking());
}

}  // namespace
}  // namespace ib
