#pragma once
// The exit dialog: each time it shows it picks one of its promotions at random and shows its picture;
// tapping the picture opens the promotion's link.

#include <vector>

#include "level/Ads.h"
#include "platform/core/Behaviour.h"

namespace ib {

class Image;

class ExitDialog : public Behaviour {
public:
    Ref<Image> _adsImage;
    std::vector<Ads> adsArray;
    int random = 0;

    void OnAdsButtonClick();
    void OnEnable() override;
};

}  // namespace ib
