#pragma once
// A vehicle level's course: rings to fly through or checkpoints to ride through, in order, the last
// one the finish. Each gate is an entity with a trigger volume and a CourseGate; when the course's
// rider (the aircraft, the bike) enters the next gate, that gate is passed and one objective of the
// level is done, so passing them all wins it. A gate entered out of turn counts for nothing.
//
// What the player (and a bot) sees: only the next gate shows its child "Beacon"; a gate shows its
// child "Ahead" until it is passed and its child "Done" from then on (each optional). `next` and
// NextGate() tell which gate is due. Past the last gate the rider stops: the aircraft's controls are
// off, the bike's engine is off and its brake on.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class AudioSource;
class Collider;
class Text;

class Course : public Behaviour {
public:
    /// The gates in the order they are to be passed.
    std::vector<Ref<Entity>> gates;
    /// Whose passing counts: a collider of this entity or of one of its descendants.
    Ref<Entity> rider;
    /// Shows the progress, "<counterLabel> <passed>/<count>" (optional).
    Ref<Text> counter;
    std::string counterLabel = "Rings";
    /// Played as each gate is passed (optional).
    Ref<AudioSource> passSound;
    /// The index of the gate due next; gates.size() once all are passed.
    int next = 0;

    /// The gate due next, or null once all are passed.
    Entity* NextGate() const;
    /// Counts `gate` as passed when `other` belongs to the rider and `gate` is the one due. Returns
    /// whether it counted.
    bool Pass(const Entity& gate, const Collider& other);

    void OnEnable() override;

private:
    void ShowProgress();
    void StopRider();
};

}  // namespace ib
