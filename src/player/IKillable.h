#pragma once

namespace ib {

/// What dying means for an owner of a Health: the first one on the Health's entity or its active
/// descendants is told.
class IKillable {
public:
    virtual ~IKillable() = default;
    virtual void Die() = 0;
};

}  // namespace ib
