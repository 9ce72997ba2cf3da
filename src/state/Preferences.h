#pragma once
// The player's progress record, kept in the settings store. Every property assignment writes the
// whole record back and flushes once.

#include <cstdint>
#include <string>

namespace ib {

class SettingsStore;

class Preferences {
public:
    /// The single record, created and loaded on first use and kept for the whole run.
    static Preferences& Instance();

    /// Reads every field from its key (defaults for missing keys).
    void Load();
    /// Writes every field to its key, then flushes the store once.
    void Save();
    /// Deletes every key of the store (ratings and prompt answers too), flushes, then loads.
    void Reset();

    int32_t Level() const { return _level; }
    void SetLevel(int32_t v) { _level = v, Save(); }
    int32_t Coins() const { return _coins; }
    void SetCoins(int32_t v) { _coins = v, Save(); }
    int32_t RateUs() const { return _rateUs; }
    void SetRateUs(int32_t v) { _rateUs = v, Save(); }
    int32_t isRate() const { return _isRate; }
    void SetIsRate(int32_t v) { _isRate = v, Save(); }
    int32_t Score() const { return _score; }
    void SetScore(int32_t v) { _score = v, Save(); }

    /// The store key of the star rating of the level with zero-based index `index` ("level0rating").
    static std::string RatingKey(int index) { return "level" + std::to_string(index) + "rating"; }

private:
    Preferences() = default;
    static SettingsStore& Store();
    int32_t _level = 1;
    int32_t _coins = 0;
    int32_t _rateUs = 1;
    int32_t _isRate = 0;
    int32_t _score = 0;
};

}  // namespace ib
