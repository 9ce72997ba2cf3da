#pragma once
// Shows where fire comes from that the player cannot see: each shot at the hero from a shooter
// outside the view puts a red wedge on a ring round the screen's centre, pointing the way the shooter
// stands from the camera's heading; it fades over `lifetime`. A few wedges at a time, the oldest
// replaced first; a shot from a shooter in view shows none (its tracer is seen).

#include <array>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace ib {

class IncomingFireMarker : public Graphic {
public:
    /// How long a wedge shows [seconds].
    float lifetime = 1.5f;
    /// The ring's radius, as a fraction of the screen's smaller side.
    float ringRadius = 0.38f;
    /// A wedge's size [reference pixels].
    float wedgeSize = 64;
    /// Tint of the wedges.
    Color color{1, 0.2f, 0.15f, 0.9f};

    /// A shot at the hero left `shooter` [world] now (every gun that fires at the hero reports here).
    static void Report(const Vec3& shooter);
    /// The heading of `target` from a camera at `eye` looking along `forward`, on the ground plane
    /// [degrees, 0 straight ahead, positive to the right, in (-180, 180]].
    static float Bearing(const Vec3& eye, const Vec3& forward, const Vec3& target);
    /// Wedges showing now.
    int shown() const;

    void OnStart() override;
    void OnDestroy() override;
    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Content; }

private:
    struct Shot {
        Vec3 from{0, 0, 0};
        double at = -1e9;
    };
    static constexpr size_t kSlots = 4;
    static constexpr int kDirections = 16;
    void Add(const Vec3& shooter);
    static inline Ref<IncomingFireMarker> instance_;
    std::array<Shot, kSlots> shots_{};
    size_t next_ = 0;
    mutable std::array<int, kDirections> sprites_{};
    mutable bool spritesLoaded_ = false;
};

}  // namespace ib
