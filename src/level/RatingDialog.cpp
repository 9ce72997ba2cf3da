/*
 * Decides at each start of its screen whether to ask for a rating, and carries out the answer.
 * OnStart hides the panel, advances a counter in the settings store and shows the panel when that
 * counter matches the stored answer. The panel's buttons arrive in eventHandler, which stores the
 * new answer that later starts will read.
 */
#include "level/RatingDialog.h"

#include "platform/core/Config.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"

namespace ib {

void RatingDialog::OnStart() {
    if (rateUsURL.empty()) rateUsURL = Config::GetText("rateUsUrl");
    HideDilaog();
    SettingsStore& store = world().store();
    GameManager& game = GameManager::Instance();
    // The flag is held by GameManager, not by this dialog, so the count is zeroed at the first
    // start and later starts keep adding to it.
    if (!game.IsGameStart) {
        game.IsGameStart = true;
        store.SetInt(PREF_NO_OF_TIMES_PLAYED, 0);
    }
    int64_t n = store.GetInt(PREF_NO_OF_TIMES_PLAYED, 0) + 1;
    store.SetInt(PREF_NO_OF_TIMES_PLAYED, n);
    int64_t r = store.GetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    // The tests are exact matches on the count including this start; without a stored answer, r is
    // "later" and 3 applies.
    if ((n == 10 && r == RATING_RESPONSE_RATEUS) || (n == 3 && r == RATING_RESPONSE_LATER) ||
        (n == 6 && r == RATING_RESPONSE_NO)) {
        showDilaog();
        // Counting begins anew after each showing: while the answer stays "later", the panel
        // appears at starts 3, 6 and 9.
        store.SetInt(PREF_NO_OF_TIMES_PLAYED, 0);
    }
}

void RatingDialog::eventHandler(const std::string& btnTag) {
    SettingsStore& store = world().store();
    if (btnTag == "no") {
        store.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
        HideDilaog();
        SendMail();
    } else if (btnTag == "yes") {
        store.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
        Device::OpenURL(rateUsURL);
        HideDilaog();
    } else if (btnTag == "later") {
        store.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
        HideDilaog();
    }
}

void RatingDialog::ShowRateUsWebsite() {
    Device::OpenURL(rateUsURL);
}

void RatingDialog::SendMail() {
    std::string address = AdMediation::Instance().supportEmail();
    std::string subject = MyEscapeURL(std::string("Feedback :") + Device::productName() + "|" +
                                      Device::productVersion() + "|" + Device::platformName());
    std::string body = MyEscapeURL("");
    Device::OpenURL("mailto:" + address + "?subject=" + subject + "&body=" + body);
}

std::string RatingDialog::MyEscapeURL(const std::string& url) {
    std::string escaped = Device::EscapeURL(url);
    std::string out;
    // Mail programs take a '+' in a mailto link literally, so it is swapped for %20.
    for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void RatingDialog::showDilaog() {
    RateUsDilog->SetActive(true);
}
void RatingDialog::HideDilaog() {
    RateUsDilog->SetActive(false);
}

namespace {
const bool reflected = [] {
    Reflect<RatingDialog>()
        .Field("RateUsDilog", &RatingDialog::RateUsDilog)
        .Field("rateUsURL", &RatingDialog::rateUsURL)
        .Call("eventHandler", &RatingDialog::eventHandler)
        .Call("ShowRateUsWebsite", &RatingDialog::ShowRateUsWebsite)
        .Call("SendMail", &RatingDialog::SendMail);
    return true;
}();
}  // namespace

}  // namespace ib
