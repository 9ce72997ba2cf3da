#pragma once
// Events that scene files bind to operations by name (a button's click, a trigger's entry), plus
// listeners added from code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace ib {

class Entity;

/// The one optional argument of a bound operation.
struct OperationArg {
    enum class Kind { None, Int, Text } kind = Kind::None;
    int64_t intValue = 0;
    std::string textValue;
};

/// One scene binding: call operation `call` of the component of type `component` on `target`.
struct EventBinding {
    Ref<Entity> target;
    std::string component;
    std::string call;
    OperationArg arg;
};

class Event {
public:
    /// Runs every binding, then every listener, in order. A binding whose target is gone or lacks the
    /// component is skipped with one error line; an exception in one callee is logged and the rest
    /// still run.
    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Nothing bound and nothing listening: invoking it would do nothing.
    bool empty() const { return bindings.empty() && listeners_.empty(); }

    std::vector<EventBinding> bindings;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ib
