#pragma once
// The exceptions the engine throws for scene errors; the engine catches them at every callback,
// logs one line and goes on (see World).

#include <stdexcept>
#include <string>

namespace ib {

/// Dereferencing a `Ref` whose object was destroyed, or that was never set.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Asking an entity for a component it does not carry (`RequireComponent`).
class MissingComponent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Naming an operation that a component type does not register.
class UnknownOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ib
