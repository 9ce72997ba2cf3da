#pragma once
// One ring or checkpoint of a Course, on the entity with the gate's trigger volume: whatever enters
// the trigger is reported to the course, which decides whether it counts.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Course;

class CourseGate : public Behaviour {
public:
    /// The course this gate belongs to; when unset, the one on the nearest ancestor that has one.
    Ref<Course> course;

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ib
