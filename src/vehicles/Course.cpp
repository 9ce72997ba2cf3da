/*
 * Keeps a vehicle's progress through an ordered list of gates in one index, `next`. Pass is the
 * way in: it checks the gate and the rider, advances the index, refreshes the display, stops the
 * rider after the last gate and reports one objective to the level. OnEnable only redraws from the
 * current index, so enabling the course again does not restart it.
 */
#include "vehicles/Course.h"

#include "combat/AirCraft.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace ib {

namespace {
void ShowChild(const Entity* gate, const char* name, bool shown) {
    if (!gate) return;
    if (Ref<Entity> child = gate->FindChild(name)) child->SetActive(shown);
}
}  // namespace

Entity* Course::NextGate() const {
    // After the last pass `next` equals gates.size(), so a finished course gives null here instead
    // of reading past the end.
    if (next < 0 || next >= static_cast<int>(gates.size())) return nullptr;
    return gates[static_cast<size_t>(next)].Get();
}

bool Course::Pass(const Entity& gate, const Collider& other) {
    const Entity* due = NextGate();
    const Entity* by = rider.Get();
    // Entities are compared by address. Once a gate counts, `next` has moved on, so a second
    // collider of the same rider entering that gate is refused.
    if (due != &gate || !by || !other.entity().IsChildOf(*by)) return false;
    // Advanced before the display and the finish test, which both read it: with 3 gates the third
    // pass makes it 3, NextGate() gives null and the rider stops.
    ++next;
    if (AudioSource* sound = passSound.Get()) sound->Play();
    Log::Info("course: " + gate.name() + " passed, " + std::to_string(next) + " of " +
              std::to_string(gates.size()));
    ShowProgress();
    if (!NextGate()) StopRider();
    LevelManager::Instance().CompleteObjective();
    return true;
}

// Past the finish the ride is over: the aircraft's controls and thrust go (its drag stops it), the
// bike's engine stops and its brake goes on, so a run-out into a wall cannot undo the win.
void Course::StopRider() {
    // Pass has found the rider set before it calls this, so the reference needs no check here.
    Entity& vehicle = *rider;
    if (Ref<AirCraft> plane = vehicle.GetComponent<AirCraft>()) plane->SetEnabled(false);
    if (Ref<MotorbikeController> bike = vehicle.GetComponent<MotorbikeController>()) {
        bike->StopEngine();
        bike->HandBrake(true);
    }
}

void Course::OnEnable() {
    ShowProgress();
}

void Course::ShowProgress() {
    for (size_t i = 0; i < gates.size(); ++i) {
        const Entity* gate = gates[i].Get();
        // With `next` at 1 of 3 gates, gate 0 shows "Done", gate 1 shows "Beacon" and "Ahead", and
        // gate 2 shows only "Ahead".
        const bool passed = static_cast<int>(i) < next;
        ShowChild(gate, "Beacon", static_cast<int>(i) == next);
        ShowChild(gate, "Ahead", !passed);
        ShowChild(gate, "Done", passed);
    }
    if (Text* text = counter.Get())
        text->text = counterLabel + " " + std::to_string(next) + "/" + std::to_string(gates.size());
}

namespace {
const bool reflected = [] {
    Reflect<Course>()
        .Field("gates", &Course::gates)
        .Field("rider", &Course::rider)
        .Field("counter", &Course::counter)
        .Field("counterLabel", &Course::counterLabel)
        .Field("passSound", &Course::passSound);
    return true;
}();
}  // namespace

}  // namespace ib
