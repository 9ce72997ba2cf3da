#pragma once
// The player's options: sound, camera, on-screen controls, graphics, frame cap and text. Kept in the
// settings store under keys of their own ("options.…"), apart from the progress record and the
// prompts' answers. Each option takes one of a short list of values (the options screen steps
// through them); a stored value that is not one of them, or not a number, reads as the option's
// default, and one warning names every such key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"

namespace ib {

class SettingsStore;
class World;

/// What a graphics level draws.
struct GraphicsSettings {
    bool shadows = true;
    int shadowMapSize = 2048;   // [texels per side]
    float particleDensity = 1;  // share of every effect's particles
    float renderScale = 1;      // share of the screen's pixels per side the 3D view is drawn at
};

class GameOptions {
public:
    enum Graphics : int32_t { Low = 0, Medium = 1, High = 2 };

    /// One option: its store key, its label on the options screen and the values it takes.
    struct Option {
        const char* name;   // also the key's last part: "options.<name>"
        const char* label;  // "Music volume"
        std::array<int32_t, 12> values;
        int count;  // how many of `values` are used
        int32_t defaultValue;
        int32_t GameOptions::*field;
    };
    static constexpr int kOptionCount = 10;
    static const std::array<Option, kOptionCount>& Options();
    /// The store key of option `name` ("options.musicVolume").
    static std::string StoreKey(std::string_view name);

    /// The options of this run, loaded from the current world's store on first use.
    static GameOptions& Instance();

    // Percentages unless said otherwise.
    int32_t musicVolume = 80;
    int32_t soundVolume = 100;
    int32_t cameraSpeed = 100;
    int32_t invertCamera = 0;  // 1: looking up and down is reversed
    int32_t controlsSize = 100;
    int32_t controlsOpacity = 75;
    int32_t graphics = High;
    int32_t frameCap = 60;  // [frames per second]: 30 or 60
    int32_t textSize = 100;
    int32_t showFrameTime = 0;  // 1: the frame time shows in a corner

    /// Reads every option (defaults for missing or bad values; one warning lists the bad keys).
    void Load(const SettingsStore& store);
    /// Writes every option to its key and flushes the store once.
    void Save(SettingsStore& store) const;
    /// Hands the options to the engine: the mixer's music and effects volumes, the camera's turn
    /// settings, the renderer's graphics level (when `world` has a Renderer), the frame cap, the particle
    /// density and the text scale.
    void Apply(World& world) const;
    /// Steps option `name` by `delta` places in its list of values (clamped to the ends), then
    /// saves and applies. False for an unknown name.
    bool Step(World& world, std::string_view name, int delta);
    /// Puts every option back to its default, saves and applies (the controls stay as they are).
    void ResetToDefaults(World& world);

    /// The player's keys and pad buttons for the game's actions (saved as "options.key.<action>" and
    /// "options.pad.<action>"; a stored set with an unknown name or two actions on one key reads as
    /// the defaults, with the warning).
    const InputBindings& bindings() const { return bindings_; }
    /// Binds an action to a key or a pad button, then saves and applies; "" when done, else why not
    /// (the key is another action's), changing nothing.
    std::string BindKey(World& world, std::string_view action, Key key);
    std::string BindPad(World& world, std::string_view action, GamepadButton button);
    /// Every action back to its default key and button; saves and applies.
    void ResetControls(World& world);

    /// The value of option `name` as the options screen shows it ("80%", "Off", "High", "60 fps").
    std::string Describe(std::string_view name) const;
    /// What graphics level `level` draws (clamped to Low..High).
    static GraphicsSettings GraphicsFor(int32_t level);
    /// Changes every time an option changes (for things that follow them without polling the store).
    uint64_t revision() const { return revision_; }

private:
    GameOptions() = default;
    static const Option* Find(std::string_view name);
    uint64_t revision_ = 0;
    InputBindings bindings_;
};

}  // namespace ib
