#include "state/Preferences.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace ib {

Preferences& Preferences::Instance() {
    static Preferences* instance = [] {
        auto* p = new Preferences();  // lives for the whole run, across every scene load
        p->Load();
        return p;
    }();
    return *instance;
}

SettingsStore& Preferences::Store() { return World::Current().store(); }

void Preferences::Load() {
    SettingsStore& s = Store();
    _isRate = static_cast<int32_t>(s.GetInt("israte", 0));
    _level = static_cast<int32_t>(s.GetInt("level", 1));
    _coins = static_cast<int32_t>(s.GetInt("coins", 0));
    _rateUs = static_cast<int32_t>(s.GetInt("rateUs", 1));
    _score = static_cast<int32_t>(s.GetInt("score", 0));
}

void Preferences::Save() {
    SettingsStore& s = Store();
    s.SetInt("israte", _isRate);
    s.SetInt("level", _level);
    s.SetInt("coins", _coins);
    s.SetInt("rateUs", _rateUs);
    s.SetInt("score", _score);
    s.Flush();
}

void Preferences::Reset() {
    SettingsStore& s = Store();
    s.DeleteAll();
    s.Flush();
    Load();
}

}  // namespace ib
