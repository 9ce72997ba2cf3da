#pragma once
// What a won level earned, on its result panel: its stars (lit and empty ones differ in shape) and
// the time it took, read from the level controller when the panel shows.

#include <vector>

#include "platform/core/Behaviour.h"

namespace ib {

class Image;
class LevelManager;
class Text;

class ResultSummary : public Behaviour {
public:
    Ref<LevelManager> level;
    /// The three stars, first to last.
    std::vector<Ref<Image>> stars;
    Ref<Text> time;

    void OnEnable() override;
};

}  // namespace ib
