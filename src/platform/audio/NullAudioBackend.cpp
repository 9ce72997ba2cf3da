/*
 * Accepts any format and only adds up submitted frame counts.
 */
#include "platform/audio/NullAudioBackend.h"

namespace ib {

bool NullAudioBackend::Open(int, int) {
    return true;
}

void NullAudioBackend::Submit(const float*, size_t frames) {
    frames_ += frames;
}

}  // namespace ib
