#pragma once
// The renderer of headless runs: no window, no GL. It counts frames and, with gizmos on, records
// the gizmo calls as the real renderer would, so tests can read them.

#include <cstdint>

#include "platform/core/Gizmos.h"
#include "platform/core/Service.h"

namespace ib {

class NullRenderer : public Service {
public:
    /// Counts the frame; records gizmos when they are on.
    void Render(World& world) override;
    /// Frames rendered so far.
    int64_t frames() const { return frames_; }
    /// This frame's gizmo calls (empty unless Gizmos::SetEnabled(true)).
    const Gizmos& gizmos() const { return gizmos_; }

private:
    int64_t frames_ = 0;
    Gizmos gizmos_;
};

}  // namespace ib
