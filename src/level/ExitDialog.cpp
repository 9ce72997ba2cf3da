/*
 * Draws a random promotion each time the dialog is enabled and keeps its index, so that a tap
 * opens the link belonging to the picture on show.
 */
#include "level/ExitDialog.h"

#include "platform/core/Reflection.h"
#include "platform/device/Device.h"
#include "platform/device/Random.h"
#include "platform/ui/Image.h"

namespace ib {

void ExitDialog::OnEnable() {
    random = Random::Range(0, static_cast<int>(adsArray.size()));
    // at() throws on an index outside the list, so adsArray must hold at least one promotion.
    _adsImage->sprite = adsArray.at(static_cast<size_t>(random))._image;
}

void ExitDialog::OnAdsButtonClick() {
    Device::OpenURL(adsArray.at(static_cast<size_t>(random))._url);
}

namespace {
const bool reflected = [] {
    Reflect<Ads>().Field("_image", &Ads::_image).Field("_url", &Ads::_url).Field("BundleId", &Ads::BundleId);
    Reflect<ExitDialog>()
        .Field("_adsImage", &ExitDialog::_adsImage)
        .Field("adsArray", &ExitDialog::adsArray)
        .Call("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
    return true;
}();
}  // namespace

}  // namespace ib
