#pragma once
// Shows how long frames take ("16.7 ms · 60 fps") in its Text while the "show frame time" option is
// on, averaged over a quarter of a second; hidden (empty) otherwise.

#include "platform/core/Behaviour.h"

namespace ib {

class FrameTimeLabel : public Behaviour {
public:
    void OnFrame() override;

private:
    double sum_ = 0;
    int frames_ = 0;
};

}  // namespace ib
