#pragma once
// Sizes and fades the on-screen controls as the options ask (controls size and opacity): on the
// controls' root, it scales each control's authored size and its images' opacity, and follows
// later changes of the options.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class Image;
class Joystick;
class UiRect;

class ControlsLook : public Behaviour {
public:
    void OnStart() override;
    void OnFrame() override;

private:
    struct Authored {
        Ref<UiRect> rect;
        Vec2 size{0, 0};
    };
    struct Shade {
        Ref<Image> image;
        float alpha = 1;
    };
    void Collect(const Entity& e);
    void Apply();
    std::vector<Authored> rects_;
    std::vector<Shade> images_;
    Ref<Joystick> joystick_;
    float radius_ = 0;
    uint64_t applied_ = 0;
};

}  // namespace ib
