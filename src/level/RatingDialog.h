#pragma once
// The rate prompt: counts its screen's starts in this run and shows itself at the 3rd while the last
// answer is "later" (or none), the 6th after "no" and the 10th after "rate now".

#include <string>

#include "platform/core/Behaviour.h"

namespace ib {

class RatingDialog : public Behaviour {
public:
    static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
    static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
    static constexpr int RATING_RESPONSE_RATEUS = 1;
    static constexpr int RATING_RESPONSE_LATER = 2;
    static constexpr int RATING_RESPONSE_NO = 3;

    Ref<Entity> RateUsDilog;
    std::string rateUsURL;

    /// The panel's buttons: "yes", "no" or "later"; anything else does nothing.
    void eventHandler(const std::string& btnTag);
    void ShowRateUsWebsite();
    /// Opens the feedback mail to the support address.
    void SendMail();
    /// Web escaping with spaces as %20 (for the mail link).
    static std::string MyEscapeURL(const std::string& url);

    void OnStart() override;

private:
    void showDilaog();
    void HideDilaog();
};

}  // namespace ib
