#pragma once
// A row of star images showing a stored level rating: the first `rating` stars lit.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Image;

class StarRating : public Behaviour {
public:
    std::vector<Ref<Image>> Stars;
    /// Sprite names of an unlit and a lit star.
    std::string NoStar;
    std::string Star;

    /// Lights images 0 .. rating − 1 (all of them for a rating at or above their number); lit stars
    /// are never unlit here, so the start's reset must come first. A rating below 1 changes nothing.
    void SetRating(int rating);

    /// Unlit at creation, so the reset always comes before any screen start applies a rating.
    void OnCreate() override;
};

}  // namespace ib
