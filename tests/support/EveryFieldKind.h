/*
 * Declares sample components and registers them by name with the reflection system, so that scene
 * data can set their fields and name their calls. Everything holds the fields, including nested
 * structs, lists and references, while Target offers methods for an event to call. Registration
 * happens during static initialisation, so including the header is enough and no set-up call is
 * needed.
 */
#pragma once
// Components with a field of every kind scene files know (every width of number too), for the scene
// reader's tests and fuzzers.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

namespace ib::test::fields {

enum class Mode { Idle, Chase, Attack };

// A plain struct, not a component, used both as a single field and as a list element. Its own list
// of references adds a further level of nesting inside a route.
struct Waypoint {
    Vec3 at{0, 0, 0};
    float wait = 0;
    std::vector<Ref<Entity>> seen;
};

// The three calls cover no argument, a number and a text. Each leaves a trace: Hit followed by
// HitBy(3) makes hits 4, and Say keeps its text.
struct Target : Behaviour {
    int hits = 0;
    std::string lastText;
    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    void Say(const std::string& t) { lastText = t; }
};

struct Everything : Behaviour {
    bool flag = false;
    int count = 0;
    unsigned char small = 0;
    int64_t wide = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Color tint = Color::White();
    Mode mode = Mode::Idle;
    Ref<Entity> other;
    Ref<Target> target;
    std::string sound;
    std::vector<int> levels;
    std::vector<Ref<Entity>> points;
    Waypoint waypoint;
    std::vector<Waypoint> route;
    Event onClick;
};

// The lambda runs once to initialise this variable. Being inline, the variable is shared by all
// source files that include the header, so the types are not registered once per file.
inline const bool kReflected = [] {
    ReflectEnum<Mode>({{"Idle", Mode::Idle}, {"Chase", Mode::Chase}, {"Attack", Mode::Attack}});
    Reflect<Waypoint>()
        .Field("at", &Waypoint::at)
        .Field("wait", &Waypoint::wait)
        .Field("seen", &Waypoint::seen);
    Reflect<Target>().Call("Hit", &Target::Hit).Call("HitBy", &Target::HitBy).Call("Say", &Target::Say);
    // A new member needs an entry here too, or it stays unknown to reflection. Both label and
    // sound are strings, but sound is registered as an asset of the "sounds" kind instead of as
    // plain text.
    Reflect<Everything>()
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("small", &Everything::small)
        .Field("wide", &Everything::wide)
        .Field("speed", &Everything::speed)
        .Field("precise", &Everything::precise)
        .Field("label", &Everything::label)
        .Field("size", &Everything::size)
        .Field("offset", &Everything::offset)
        .Field("tint", &Everything::tint)
        .Field("mode", &Everything::mode)
        .Field("other", &Everything::other)
        .Field("target", &Everything::target)
        .Asset("sound", &Everything::sound, "sounds")
        .Field("levels", &Everything::levels)
        .Field("points", &Everything::points)
        .Field("waypoint", &Everything::waypoint)
        .Field("route", &Everything::route)
        .Field("onClick", &Everything::onClick);
    return true;
}();

}  // namespace ib::test::fields
