/*
 * Collects the state at the end of a run from the world, its services, the analytics and device
 * records and the captured log, and returns it as indented JSON text. It reads and changes no game
 * state itself, and what could differ between equal runs has to stay out of it. Entities are keyed
 * by their path, so two with the same path share one entry and the later one visited wins.
 */
#include "app/Dump.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace ib {

std::string DumpState(const World& world, int64_t frames, const LogCapture& log) {
    using json = nlohmann::json;
    json out;
    const SceneManager* scenes = world.GetService<SceneManager>();
    out["scene"] = scenes ? scenes->activeScene() : "";
    out["frames"] = frames;
    out["gameTime"] = world.clock().time;
    out["timeScale"] = world.clock().timeScale;

    json settings = json::object();
    for (const auto& [key, value] : world.store().values()) {
        // Whatever is not an int64_t is taken to be a string; std::get throws for another type, so
        // a new kind of setting needs its own branch here.
        if (const auto* i = std::get_if<int64_t>(&value))
            settings[key] = *i;
        else
            settings[key] = std::get<std::string>(value);
    }
    out["settings"] = settings;

    // Names and values only: the wall-clock time of an event would differ between equal runs.
    json events = json::array();
    for (const auto& e : Analytics::Instance().events()) {
        json j{{"event", e.name}};
        if (e.value) j["value"] = *e.value;
        events.push_back(j);
    }
    out["analytics"] = events;
    out["openedLinks"] = Device::openedLinks();

    json lines = json::array();
    for (const auto& l : log.Lines())
        if (l.level >= LogLevel::Warn) lines.push_back({{"level", LogLevelName(l.level)}, {"text", l.text}});
    out["log"] = lines;

    json ui = json::object(), sliders = json::object(), players = json::object();
    world.VisitAll([&](Entity& e) {
        if (e.CompareTag("Player")) {
            Vec3 p = e.transform().position();
            players[e.Path()] = {p.x, p.y, p.z};
        }
        // The search starts at the parent, so a canvas is not listed itself unless it lies under
        // another canvas. It stops at the nearest one, which is enough to know that the entity
        // belongs to the UI.
        for (const Entity* a = e.parent(); a; a = a->parent())
            if (a->GetComponent<Canvas>()) {
                ui[e.Path()] = e.activeInHierarchy();
                if (Ref<Slider> s = e.GetComponent<Slider>()) sliders[e.Path()] = s->value;
                break;
            }
        return false;
    });
    out["ui"] = ui;
    out["sliders"] = sliders;
    out["players"] = players;

    char hash[32];
    // Sixteen hex digits, padded with zeros, kept as text: many JSON readers hold numbers as
    // doubles, which are exact only up to 2^53.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(world.StateHash()));
    out["hash"] = hash;
    return out.dump(2) + "\n";
}

}  // namespace ib
