#pragma once
// Base of scene components reached through a static Instance() that names the one that registered
// itself last (from its start): empty before any has, and once that one is destroyed (a scene unload
// included). It never searches and never creates; a caller that may run without one checks the Ref.
//
// The three kinds of Instance() in the game, one contract each:
//   SingletonPattern<T>::Instance()   T&, never empty: the cached one, else found, else created.
//   RegisteredInstance<T>::Instance() Ref<T>: the last registered one while it lives, else empty.
//   Plain objects that outlive scenes (GameManager, Preferences, Analytics, AdMediation) are
//   ordinary C++ singletons: T&, created on first use and kept for the whole run.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

template <class T>
class RegisteredInstance : public Behaviour {
public:
    /// The last registered T while it is alive; empty otherwise.
    static Ref<T> Instance() { return _instance; }

protected:
    /// Makes this component the one Instance() names, replacing any earlier one.
    void Register() { _instance = Ref<T>(static_cast<T*>(this)); }

private:
    static inline Ref<T> _instance;
};

}  // namespace ib
