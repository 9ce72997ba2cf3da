/*
 * Enabling the entity sets flash_ to 1, OnFrame runs it down to 0, and Show blends size and colour
 * from the values OnCreate saved.
 */
#include "level/LockOnFlash.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace ib {

void LockOnFlash::OnCreate() {
    if (UiRect* r = entity().GetComponent<UiRect>().Get()) size_ = r->sizeDelta;
    if (Image* i = entity().GetComponent<Image>().Get()) color_ = i->color;
}

void LockOnFlash::OnEnable() {
    flash_ = 1;
    Show();
}

void LockOnFlash::OnFrame() {
    if (flash_ <= 0) return;
    // The floor of 0.01 prevents a division by zero. At 0.35 seconds, a frame of 0.035 s takes off
    // 0.1.
    flash_ = std::max(0.0f, flash_ - Time::Delta() / std::max(seconds, 0.01f));
    Show();
}

void LockOnFlash::Show() {
    // Computed from the saved size, so nothing accumulates: with swell 0.8 it goes from 1.8 times
    // down to exactly the original.
    if (UiRect* r = entity().GetComponent<UiRect>().Get()) r->sizeDelta = size_ * (1 + swell * flash_);
    if (Image* i = entity().GetComponent<Image>().Get()) {
        const Color white{1, 1, 1, 1};
        i->color = Color{color_.r + (white.r - color_.r) * flash_, color_.g + (white.g - color_.g) * flash_,
                         color_.b + (white.b - color_.b) * flash_, color_.a + (white.a - color_.a) * flash_};
    }
}

namespace {
const bool reflected = [] {
    Reflect<LockOnFlash>().Field("seconds", &LockOnFlash::seconds).Field("swell", &LockOnFlash::swell);
    return true;
}();
}  // namespace

}  // namespace ib
