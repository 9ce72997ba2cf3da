#include "level/BusyDots.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace ib {

void BusyDots::OnFrame() {
    const double round = std::fmod(Time::Unscaled() / std::max(period, 0.05f), 1.0);
    const size_t count = entity().childCount();
    for (size_t i = 0; i < count; ++i) {
        Image* image = entity().child(i).GetComponent<Image>().Get();
        if (!image) continue;
        // Each dot is brightest in its share of the round and fades through the others.
        double d = round - static_cast<double>(i) / static_cast<double>(count);
        d -= std::floor(d);
        image->color.a = static_cast<float>(0.25 + 0.75 * std::exp(-5.0 * d));
    }
}

namespace {
const bool reflected = [] {
    Reflect<BusyDots>().Field("period", &BusyDots::period);
    return true;
}();
}  // namespace

}  // namespace ib
