#include "level/StarRating.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace ib {

void StarRating::OnCreate() {
    for (auto& image : Stars) image->sprite = NoStar;
}

void StarRating::SetRating(int rating) {
    if (rating < 1) return;
    // A full rating lights every star (a rating of 3 on three stars shows three).
    size_t lit = std::min(static_cast<size_t>(rating), Stars.size());
    for (size_t i = 0; i < lit; ++i) Stars.at(i)->sprite = Star;
}

namespace {
const bool reflected = [] {
    Reflect<StarRating>()
        .Field("Stars", &StarRating::Stars)
        .Field("NoStar", &StarRating::NoStar)
        .Field("Star", &StarRating::Star)
        .Call("SetRating", &StarRating::SetRating);
    return true;
}();
}  // namespace

}  // namespace ib
