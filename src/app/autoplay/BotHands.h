#pragma once
// The autoplayer's fingers on the screen: every action goes in as pointer events at the places a
// player would touch (the on-screen stick, a button's centre), through the world's InputSystem, so
// the game cannot tell them from a player's and a recording of the run holds them like any other.

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class World;

class BotHands {
public:
    /// Lets go of what a tap pressed in the last frame; call once before each frame's decisions.
    void BeginFrame(World& world);
    /// Presses the widget on `button` at its centre now and lets go in the next frame, as a finger
    /// would. False, doing nothing, when a finger there would not reach it (hidden, not interactable,
    /// covered by a panel) or a tap is still under way.
    bool Tap(World& world, Entity& button);
    /// Whether a tap's finger is still down.
    bool tapping() const { return tapDown_; }
    /// Keeps a finger on `button` (a held on-screen pad such as the gun), or lifts it with null.
    void Hold(World& world, Entity* button) { Keep(world, gun_, button); }
    /// Pushes the stick on `stick` by `deflection` (x right, y up, length <= 1); zero lifts the finger.
    void Steer(World& world, const Entity* stick, Vec2 deflection);
    /// Lifts every finger (a scene change, a panel over the controls).
    void LetGo(World& world);

private:
    struct HeldFinger {
        explicit HeldFinger(int id) : pointer(id) {}
        int pointer;
        bool down = false;
        Vec2 at{0, 0};
        Ref<Entity> on;
    };
    void Keep(World& world, HeldFinger& finger, Entity* button);
    static constexpr int kStickFinger = 1;
    static constexpr int kTapFinger = 2;
    bool tapDown_ = false;
    Vec2 tapAt_{0, 0};
    HeldFinger gun_{3};
    bool stickDown_ = false;
    Vec2 stickCentre_{0, 0};
    Vec2 stickAt_{0, 0};
};

}  // namespace ib
