#pragma once
// The advertising consent prompt: shown at its screen's start until the player says yes.

#include <string>

#include "platform/core/Behaviour.h"

namespace ib {

class ConsentScript : public Behaviour {
public:
    std::string PrivacyPolicyLink;
    /// Fallback for an empty PrivacyPolicyLink (the project's privacy address).
    std::string TempPrivacyPolicyLink;
    std::string TermConditionsLink;
    Ref<Entity> dilog;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    void OnStart() override;
};

}  // namespace ib
