/*
 * Keeps consent, banner and support address state in plain fields, and logs the consent and banner
 * calls as text until Reset empties the log. The setters are independent: showing the banner looks
 * at neither initialised_ nor the consent flags.
 */
#include "platform/packages/ads/AdMediation.h"

#include <utility>

namespace ib {

AdMediation::AdMediation(std::string supportEmail) {
    SetSupportEmail(std::move(supportEmail));
}

AdMediation& AdMediation::Instance() {
    static AdMediation instance;
    return instance;
}

void AdMediation::Initialise(bool consent) {
    initialised_ = true;
    consent_ = consent;
    calls_.push_back(consent ? "Initialise(true)" : "Initialise(false)");
}

void AdMediation::SetLargeBannerConsent(bool consent) {
    bannerConsent_ = consent;
    calls_.push_back(consent ? "SetLargeBannerConsent(true)" : "SetLargeBannerConsent(false)");
}

void AdMediation::ShowLargeBanner() {
    bannerVisible_ = true;
    calls_.push_back("ShowLargeBanner");
}

void AdMediation::HideLargeBanner() {
    bannerVisible_ = false;
    calls_.push_back("HideLargeBanner");
}

void AdMediation::SetSupportEmail(std::string email) {
    // The constructor goes through here too, so an empty setting still leaves a usable address in
    // supportEmail_.
    supportEmail_ = email.empty() ? std::string(kDefaultSupportEmail) : std::move(email);
}

void AdMediation::Reset() {
    initialised_ = false;
    consent_ = false;
    bannerVisible_ = false;
    bannerConsent_ = false;
    calls_.clear();
}

}  // namespace ib
