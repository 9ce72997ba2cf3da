#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/packages/ads/AdMediation.h"

// The stand-in must never open a connection. These definitions take the place of the C library's
// for the whole test program, so any socket or name lookup anywhere in it is counted and refused.
namespace {
std::atomic<int> networkAttempts{0};
}
extern "C" int socket(int, int, int) {
    ++networkAttempts;
    errno = EACCES;
    return -1;
}
extern "C" int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo**) {
    ++networkAttempts;
    return EAI_FAIL;
}

namespace ib {
namespace {

TEST(AdMediation, RecordsCallsAndStateWithoutTouchingTheNetwork) {
    const int before = networkAttempts;
    AdMediation ads;
    EXPECT_FALSE(ads.initialised());
    EXPECT_FALSE(ads.largeBannerConsent());
    EXPECT_FALSE(ads.largeBannerVisible());

    ads.Initialise(false);
    EXPECT_TRUE(ads.initialised());
    EXPECT_FALSE(ads.consent());
    ads.Initialise(true);  // the player changed their mind
    EXPECT_TRUE(ads.consent());
    EXPECT_FALSE(ads.largeBannerConsent());  // the banner's own flag is set apart
    ads.SetLargeBannerConsent(true);
    EXPECT_TRUE(ads.largeBannerConsent());
    ads.ShowLargeBanner();
    EXPECT_TRUE(ads.largeBannerVisible());
    ads.HideLargeBanner();
    EXPECT_FALSE(ads.largeBannerVisible());
    ads.HideLargeBanner();

    const std::vector<std::string> expected{
        "Initialise(false)", "Initialise(true)", "SetLargeBannerConsent(true)",
        "ShowLargeBanner",   "HideLargeBanner",  "HideLargeBanner"};
    EXPECT_EQ(ads.calls(), expected);
    EXPECT_EQ(networkAttempts - before, 0);

    ads.Reset();
    EXPECT_TRUE(ads.calls().empty());
    EXPECT_FALSE(ads.initialised());
    EXPECT_FALSE(ads.largeBannerVisible());
}

TEST(AdMediation, NetworkGuardIsInPlace) {
    // Without this, the test above would pass even if the C library's functions were the ones linked.
    const int before = networkAttempts;
    EXPECT_EQ(::socket(AF_INET, SOCK_STREAM, 0), -1);
    EXPECT_EQ(networkAttempts - before, 1);
}

TEST(AdMediation, SupportEmailComesFromTheSetting) {
    EXPECT_EQ(AdMediation().supportEmail(), "support@example.com");
    AdMediation ads("help@ironback.test");
    EXPECT_EQ(ads.supportEmail(), "help@ironback.test");
    ads.SetSupportEmail("team@ironback.test");
    EXPECT_EQ(ads.supportEmail(), "team@ironback.test");
    ads.SetSupportEmail("");
    EXPECT_EQ(ads.supportEmail(), AdMediation::kDefaultSupportEmail);
    ads.Reset();
    EXPECT_EQ(ads.supportEmail(), AdMediation::kDefaultSupportEmail);
}

TEST(AdMediation, InstanceIsOneObject) {
    EXPECT_EQ(&AdMediation::Instance(), &AdMediation::Instance());
}

}  // namespace
}  // namespace ib
