/*
 * Runs an event's scene bindings and then its code listeners. Each binding is resolved anew on
 * every invocation, from target entity to component to registered operation, so it follows the
 * scene's current state.
 */
#include "platform/core/Event.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace ib {

void Event::Invoke() const {
    for (const EventBinding& b : bindings) {
        Entity* target = b.target.Get();
        if (!target) {
            Log::Error("event binding " + b.component + "." + b.call + ": the target entity is gone");
            continue;
        }
        Component* c = target->FindComponentByTypeName(b.component);
        // A missing component and an unregistered operation both end as null here and share the
        // error line below.
        const OperationInfo* op = c ? c->type().FindOperation(b.call) : nullptr;
        if (!op) {
            Log::Error("event binding: " + target->Path() + " has no " + b.component + "." + b.call);
            continue;
        }
        try {
            op->invoke(*c, b.arg);
        } catch (const std::exception& e) {
            World::LogCallbackError(*c, b.call.c_str(), e.what());
        }
    }
    for (const auto& l : listeners_) {
        try {
            l();
        } catch (const std::exception& e) {
            Log::Error(std::string("event listener: ") + e.what());
        }
    }
}

}  // namespace ib
