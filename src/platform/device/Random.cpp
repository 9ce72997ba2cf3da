#include "platform/device/Random.h"

#include <algorithm>
#include <random>

namespace ib {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{[] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }()};
    return engine;
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
    Engine().seed(seed);
}

uint64_t Random::Next() {
    return Engine()();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Reject the top sliver of draws that would favour low values.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do draw = Next();
    while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits: every value is exactly representable, and 0 and 1 both occur.
    constexpr uint64_t kMax = (uint64_t{1} << 24) - 1;
    return static_cast<float>(Next() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
    float lo = std::min(min, max), hi = std::max(min, max);
    float t = Value();
    return std::clamp(lo * (1 - t) + hi * t, lo, hi);  // no overflow even across the whole float range
}

Vec2 Random::InsideUnitCircle() {
    // Rejection from the square keeps the density uniform and never lands outside.
    for (;;) {
        float x = Value() * 2 - 1, y = Value() * 2 - 1;
        if (x * x + y * y <= 1) return {x, y};
    }
}

}  // namespace ib
