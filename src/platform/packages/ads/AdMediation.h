#pragma once
// Ad mediation, as a local stand-in: it keeps the banner and consent state the game asks for and
// records every call, and it never contacts a network (no ads are fetched or shown). A plain
// single object that outlives scene loads, not an entity. Main thread only.

#include <string>
#include <vector>

namespace ib {

class AdMediation {
public:
    /// The address players write to when the support e-mail setting is not given.
    static constexpr const char* kDefaultSupportEmail = "support@example.com";

    /// `supportEmail`: the support address setting (empty reads as the default).
    explicit AdMediation(std::string supportEmail = kDefaultSupportEmail);

    /// The game's single instance, created on first use and kept for the whole run.
    static AdMediation& Instance();

    /// Starts mediation once the player answered the consent question; records `consent`.
    /// Calling it again updates the consent.
    void Initialise(bool consent);
    /// Whether Initialise was called.
    bool initialised() const { return initialised_; }
    /// The consent given at Initialise (false before).
    bool consent() const { return consent_; }
    /// The large banner's own consent flag (false before it is set).
    bool largeBannerConsent() const { return bannerConsent_; }
    void SetLargeBannerConsent(bool consent);

    /// Shows the large banner (the stand-in only records it; nothing is drawn or fetched).
    void ShowLargeBanner();
    /// Hides the large banner; hiding a hidden banner is harmless.
    void HideLargeBanner();
    /// Whether the large banner is showing.
    bool largeBannerVisible() const { return bannerVisible_; }

    /// The support e-mail address (the setting, else the default).
    const std::string& supportEmail() const { return supportEmail_; }
    /// Sets the support address (empty restores the default).
    void SetSupportEmail(std::string email);

    /// Every call so far, in order, for tests and dumps: "Initialise(true)", "ShowLargeBanner",
    /// "HideLargeBanner".
    const std::vector<std::string>& calls() const { return calls_; }
    /// Back to the freshly constructed state (keeps the support address).
    void Reset();

private:
    std::string supportEmail_;
    bool initialised_ = false;
    bool consent_ = false;
    bool bannerVisible_ = false;
    bool bannerConsent_ = false;
    std::vector<std::string> calls_;
};

}  // namespace ib
