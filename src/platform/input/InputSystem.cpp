/*
 * Collects input events in a queue and turns them into state that stays fixed for a frame. The
 * feeding calls only append to queue_. Poll, effective once per world frame, clears the one-frame
 * sets, lets the backend add its events, replays the queue in order through Apply and then moves
 * the keyboard axes. Held keys, held buttons, stick values and the pointer list carry over from
 * frame to frame, while the down/up sets and frameEvents_ start empty at each poll. The virtual
 * layer reads this state back and uses frame() and FeedFrame() to date its own button changes.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ib {
namespace {
// The order is shared: index 0 pairs with the h target and the stick's LeftX, index 1 with v and
// LeftY.
constexpr std::string_view kAxisNames[2] = {"Horizontal", "Vertical"};
constexpr size_t kReserve = 64;

size_t Index(Key k) {
    return static_cast<size_t>(k);
}
// Key::None is refused as 0, and a negative value turns into a huge size_t, so the upper bound
// refuses it too.
bool ValidKey(Key k) {
    return Index(k) > 0 && Index(k) < kKeyCount;
}
}  // namespace

// virtual_ gets a reference to a system still under construction. Its constructor just stores it
// and binds keys in its own table, so nothing here is read too early.
InputSystem::InputSystem(World& world) : world_(world), virtual_(*this) {
#if defined(__ANDROID__)
    desktopKeys = false;
#endif
    queue_.reserve(kReserve);
    // Poll swaps this vector with queue_, so both need the capacity.
    applying_.reserve(kReserve);
    frameEvents_.reserve(kReserve);
    pointers_.reserve(16);
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Of(World& world) {
    if (InputSystem* s = world.GetService<InputSystem>()) return *s;
    return world.AddService(std::make_unique<InputSystem>(world));
}

bool InputSystem::IsEngineAxis(std::string_view name) {
    return name == kAxisNames[0] || name == kAxisNames[1];
}

// --- Feeding ----------------------------------------------------------------------------------------

void InputSystem::PressKey(Key key) {
    // A value of 0 marks a key that did not come from the keyboard, so Apply leaves physicalDown_
    // alone.
    if (ValidKey(key)) queue_.push_back({Kind::KeyDown, static_cast<int>(key), 0, {}, {}});
}
void InputSystem::ReleaseKey(Key key) {
    if (ValidKey(key)) queue_.push_back({Kind::KeyUp, static_cast<int>(key), 0, {}, {}});
}
// The physical key rides along in the value (small whole numbers are exact in a float).
void InputSystem::PressPhysicalKey(Key key) {
    if (!ValidKey(key)) return;
    // The result may be Key::None, and the event is queued all the same so that the physical press
    // is still recorded. With Punch moved from F to K, pressing K queues code F with value K, and
    // pressing F queues code 0 with value F.
    const Key game = bindings_.Translate(key);
    queue_.push_back({Kind::KeyDown, static_cast<int>(game), static_cast<float>(key), {}, {}});
}
void InputSystem::ReleasePhysicalKey(Key key) {
    if (!ValidKey(key)) return;
    const Key game = bindings_.Translate(key);
    queue_.push_back({Kind::KeyUp, static_cast<int>(game), static_cast<float>(key), {}, {}});
}
void InputSystem::PointerDown(int pointer, Vec2 position) {
    queue_.push_back({Kind::Pointer, pointer, 0, PointerPhase::Down, position});
}
void InputSystem::PointerMove(int pointer, Vec2 position) {
    queue_.push_back({Kind::Pointer, pointer, 0, PointerPhase::Move, position});
}
void InputSystem::PointerUp(int pointer, Vec2 position) {
    queue_.push_back({Kind::Pointer, pointer, 0, PointerPhase::Up, position});
}
void InputSystem::SetGamepadAxis(GamepadAxis axis, float value) {
    // Apply indexes its arrays by code without a check, so out-of-range values have to be dropped
    // here.
    if (static_cast<size_t>(axis) < kGamepadAxisCount)
        queue_.push_back({Kind::Axis, static_cast<int>(axis), value, {}, {}});
}
void InputSystem::SetGamepadButton(GamepadButton button, bool held) {
    if (static_cast<size_t>(button) < kGamepadButtonCount)
        queue_.push_back({Kind::Button, static_cast<int>(button), held ? 1.0f : 0.0f, {}, {}});
}
void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
    backend_ = std::move(backend);
}

// --- Frame --------------------------------------------------------------------------------------------

void InputSystem::BeginFrame(World&) {
    Poll();
}

void InputSystem::EndFrame(World&) {
    betweenFrames_ = true;
}

// The guard compares frame numbers, so the world's clock must have advanced before the first call
// of a new frame. polledFrame_ starts at -1, which lets frame 0 be polled.
void InputSystem::Poll() {
    const int64_t now = world_.clock().frame;
    if (polledFrame_ == now) return;
    // Set before the backend runs, so a nested Poll returns at once.
    polledFrame_ = now;
    betweenFrames_ = false;
    down_.reset();
    up_.reset();
    padDown_.reset();
    padUp_.reset();
    frameEvents_.clear();
    // Polled before the swap, so the backend's events join this frame, after those already queued.
    if (backend_) backend_->Poll(*this);
    // Swap so a backend or listener feeding during Apply queues for the next frame.
    applying_.swap(queue_);
    for (const Queued& q : applying_) Apply(q);
    applying_.clear();
    // Axes move after the events, so a key pressed for this frame already counts in it.
    UpdateAxes(world_.clock().unscaledDelta);
}

void InputSystem::Apply(const Queued& q) {
    switch (q.kind) {
        case Kind::KeyDown:
            // With several presses in one frame the last one wins. The frame number makes the
            // record expire by itself, as physicalKeyDown compares it with the current frame.
            if (q.value > 0)
                physicalDown_ = static_cast<Key>(static_cast<int>(q.value)), physicalFrame_ = frame();
            if (q.code == 0) break;  // a key whose action moved elsewhere: only its physical press counts
            // A repeated down of a held key gives no new edge. A press and release within one
            // batch set both down_ and up_ and leave held_ clear, so a quick tap is still seen.
            if (!held_[q.code]) down_.set(q.code);
            held_.set(q.code);
            break;
        case Kind::KeyUp:
            if (q.code == 0) break;
            if (held_[q.code]) up_.set(q.code);
            held_.reset(q.code);
            break;
        case Kind::Axis: {
            auto axis = static_cast<GamepadAxis>(q.code);
            bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
            // NaN and infinities become 0. A value of -0.5 stays as it is on a stick but becomes 0
            // on a trigger.
            padAxes_[q.code] =
                std::isfinite(q.value) ? Math::Clamp(q.value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
            break;
        }
        case Kind::Button:
            if (q.value != 0) {
                if (!padHeld_[q.code]) padDown_.set(q.code);
                padHeld_.set(q.code);
            } else {
                if (padHeld_[q.code]) padUp_.set(q.code);
                padHeld_.reset(q.code);
            }
            break;
        case Kind::Pointer: {
            auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                   [&](const Pointer& p) { return p.id == q.code; });
            if (q.phase == PointerPhase::Down) {
                // Keeps one entry per id: Down at P followed by Down at Q is reported as Down P,
                // Up P, Down Q.
                if (it != pointers_.end()) {  // a down without its up: end the old touch first
                    frameEvents_.push_back({q.code, PointerPhase::Up, it->position});
                    it->position = q.position;
                } else {
                    pointers_.push_back({q.code, q.position});
                }
            } else {
                if (it == pointers_.end()) return;  // moves and ups of a pointer that never went down
                if (q.phase == PointerPhase::Up)
                    pointers_.erase(it);
                else
                    it->position = q.position;
            }
            frameEvents_.push_back({q.code, q.phase, q.position});
            break;
        }
    }
}

void InputSystem::UpdateAxes(float dt) {
    // Written as a negation so that NaN also becomes 0, which a plain dt < 0 test would let
    // through.
    if (!(dt >= 0)) dt = 0;
    auto held = [&](Key a, Key b) { return held_[Index(a)] || held_[Index(b)]; };
    // Opposite keys cancel: with A and D both held the target is 0, and the axis falls back at
    // `gravity`.
    const float h = float(held(Key::RightArrow, Key::D)) - float(held(Key::LeftArrow, Key::A));
    const float v = float(held(Key::UpArrow, Key::W)) - float(held(Key::DownArrow, Key::S));
    const float targets[2] = {h, v};
    for (int i = 0; i < 2; ++i) {
        AxisState& a = axes_[i];
        a.keys = targets[i];
        if (a.keys == 0) {
            a.smoothed = Math::MoveTowards(a.smoothed, 0, gravity * dt);
        } else {
            if (a.smoothed * a.keys < 0) a.smoothed = 0;  // reversal: start from rest, not from the far side
            // At sensitivity 3 and dt 0.1 a step is 0.3, so from rest the axis reads 0.3, 0.6, 0.9
            // and then exactly 1.
            a.smoothed = Math::MoveTowards(a.smoothed, a.keys, sensitivity * dt);
        }
    }
}

// --- State ---------------------------------------------------------------------------------------------

bool InputSystem::GetKey(Key key) const {
    return ValidKey(key) && held_[Index(key)];
}
bool InputSystem::GetKeyDown(Key key) const {
    return ValidKey(key) && down_[Index(key)];
}
bool InputSystem::GetKeyUp(Key key) const {
    return ValidKey(key) && up_[Index(key)];
}

int InputSystem::AxisIndex(std::string_view name) const {
    for (int i = 0; i < 2; ++i)
        if (name == kAxisNames[i]) return i;
    // warned_ is mutable so that const queries can remember the names already reported and not log
    // them every frame.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::Warn("Input: no axis named \"" + std::string(name) + "\" (engine axes: Horizontal, Vertical)");
    }
    return -1;
}

float InputSystem::Stick(int axisIndex) const {
    float s = padAxes_[static_cast<size_t>(axisIndex == 0 ? GamepadAxis::LeftX : GamepadAxis::LeftY)];
    float m = std::fabs(s);
    if (m < deadZone || deadZone >= 1) return 0;
    return std::copysign((m - deadZone) / (1 - deadZone), s);
}

float InputSystem::GetAxis(std::string_view name) const {
    int i = AxisIndex(name);
    if (i < 0) return 0;
    float stick = Stick(i), keys = axes_[i].smoothed;
    // Magnitudes are compared but the signed value is returned; on a tie the keyboard wins.
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    int i = AxisIndex(name);
    if (i < 0) return 0;
    float stick = Stick(i), keys = axes_[i].keys;
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

float InputSystem::GetGamepadAxis(GamepadAxis axis) const {
    auto i = static_cast<size_t>(axis);
    return i < kGamepadAxisCount ? padAxes_[i] : 0;
}
bool InputSystem::GetGamepadButton(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < kGamepadButtonCount && padHeld_[i];
}
bool InputSystem::GetGamepadButtonDown(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < kGamepadButtonCount && padDown_[i];
}
bool InputSystem::GetGamepadButtonUp(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < kGamepadButtonCount && padUp_[i];
}

// `position` is left untouched when the pointer is not down.
bool InputSystem::IsPointerDown(int pointer, Vec2* position) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointer) {
            if (position) *position = p.position;
            return true;
        }
    return false;
}

int64_t InputSystem::frame() const {
    return world_.clock().frame;
}

int64_t InputSystem::FeedFrame() const {
    // With the clock at 41, a change made during the frame is dated 41 and one made after EndFrame
    // is dated 42.
    return world_.clock().frame + (betweenFrames_ ? 1 : 0);
}

}  // namespace ib
