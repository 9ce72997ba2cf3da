/*
 * Drives Patrol through its states (Idle, Run, Chase, Attack) and through its two ways of dying,
 * with soldiers and a hero placed by the fixture. Most tests tune the distances on a soldier,
 * place the hero, step the world by kDt, then read back the state, the agent, the animator and the
 * log. Where exact positions or a single blow matter, they call OnPhysicsStep or OnTriggerEnter
 * directly, so no other system runs in between. A soldier needs one step before such calls, as
 * that step sets it up and takes it out of Idle. Tests that loop over cases destroy their soldiers
 * and put the level's objective count back to 2, because the world and the level live on between
 * cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EnemyFixture.h"
#include "combat/ChaseTickets.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Gizmos.h"
#include "platform/render/ProceduralPose.h"

using namespace ib;

namespace {

using State = Patrol::State;
using Type = Patrol::EnemyType;

// Adds stepping helpers to the enemy fixture, which supplies the world, the hero, the level and
// the sounds shared by the cases of a test. Time here is game time: it passes only through the
// steps.
class PatrolTest : public test::EnemyFixture {
protected:
    /// Runs frames until `done` holds or `seconds` of game time pass; returns whether it held.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        // The condition is tested before each step, so one that already holds costs no frame.
        for (double time = 0; time < seconds; time += kDt) {
            if (done()) return true;
            t.Step(kDt);
        }
        // One more look after the last step, so a condition met by that very frame still counts.
        return done();
    }
    void Run(double seconds) {
        for (double time = 0; time < seconds; time += kDt) t.Step(kDt);
    }
    // Drops the height, so a body is compared with waypoints at y = 0 by ground distance alone.
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
    Animator& Anim(Patrol& p) { return p.entity().RequireComponent<Animator>(); }
};

// The hero stands about 25 m off and a chase starts below 5 m, so nothing interrupts the patrol.
TEST_F(PatrolTest, WalksItsWaypointsInOrderAndStartsAgainFromTheFirst) {
    PlaceHero({0, 0, -25});
    const Vec3 a(4, 0, 0), b(4, 0, 4), c(0, 0, 4);
    Patrol& loop = Soldier({0, 0, 0}, Type::Melee, {a, b, c});
    Patrol& single = Soldier({-6, 0, 0}, Type::Melee, {{-6, 0, 4}});
    loop.StartChaseDistance = single.StartChaseDistance = 5;
    t.Step(kDt);  // the first physics step heads for waypoint 0

    EXPECT_EQ(loop.AIState, State::Run);
    // destPoint is the waypoint to take next, not the current one: heading for 0 leaves 1 with
    // three waypoints, and wraps back to 0 with one.
    EXPECT_EQ(loop.destPoint, 1);
    EXPECT_EQ(single.destPoint, 0);
    EXPECT_EQ(loop.agent->destination(), a);
    EXPECT_FLOAT_EQ(loop.agent->speed, 2.5f);
    EXPECT_FALSE(loop.agent->autoBraking);
    EXPECT_TRUE(Anim(loop).GetBool("Walk"));

    std::vector<Vec3> visited{loop.agent->destination()};
    // Notes a destination only when it changes, so the list has one entry per leg however many
    // frames a leg takes. Five entries mean four legs walked, 4 + 4 + 4 + 5.7 m, about 7 s at 2.5
    // m/s, well inside the 40 s limit. The result can be ignored: a run that timed out leaves a
    // shorter list, and the comparison below fails.
    RunUntil(
        [&] {
            if (loop.agent->destination() != visited.back()) visited.push_back(loop.agent->destination());
            return visited.size() == 5;
        },
        40);
    EXPECT_EQ(visited, (std::vector<Vec3>{a, b, c, a, b}));
    EXPECT_EQ(loop.destPoint, 2);  // always the one after the current destination
    EXPECT_EQ(single.agent->destination(), Vec3(-6, 0, 4));
    EXPECT_EQ(t.Errors(), 0u);
}

// Follows one soldier round the whole cycle: Run, Chase, Attack, Chase, Run. The order of the
// steps matters, as each part starts from the state the one before left behind.
TEST_F(PatrolTest, ChasesTheHeroAttacksWithinRangeAndGivesUpWhenItGetsAway) {
    const Vec3 post(-8, 0, 0);
    Patrol& p = Soldier({0, 0, 0}, Type::Melee, {post});
    p.StartChaseDistance = 10;
    p.LoseDistance = 15;
    p.AttackRange = 3;
    p.graceDistance = 0.5f;
    PlaceHero({0, 0, 8});
    t.Step(kDt, 2);  // Idle → Run, then the hero is close enough

    ASSERT_EQ(p.AIState, State::Chase);
    EXPECT_FLOAT_EQ(p.agent->speed, 5);
    // The agent halts at the attack range while chasing; this must return to 0 for the patrol, or
    // the soldier would stop 3 m short of its waypoints.
    EXPECT_FLOAT_EQ(p.agent->stoppingDistance, 3);
    EXPECT_EQ(p.agent->destination(), Vec3(0, 0, 8));
    EXPECT_TRUE(Anim(p).GetBool("Run"));
    EXPECT_FALSE(Anim(p).GetBool("Walk"));

    // The hero moves on: the chase follows.
    PlaceHero({2, 0, 9});
    t.Step(kDt);
    EXPECT_EQ(p.agent->destination(), Vec3(2, 0, 9));

    ASSERT_TRUE(RunUntil([&] { return p.AIState == State::Attack; }, 10));
    // The attack begins below AttackRange + graceDistance, here 3 + 0.5.
    EXPECT_LT(glm::distance(p.transform().position(), Gorilla().transform().position()), 3.5f);
    EXPECT_TRUE(Anim(p).GetBool("Shoot"));
    EXPECT_FALSE(Anim(p).GetBool("Run"));
    // Attacking brakes the body with a high drag; leaving the attack has to bring back 0.05, as
    // checked further down.
    EXPECT_FLOAT_EQ(p.entity().RequireComponent<Rigidbody>().drag, 5);
    EXPECT_TRUE(t.log.Contains("Heyyyyyaaaahhhhhhh"));

    // 40 m is beyond LoseDistance too, yet the soldier leaves the attack for the chase first and
    // gives up one step later: an attack does not end straight in the patrol.
    PlaceHero({0, 0, 40});
    t.Step(kDt);  // out of range: back to the chase
    EXPECT_EQ(p.AIState, State::Chase);
    EXPECT_FALSE(Anim(p).GetBool("Shoot"));
    EXPECT_TRUE(Anim(p).GetBool("Run"));
    EXPECT_FLOAT_EQ(p.entity().RequireComponent<Rigidbody>().drag, 0.05f);
    t.Step(kDt);  // too far: back to the waypoints, still running
    EXPECT_EQ(p.AIState, State::Run);
    EXPECT_FLOAT_EQ(p.agent->stoppingDistance, 0);
    EXPECT_EQ(p.agent->destination(), post);
    // Giving up changes the destination but not the pace: the soldier runs back at 5 and drops to
    // 2.5 only on reaching the waypoint. That makes the speed the sign of arrival in the wait
    // below.
    EXPECT_FLOAT_EQ(p.agent->speed, 5);
    EXPECT_TRUE(Anim(p).GetBool("Run"));

    ASSERT_TRUE(RunUntil([&] { return p.agent->speed == 2.5f; }, 10));  // reached its waypoint
    EXPECT_LT(glm::distance(Flat(p.transform().position()), post), 0.6f);
    EXPECT_TRUE(Anim(p).GetBool("Walk"));
    EXPECT_FALSE(Anim(p).GetBool("Run"));
}

// The near soldier is 10 m from the hero and the far one 40 m. Moving the hero to the origin
// brings the far one to about 15 m, and its avoidance is raised in the next step.
TEST_F(PatrolTest, SteersAroundOthersOnlyNearTheHero) {
    PlaceHero({0, 0, -25});
    Patrol& near = Soldier({0, 0, -15}, Type::Melee, {{4, 0, -15}});
    Patrol& far = Soldier({0, 0, 15}, Type::Melee, {{4, 0, 15}});
    t.Step(kDt, 2);
    EXPECT_EQ(near.agent->avoidance, NavAgent::Avoidance::Medium);
    EXPECT_EQ(far.agent->avoidance, NavAgent::Avoidance::None);
    // The avoidance setting and avoiding() are checked apart: the first is what Patrol chose, the
    // second what the agent does with it.
    EXPECT_TRUE(near.agent->avoiding());
    EXPECT_FALSE(far.agent->avoiding()) << "walking, but only pushed apart from others";
    PlaceHero({0, 0, 0});
    t.Step(kDt);
    EXPECT_EQ(far.agent->avoidance, NavAgent::Avoidance::Medium);
}

// A soldier needs a ticket to chase or attack. Those who find none keep patrolling until a holder
// falls and its ticket is free again.
TEST_F(PatrolTest, NoMoreThanTheCapPressInOnTheHeroAtOnce) {
    constexpr int kCap = ChaseTickets::kCapacity;
    struct Case {
        const char* name;
        int soldiers;
        int chasing;
    };
    const Case cases[] = {
        {"more soldiers than any level has", 20, 20},
        {"more than the cap", kCap + 2, kCap},
    };
    PlaceHero({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Patrol*> ring;
        for (int i = 0; i < c.soldiers; ++i) {
            const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(c.soldiers);
            const Vec3 at(8 * std::cos(a), 0, 8 * std::sin(a));
            // The only waypoint is 1 m from the start, so a soldier left patrolling is at most 9 m
            // from the hero, still under the 10 m that start a chase. Only a missing ticket can
            // hold it back.
            Patrol& p = Soldier(at, Type::Melee, {at + Vec3(0, 0, 1)});
            p.StartChaseDistance = 10;
            p.LoseDistance = 20;
            p.AttackRange = 3;
            ring.push_back(&p);
        }
        t.Step(kDt, 3);
        // A fallen soldier's Patrol is disabled but may keep its last state, so the state alone
        // would count the dead as pressing.
        const auto pressing = [&] {
            return std::count_if(ring.begin(), ring.end(), [](Patrol* p) {
                return p->isActiveAndEnabled() && (p->AIState == State::Chase || p->AIState == State::Attack);
            });
        };
        EXPECT_EQ(pressing(), c.chasing);
        // The tickets held must agree with the states seen: one per pressing soldier, none left
        // with a soldier that patrols.
        EXPECT_EQ(ChaseTickets::Of(t.world).held(), c.chasing);
        // Whether there is room, asked before a soldier looks for the hero, is what taking a place gives.
        for (Patrol* p : ring)
            EXPECT_EQ(ChaseTickets::Of(t.world).HasRoomFor(*p), c.chasing < kCap || p->AIState != State::Run);
        // One of them falls: a soldier still patrolling takes its place.
        Patrol& first =
            **std::find_if(ring.begin(), ring.end(), [](Patrol* p) { return p->AIState == State::Chase; });
        first.entity().RequireComponent<Health>().TakeDamage(100);
        t.Step(kDt, 2);
        // With 20 soldiers all chasing nobody is left to step in, so min(20, 19) gives 19. With
        // the cap plus 2, a waiting soldier fills the gap and min(cap, cap + 1) stays at the cap.
        EXPECT_EQ(pressing(), std::min(c.chasing, c.soldiers - 1));
        for (Patrol* p : ring) t.world.Destroy(p->entity());
        t.Step(kDt);
        // Destroyed soldiers must give their tickets back, or the next case would start with fewer
        // places.
        EXPECT_EQ(ChaseTickets::Of(t.world).held(), 0);
    }
}

// Each row is one physics step from a given state at an exact distance, with a pair of rows on
// either side of each limit.
TEST_F(PatrolTest, DistanceThresholdsAreStrict) {
    struct Case {
        State from;
        float d;
        bool heroDead;
        State to;
    };
    // Start a chase below 6, give up above 12, attack below 3 + 0.5, leave an attack above 3 + 1.
    const Case cases[] = {
        {State::Run, 6.0f, false, State::Run},       {State::Run, 5.99f, false, State::Chase},
        {State::Chase, 12.0f, false, State::Chase},  {State::Chase, 12.01f, false, State::Run},
        {State::Chase, 3.5f, false, State::Chase},   {State::Chase, 3.49f, false, State::Attack},
        {State::Chase, 3.0f, true, State::Chase},    {State::Run, 3.0f, false, State::Attack},
        {State::Attack, 4.0f, false, State::Attack}, {State::Attack, 4.01f, false, State::Chase},
        {State::Attack, 2.0f, true, State::Attack},  {State::walk, 1.0f, false, State::walk},
    };
    Patrol& p = Soldier({0, 0, 0});
    p.StartChaseDistance = 6;
    p.LoseDistance = 12;
    p.AttackRange = 3;
    p.graceDistance = 0.5f;
    // Lets the soldier start up first; the loop then overwrites its state.
    t.Step(kDt);
    Health& heroHealth = hero.player.RequireComponent<Health>();
    // A chase can start and turn into an attack within one step: from Run at 3.0 the hero is below
    // 6 and also below 3.5, so the row ends in Attack. A dead hero keeps a chase from becoming an
    // attack, but does not end an attack under way. The walk state is left alone even at 1 m.
    for (const Case& c : cases) {
        // Between frames nothing moves the enemy: place both exactly.
        p.transform().SetPosition({0, 0, 0});
        PlaceHero({c.d, 0, 0});
        p.AIState = c.from;
        // Gives the agent the stopping distance that goes with the forced state, since the
        // transition that would have set it was skipped.
        p.agent->stoppingDistance = c.from == State::Run ? 0 : p.AttackRange;
        heroHealth.isDead = c.heroDead;
        p.OnPhysicsStep();
        EXPECT_EQ(p.AIState, c.to) << "from " << static_cast<int>(c.from) << " at " << c.d;
    }
    heroHealth.isDead = false;
}

// Cover hides the hero: behind a wall it is neither chased nor shot at; once in the open it is.
TEST_F(PatrolTest, AWallBetweenThemHidesTheHeroFromChaseAndFire) {
    // The wall spans x from -3 to 3 and z from 3.75 to 4.25, right across the line to a hero at z
    // = 8, who is otherwise within the chase distance of 10.
    Entity& wall = t.Create("Wall");
    wall.transform().SetPosition({0, 1, 4});
    wall.AddComponent<BoxCollider>().size = {6, 2, 0.5f};
    Patrol& p = Soldier({0, 0, 0}, Type::Range, {{0, 0, -1}});
    p.StartChaseDistance = 10;
    PlaceHero({0, 0, 8});
    t.Step(kDt, 5);
    EXPECT_EQ(p.AIState, State::Run) << "no chase of a hero it cannot see";

    // In its shoot state, it holds fire at a hidden hero and fires once the hero steps out.
    t.world.clock().time = 20;
    GunScript& gun = p.entity().RequireComponent<GunScript>();
    p.AIState = State::Attack;
    // Wide enough to keep the soldier attacking at both places of the hero, 8 m and then 7.8 m
    // away, so that only the wall decides about the shot.
    p.AttackRange = 10;
    Anim(p).Play("Shoot");
    p.OnPhysicsStep();
    // The gun's first allowed time is still 0.5, long past at time 20: a shot would have moved it
    // on.
    EXPECT_EQ(gun.NextTimeToFire, 0.5) << "no shot through the wall";
    // The line to this place passes z = 3.75 at x = 4.5, clear of the wall's end at x = 3.
    PlaceHero({6, 0, 5});
    p.OnPhysicsStep();
    EXPECT_EQ(gun.NextTimeToFire, 21);
}

// A shot needs both the Attack state and the animator in Shoot, so the gun does not go off before
// the pose is up.
TEST_F(PatrolTest, ARangedEnemyFiresOnlyInItsShootStateAndFacesTheHero) {
    Patrol& p = Soldier({0, 0, 0}, Type::Range);
    Patrol& melee = Soldier({0, 0, -3});
    p.AttackRange = melee.AttackRange = 3;
    t.Step(kDt);
    t.world.clock().time = 20;  // past the gun's first half second
    GunScript& gun = p.entity().RequireComponent<GunScript>();
    for (Patrol* e : {&p, &melee}) {
        e->transform().SetPosition({0, 0, 0});
        e->AIState = State::Attack;
    }
    PlaceHero({2, 0, 0});

    p.OnPhysicsStep();  // the animator is still standing
    // fwd is set by firing, so a zero vector and an unmoved NextTimeToFire together show that no
    // shot was made.
    EXPECT_EQ(gun.fwd, Vec3(0));
    EXPECT_EQ(gun.NextTimeToFire, 0.5);

    Anim(p).Play("Shoot");
    Anim(melee).Play("Shoot");
    p.OnPhysicsStep();
    melee.OnPhysicsStep();  // nothing to fire: no error
    EXPECT_GT(glm::dot(p.transform().forward(), Vec3(1, 0, 0)), 0.99f);
    EXPECT_GT(glm::length(gun.fwd), 0);
    // One shot at time 20 puts the next one a second later. A second step at the same time could
    // not fire again.
    EXPECT_EQ(gun.NextTimeToFire, 21);
    EXPECT_EQ(p.AIState, State::Attack);
    EXPECT_EQ(t.Errors(), 0u);
}

// A blow counts if the volume is tagged Weapon and its parent is not an enemy; a weapon without a
// parent counts as well. Death comes at 0 or below: 250 survives two hits with 50 and falls to the
// third at -50. Health already below 0 takes no more blows, so -1 stays -1 after three.
TEST_F(PatrolTest, WeaponTriggersCostAHundredAndOnlyTheHerosCount) {
    struct Case {
        const char* tag;
        const char* holderTag;  // null: a weapon with no parent
        int health;
        int hits;
        bool dies;
        int healthLeft;  // of a survivor
    };
    const Case cases[] = {
        {"Weapon", "Player", 100, 1, true, 0},      {"Weapon", "Enemy", 100, 3, false, 100},
        {"Untagged", "Player", 100, 3, false, 100}, {"Weapon", nullptr, 100, 1, true, 0},
        {"Weapon", "Player", 0, 1, true, 0},        {"Weapon", "Player", -1, 3, false, -1},
        {"Weapon", "Player", 250, 2, false, 50},    {"Weapon", "Player", 250, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " under " + (c.holderTag ? c.holderTag : "nothing") + ", health " +
                     std::to_string(c.health));
        Patrol& p = Soldier({0, 0, 0});
        // Becomes empty when the Patrol is destroyed, which is how the test sees the death.
        Ref<Patrol> alive(&p);
        p.health = c.health;
        Entity* holder = nullptr;
        if (c.holderTag) {
            holder = &t.Create("Holder");
            holder->SetTag(c.holderTag);
        }
        Entity& blade = t.Create("Blade", holder);
        blade.SetTag(c.tag);
        blade.transform().SetPosition({0, 1, 20});  // out of reach: only the calls below strike
        auto& volume = blade.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        t.Step(kDt);
        // In the rows that end in death the last hit is the fatal one.
        for (int i = 0; i < c.hits; ++i) p.OnTriggerEnter(volume);
        EXPECT_EQ(!alive, c.dies);
        EXPECT_EQ(level->Objectives, c.dies ? 1 : 2);
        if (!c.dies) {
            EXPECT_EQ(p.health, c.healthLeft);
        }
        t.world.Destroy(p.entity());
        t.world.Destroy(holder ? *holder : blade);
        level->Objectives = 2;
        t.Step(kDt);
    }
}

// This death removes Patrol and the gun at once but leaves the agent with its destination. A death
// through Health instead removes the agent and only disables the scripts.
TEST_F(PatrolTest, AWeaponHitDeathSoundsTheDeathAndDestroysTheEnemyFiveSecondsLater) {
    for (bool nonLevel : {false, true}) {
        SCOPED_TRACE(nonLevel ? "not for the level" : "for the level");
        Patrol& p = Soldier({0, 0, 0}, Type::Range, {{5, 0, 0}});
        p.nonLevel = nonLevel;
        Entity& enemy = p.entity();
        Ref<Entity> enemyRef(&enemy);
        Entity& fist = t.Create("Fist", &Gorilla());
        fist.SetTag("Weapon");
        fist.transform().SetPosition({0, 1, 20});
        auto& volume = fist.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        t.Step(kDt);
        // Read before the blow, because the way to the agent goes through the Patrol that the blow
        // removes.
        const Vec3 heading = p.agent->destination();
        NavAgent& agent = *p.agent;
        hero.hub.enemyHealthSlider->entity().SetActive(true);
        // Empties the log so that the count of one error below covers this death alone.
        t.log.Clear();

        p.OnTriggerEnter(volume);
        EXPECT_FALSE(enemy.GetComponent<Patrol>());
        EXPECT_FALSE(enemy.GetComponent<GunScript>());
        EXPECT_EQ(enemy.RequireComponent<Animator>().CurrentStateName(), "Death");
        EXPECT_TRUE(deathSound->isPlaying());
        EXPECT_EQ(level->Objectives, nonLevel ? 2 : 1);
        EXPECT_EQ(t.log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(t.log.Contains("hideeee"));
        // The health death's effects are not part of this one.
        EXPECT_TRUE(hero.hub.enemyHealthSlider->entity().activeSelf());
        EXPECT_FALSE(neutralised->isPlaying());
        EXPECT_FALSE(enemy.RequireComponent<MapIcon>().removing());
        EXPECT_EQ(enemy.GetComponent<NavAgent>().Get(), &agent);
        EXPECT_EQ(agent.destination(), heading);

        // 49 steps of 0.1 s end at 4.9 s, just before the removal; two more pass the 5 s mark.
        t.Step(0.1, 49);
        EXPECT_TRUE(enemyRef);
        t.Step(0.1, 2);
        EXPECT_FALSE(enemyRef);
        // The sound is shared by both passes: left playing, it would make the second pass succeed
        // without a new death sound.
        deathSound->Stop();
        level->Objectives = 2;
        t.world.Destroy(fist);
    }
}

// Shot dead, a soldier falls away from the hero: backwards when the hero is in front of it,
// forwards onto its face when the hero is behind.
TEST_F(PatrolTest, AShotSoldierFallsAwayFromTheHero) {
    const struct {
        const char* name;
        Vec3 hero;
        const char* state;
    } cases[] = {{"hero in front", {0, 0, 10}, "Death"}, {"hero behind", {0, 0, -10}, "DeathForward"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Patrol& p = Soldier({0, 0, 0}, Type::Range);
        Entity& enemy = p.entity();
        t.Step(kDt);
        // The step may have turned the soldier; which way it falls depends on its facing, so that
        // is fixed before the shot.
        enemy.transform().SetRotation(Quat(1, 0, 0, 0));  // facing +z
        PlaceHero(c.hero);
        enemy.RequireComponent<Health>().TakeDamage(1000);
        EXPECT_EQ(enemy.RequireComponent<Animator>().CurrentStateName(), c.state);
        EXPECT_EQ(enemy.RequireComponent<Animator>().Pose().clip,
                  std::string_view(c.state) == "Death" ? "death" : "death_forward");
        t.world.Destroy(enemy);
        level->Objectives = 2;
        t.Step(kDt);
    }
}

// A bullet or a punch that does not kill flinches the soldier over what it was doing; the flinch
// plays out and leaves the soldier in its motion.
TEST_F(PatrolTest, AHurtSoldierFlinchesOverItsMotionAndReturnsToIt) {
    const struct {
        const char* name;
        bool punch;  // a weapon trigger (else a bullet's damage)
    } cases[] = {{"a bullet", false}, {"a punch", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first waypoint is where the soldier stands, so it sets off for the second at once.
        // The whole case takes 1.4 s, about 3.5 m at 2.5 m/s, so it is still walking at the end.
        Patrol& p = Soldier({0, 0, 0}, Type::Range, {{0, 0, 0}, {0, 0, 20}});
        p.health = 300;  // as the levels' soldiers: the first punches do not kill
        Entity& enemy = p.entity();
        Entity& blade = t.Create("Fist");
        blade.SetTag("Weapon");
        blade.transform().SetPosition({0, 1, 20});  // out of reach: only the call below strikes
        auto& volume = blade.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        Run(0.5);
        Animator& anim = Anim(p);
        const auto& layers = anim.controllerAsset()->layers;
        // The layer is looked up by name, as its index is what the animator is asked with below.
        // Layer 0 is the body's motion.
        const auto flinch = std::find_if(layers.begin(), layers.end(),
                                         [](const AnimatorLayer& l) { return l.name == "Flinch"; });
        ASSERT_NE(flinch, layers.end());
        const int layer = static_cast<int>(flinch - layers.begin());
        EXPECT_EQ(anim.CurrentStateName(layer), "None");
        const std::string motion = anim.CurrentStateName(0);
        EXPECT_EQ(motion, "Walk");
        if (c.punch)
            p.OnTriggerEnter(volume);
        else
            enemy.RequireComponent<Health>().TakeDamage(1);
        Run(0.1);
        EXPECT_EQ(anim.CurrentStateName(layer), "Hit");
        EXPECT_EQ(anim.Pose(layer).clip, "hit");
        // Additive, so the flinch is laid on top of the walk instead of replacing it.
        EXPECT_TRUE(anim.Pose(layer).additive);
        EXPECT_EQ(anim.CurrentStateName(0), motion) << "the flinch plays over the walk";
        Run(0.8);
        EXPECT_EQ(anim.CurrentStateName(layer), "None");
        EXPECT_EQ(anim.CurrentStateName(0), motion);
        t.world.Destroy(enemy);
        t.world.Destroy(blade);
        t.Step(kDt);
    }
}

// nonLevel decides only whether the death lowers the level's objectives; everything else checked
// here is the same in both passes.
TEST_F(PatrolTest, AHealthDeathHidesTheEnemyAfterTwoSecondsAndCountsOnce) {
    for (bool nonLevel : {false, true}) {
        SCOPED_TRACE(nonLevel ? "not for the level" : "for the level");
        Patrol& p = Soldier({0, 0, 0}, Type::Range);
        p.nonLevel = nonLevel;
        Entity& enemy = p.entity();
        Entity& fist = t.Create("Fist", &Gorilla());
        fist.SetTag("Weapon");
        fist.transform().SetPosition({0, 1, 20});
        auto& volume = fist.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        t.Step(kDt);
        hero.hub.enemyHealthSlider->entity().SetActive(true);
        const int expected = nonLevel ? 2 : 1;

        enemy.RequireComponent<Health>().TakeDamage(100);
        EXPECT_TRUE(t.log.Contains("Died"));
        EXPECT_FALSE(hero.hub.enemyHealthSlider->entity().activeSelf());
        EXPECT_TRUE(neutralised->isPlaying());
        EXPECT_TRUE(enemy.RequireComponent<MapIcon>().removing());
        EXPECT_EQ(level->Objectives, expected);
        EXPECT_EQ(enemy.RequireComponent<Animator>().CurrentStateName(), "Death");
        EXPECT_FALSE(enemy.GetComponent<NavAgent>());
        EXPECT_FALSE(p.enabled());
        EXPECT_FALSE(enemy.RequireComponent<GunScript>().enabled());

        // The Patrol still exists, though disabled, so the blow reaches its handler. It must
        // neither lower the objectives again nor start the weapon death.
        p.OnTriggerEnter(volume);  // a late blow before the body is hidden
        EXPECT_EQ(level->Objectives, expected);
        EXPECT_FALSE(t.log.Contains("hideeee"));
        EXPECT_FALSE(deathSound->isPlaying());

        // 1.9 s, still shown; two more steps pass the 2 s mark.
        t.Step(0.1, 19);
        EXPECT_TRUE(enemy.activeSelf());
        t.Step(0.1, 2);
        EXPECT_FALSE(enemy.activeSelf());
        EXPECT_TRUE(enemy.alive());  // hidden, not destroyed
        neutralised->Stop();
        level->Objectives = 2;
        t.world.Destroy(enemy);
        t.world.Destroy(fist);
    }
}

// An overlap costs one blow however long it lasts: three steps inside the body take 250 to 150,
// while a blow per step would have killed.
TEST_F(PatrolTest, AFistSweepingThroughTheBodyCountsOnce) {
    // The solid hull sits on a child, so only the trigger volume on the enemy's own entity reports.
    Patrol& p = Soldier({0, 0, 0});
    p.health = 250;
    Entity& fist = t.Create("Fist", &Gorilla());
    fist.SetTag("Weapon");
    fist.transform().SetPosition({0, 1, 6});
    auto& volume = fist.AddComponent<SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 0.3f;
    // Steps with the fist 6 m away first, so the move into the body is a new contact.
    t.Step(kDt, 2);
    fist.transform().SetPosition({0, 1, 0});
    t.Step(kDt, 3);
    EXPECT_EQ(p.health, 150);
}

// Three waypoints give two pairs of a line and a sphere at the line's end, four calls. A closed
// loop would add a third pair, from c back to a.
TEST_F(PatrolTest, DrawsItsRouteWithoutClosingTheLoop) {
    const Vec3 a(0, 0, 0), b(4, 0, 0), c(4, 0, 4);
    Patrol& p = Soldier({0, 0, 0}, Type::Melee, {a, b, c});
    p.RayColor = Color::Red();
    // The switch is shared by the whole program, so it is turned off again before the first
    // assertion can leave the test.
    Gizmos::SetEnabled(true);
    Gizmos sink;
    p.OnDrawGizmos(sink);
    Gizmos::SetEnabled(false);
    const auto& calls = sink.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].shape, Gizmos::Shape::Line);
    EXPECT_EQ(calls[0].a, a);
    EXPECT_EQ(calls[0].b, b);
    EXPECT_EQ(calls[1].shape, Gizmos::Shape::WireSphere);
    EXPECT_EQ(calls[1].a, b);
    EXPECT_FLOAT_EQ(calls[1].radius, 0.5f);
    EXPECT_EQ(calls[2].b, c);
    EXPECT_EQ(calls[3].a, c);
    for (const auto& call : calls) EXPECT_EQ(call.color, Color::Red());
}

TEST_F(PatrolTest, TheEnemyAnimatorDrawsEachStateWithItsOwnPose) {
    Patrol& p = Soldier({0, 0, 0});
    const AnimatorController* asset = Anim(p).controllerAsset();
    ASSERT_NE(asset, nullptr);
    const AnimatorLayer& body = asset->layers.at(0);
    for (const std::string state : {"Idle", "Walk", "Run", "Shoot", "Death"}) {
        // FindState answers a missing name with a negative number, so this has to stop the test
        // before the index is used.
        const int index = body.FindState(state);
        ASSERT_GE(index, 0) << state;
        EXPECT_NE(ProceduralPose::Find(body.states[static_cast<size_t>(index)].pose), nullptr)
            << state << ": drawn posed";
        EXPECT_EQ(body.states[static_cast<size_t>(index)].travelSpeed, 0)
            << state << ": the agent moves the body";
    }
}

TEST_F(PatrolTest, WaitsWithoutAHeroAndStandsWithoutWaypoints) {
    Patrol& p = Soldier({0, 0, 0});
    // Both references have to go: with only the level's cleared, the next frame would copy the
    // controller back.
    level->PlayerMain = nullptr;
    hero.hub.currentController = nullptr;  // the level copies it every frame
    t.Step(kDt, 5);
    EXPECT_EQ(p.AIState, State::Idle);
    hero.hub.currentController = &Gorilla();
    PlaceHero({0, 0, -25});
    // Finding a hero takes the soldier out of Idle even without waypoints. It then counts as
    // patrolling but has nowhere to go, so it stays within 5 cm of its place and logs no error.
    t.Step(kDt, 50);
    EXPECT_EQ(p.AIState, State::Run);
    EXPECT_LT(glm::length(Flat(p.transform().position())), 0.05f);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
