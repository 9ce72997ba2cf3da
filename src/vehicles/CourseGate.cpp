/*
 * Looks up its course at start when none was assigned, then hands each trigger entry to
 * Course::Pass with its own entity as the gate.
 */
#include "vehicles/CourseGate.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "vehicles/Course.h"

namespace ib {

void CourseGate::OnStart() {
    if (!course) course = GetComponentInParent<Course>();
}

void CourseGate::OnTriggerEnter(Collider& other) {
    if (Course* c = course.Get()) c->Pass(entity(), other);
}

namespace {
const bool reflected = [] {
    Reflect<CourseGate>().Field("course", &CourseGate::course);
    return true;
}();
}  // namespace

}  // namespace ib
