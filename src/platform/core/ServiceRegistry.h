#pragma once
// The services plugged into a world, one per type, in the order they were added: the world calls
// each frame phase on all of them in that order and removes them last added first.

#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Service.h"

namespace ib {

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { RemoveAll(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <class S>
    S& Add(std::unique_ptr<S> service) {
        S& ref = *service;
        slots_.push_back({std::type_index(typeid(S)), std::move(service)});
        return ref;
    }
    template <class S>
    S* Get() const {
        for (const auto& s : slots_)
            if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.service.get());
        return nullptr;
    }
    /// Calls `phase` on every service in order; one added meanwhile (by a phase) is called too.
    template <class F>
    void ForEach(F&& phase) {
        for (size_t i = 0; i < slots_.size(); ++i) phase(*slots_[i].service);
    }
    /// Removes them all, the last added first (it may use those added before it).
    void RemoveAll() {
        while (!slots_.empty()) slots_.pop_back();
    }

private:
    struct Slot {
        std::type_index type;
        std::unique_ptr<Service> service;
    };
    std::vector<Slot> slots_;
};

}  // namespace ib
