/*
 * Holds the player's options and control bindings, and carries them between the settings store and
 * the engine. One table describes each numeric option and points at its member, so loading,
 * saving, stepping and resetting are loops or lookups over it. Instance loads the stored values on
 * first use but does not apply them; Apply is a separate call. A successful change raises the
 * revision, saves and then applies, in that order.
 */
#include "state/GameOptions.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiPainter.h"

namespace ib {

const std::array<GameOptions::Option, GameOptions::kOptionCount>& GameOptions::Options() {
    using G = GameOptions;
    // Each row gives the stored name, label, allowed values, their count, the default and the
    // member that holds the value. The count has to match the values listed, and the default
    // should be one of them, since Load takes it unchecked.
    static const std::array<Option, kOptionCount> options{{
        {"musicVolume",
         "Music volume",
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
         11,
         80,
         &G::musicVolume},
        {"soundVolume",
         "Sound volume",
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
         11,
         100,
         &G::soundVolume},
        {"cameraSpeed",
         "Camera turn speed",
         {25, 50, 75, 100, 125, 150, 200, 250, 300},
         9,
         100,
         &G::cameraSpeed},
        {"invertCamera", "Invert camera", {0, 1}, 2, 0, &G::invertCamera},
        {"controlsSize", "Controls size", {50, 75, 100, 125, 150}, 5, 100, &G::controlsSize},
        {"controlsOpacity", "Controls opacity", {25, 50, 75, 100}, 4, 75, &G::controlsOpacity},
        {"graphics", "Graphics", {Low, Medium, High}, 3, High, &G::graphics},
        {"frameCap", "Frame cap", {30, 60}, 2, 60, &G::frameCap},
        {"textSize", "Text size", {100, 125, 150}, 3, 100, &G::textSize},
        {"showFrameTime", "Show frame time", {0, 1}, 2, 0, &G::showFrameTime},
    }};
    return options;
}

std::string GameOptions::StoreKey(std::string_view name) {
    return "options." + std::string(name);
}

GameOptions& GameOptions::Instance() {
    static GameOptions* instance = [] {
        auto* o = new GameOptions();  // lives for the whole run, across every scene load
        // The store comes from the world current at the first call, so a world must exist by then.
        o->Load(World::Current().store());
        return o;
    }();
    return *instance;
}

const GameOptions::Option* GameOptions::Find(std::string_view name) {
    for (const Option& o : Options())
        if (name == o.name) return &o;
    return nullptr;
}

// Replaces every option and binding, so nothing from before the call survives. Faulty numbers fall
// back one by one, the controls as a whole.
void GameOptions::Load(const SettingsStore& store) {
    std::string bad;
    for (const Option& o : Options()) {
        const std::string key = StoreKey(o.name);
        int32_t value = o.defaultValue;
        if (store.HasKey(key)) {
            // A text, a number beyond 32 bits or one not in the list: the default, and say so.
            const int64_t stored = store.GetInt(key, INT64_MIN);
            // The search stops at count because shorter lists leave zeros in the rest of the
            // array; otherwise a stored 0 would pass as a frame cap.
            const auto* end = o.values.begin() + o.count;
            if (std::find(o.values.begin(), end, stored) != end)
                value = static_cast<int32_t>(stored);
            else
                bad += (bad.empty() ? "" : ", ") + key;
        }
        this->*o.field = value;
    }
    // The controls: each action's key and button by name; any fault and the set is the defaults.
    InputBindings stored;
    // Bindings are gathered in a local set and judged together once every action is assigned, so
    // bindings_ never holds a half-read set.
    bool controlsBad = false;
    const InputBindings defaults;
    for (const InputAction& a : defaults.actions()) {
        const std::string keyKey = StoreKey("key." + std::string(a.name));
        const std::string padKey = StoreKey("pad." + std::string(a.name));
        Key k = a.defaultKey;
        GamepadButton b = a.defaultPad;
        if (store.HasKey(keyKey)) k = ParseKey(store.GetText(keyKey));
        if (store.HasKey(padKey)) {
            const std::string name = store.GetText(padKey, "?");
            // An empty name is accepted and leaves the action at Count, whereas a non-empty name
            // that parses to Count condemns the whole set.
            b = name.empty() ? GamepadButton::Count : InputBindings::ParsePad(name);
            if (b == GamepadButton::Count && !name.empty()) controlsBad = true;
        }
        stored.Assign(a.name, k, b);
    }
    if (controlsBad || !stored.consistent()) {
        bad += (bad.empty() ? "" : ", ") + std::string("the controls (options.key.*, options.pad.*)");
        stored.ResetToDefaults();
    }
    bindings_ = stored;
    if (!bad.empty()) Log::Warn("options: unusable stored values, defaults used instead: " + bad);
    // Raised on every load, even when the values come out the same.
    ++revision_;
}

// Writes every option and binding, not just the changed one, using the same keys that Load reads.
void GameOptions::Save(SettingsStore& store) const {
    for (const Option& o : Options()) store.SetInt(StoreKey(o.name), this->*o.field);
    for (const InputAction& a : bindings_.actions()) {
        store.SetText(StoreKey("key." + std::string(a.name)), KeyName(a.key));
        store.SetText(StoreKey("pad." + std::string(a.name)), InputBindings::PadName(a.pad));
    }
    store.Flush();
}

GraphicsSettings GameOptions::GraphicsFor(int32_t level) {
    // Levels out of range are pulled to the nearest end, so the default case below only ever means
    // High.
    switch (std::clamp(level, static_cast<int32_t>(Low), static_cast<int32_t>(High))) {
        case Low:
            return {false, 512, 0.35f, 0.6f};
        case Medium:
            return {true, 1024, 0.65f, 0.8f};
        default:
            return {true, 2048, 1.0f, 1.0f};
    }
}

// Pushes all settings out at once, whichever one changed. Percentages become factors here: a music
// volume of 80 is passed on as 0.8.
void GameOptions::Apply(World& world) const {
    AudioListener::SetMusicVolume(static_cast<float>(musicVolume) / 100.0f);
    AudioListener::SetEffectsVolume(static_cast<float>(soundVolume) / 100.0f);
    OrbitCamera::SetTurnSettings(static_cast<float>(cameraSpeed) / 100.0f, invertCamera != 0);
    const GraphicsSettings g = GraphicsFor(graphics);
    ParticleEffect::SetDensity(g.particleDensity);
    // A world may have no renderer; the remaining settings still take effect.
    if (Renderer* renderer = world.GetService<Renderer>()) {
        renderer->SetShadowsEnabled(g.shadows);
        renderer->SetShadowMapSize(g.shadowMapSize);
        renderer->SetRenderScale(g.renderScale);
    }
    Device::SetTargetFrameRate(frameCap);
    UiPainter::SetTextScale(static_cast<float>(textSize) / 100.0f);
    // Overwrites the input system's bindings with a copy, so a rebinding has to go through this
    // class to last.
    InputSystem::Of(world).bindings() = bindings_;
}

// Returns an empty text on success, otherwise the reason for the refusal; a refused binding is
// neither saved nor applied.
std::string GameOptions::BindKey(World& world, std::string_view action, Key key) {
    std::string why = bindings_.BindKey(action, key);
    if (why.empty()) ++revision_, Save(world.store()), Apply(world);
    return why;
}

std::string GameOptions::BindPad(World& world, std::string_view action, GamepadButton button) {
    std::string why = bindings_.BindPad(action, button);
    if (why.empty()) ++revision_, Save(world.store()), Apply(world);
    return why;
}

void GameOptions::ResetControls(World& world) {
    bindings_.ResetToDefaults();
    ++revision_;
    Save(world.store());
    Apply(world);
}

// Moves an option by delta places in its list, stopping at the ends. Returns false only for an
// unknown name; a step that is held at an end still saves, applies and returns true.
bool GameOptions::Step(World& world, std::string_view name, int delta) {
    const Option* o = Find(name);
    if (!o) return false;
    const auto* end = o->values.begin() + o->count;
    const auto* at = std::find(o->values.begin(), end, this->*o->field);
    // A current value that is not in the list counts as the first entry.
    const int index = at == end ? 0 : static_cast<int>(at - o->values.begin());
    // Music volume 80 sits at index 8, so a delta of 1 gives 90; frame cap 60 is already last, and
    // index 2 is clamped back to 1.
    this->*o->field = o->values.at(static_cast<size_t>(std::clamp(index + delta, 0, o->count - 1)));
    ++revision_;
    Save(world.store());
    Apply(world);
    return true;
}

void GameOptions::ResetToDefaults(World& world) {
    // Covers the table's options only; the bindings stay as they are and have ResetControls for
    // that.
    for (const Option& o : Options()) this->*o.field = o.defaultValue;
    ++revision_;
    Save(world.store());
    Apply(world);
}

// Gives the current value as display text, or an empty text for an unknown name.
std::string GameOptions::Describe(std::string_view name) const {
    const Option* o = Find(name);
    if (!o) return {};
    const int32_t v = this->*o->field;
    if (o->field == &GameOptions::graphics) return v == Low ? "Low" : v == Medium ? "Medium" : "High";
    // Having two values is not enough to be a switch: the frame cap has two as well, but 30 and 60
    // fall through to the next test.
    if (o->count == 2 && o->values[0] == 0 && o->values[1] == 1) return v ? "On" : "Off";
    if (o->field == &GameOptions::frameCap) return std::to_string(v) + " fps";
    // Everything left in the table is a percentage.
    return std::to_string(v) + "%";
}

}  // namespace ib
