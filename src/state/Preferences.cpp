#include "state/Preferences.h"

#include <cstdint>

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

SettingsStore& Preferences::Store() {
    return World::Current().store();
}

namespace {
// A stored value that does not fit the record's 32-bit field reads as its default, never wrapped.
int32_t Read(const SettingsStore& s, const char* key, int32_t defaultValue) {
    return static_cast<int32_t>(s.GetInt(key, defaultValue, INT32_MIN, INT32_MAX));
}
}  // namespace

void Preferences::Load() {
    SettingsStore& s = Store();
    _isRate = Read(s, "israte", 0);
    _level = Read(s, "level", 1);
    _coins = Read(s, "coins", 0);
    _rateUs = Read(s, "rateUs", 1);
    _score = Read(s, "score", 0);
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
