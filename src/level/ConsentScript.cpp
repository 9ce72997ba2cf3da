/*
 * Passes the player's advertising consent to the ad mediation. OnStart either starts the ads
 * straight away on a stored yes or opens the dialog, whose Yes and No then start them with the
 * matching consent. Only Yes is stored, so after a No the dialog opens again at the next start.
 */
#include "level/ConsentScript.h"

#include "platform/core/Config.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/store/SettingsStore.h"

namespace ib {

void ConsentScript::OnStart() {
    if (TempPrivacyPolicyLink.empty()) TempPrivacyPolicyLink = Config::GetText("privacyPolicyUrl");
    if (TermConditionsLink.empty()) TermConditionsLink = Config::GetText("termsUrl");
    AdMediation& ads = AdMediation::Instance();
    // Despite the key's name, a nonzero value means consent was already given: a missing key reads
    // 0 and opens the dialog, and Yes writes 1.
    if (world().store().GetInt("IsFirsttime", 0) != 0) {
        ads.Initialise(true);
        ads.SetLargeBannerConsent(true);
        return;
    }
    dilog = &entity().child(0);
    // Needs the fallback filled above; done earlier, this could copy an empty link.
    if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
    dilog->SetActive(true);
}

void ConsentScript::Yes() {
    world().store().SetInt("IsFirsttime", 1);
    AdMediation& ads = AdMediation::Instance();
    ads.Initialise(true);
    ads.SetLargeBannerConsent(true);
    dilog->SetActive(false);
}

void ConsentScript::No() {
    AdMediation& ads = AdMediation::Instance();
    ads.Initialise(false);
    ads.SetLargeBannerConsent(false);
    dilog->SetActive(false);
}

void ConsentScript::openPrivacyPolicy() {
    Device::OpenURL(PrivacyPolicyLink);
}
void ConsentScript::openTermPolicy() {
    Device::OpenURL(TermConditionsLink);
}

namespace {
const bool reflected = [] {
    Reflect<ConsentScript>()
        .Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
        .Field("TempPrivacyPolicyLink", &ConsentScript::TempPrivacyPolicyLink)
        .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
        .Call("Yes", &ConsentScript::Yes)
        .Call("No", &ConsentScript::No)
        .Call("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
        .Call("openTermPolicy", &ConsentScript::openTermPolicy);
    return true;
}();
}  // namespace

}  // namespace ib
