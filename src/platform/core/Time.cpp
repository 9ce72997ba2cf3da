/*
 * Gives access to the clock of the newest live world, for game code through Time and for the
 * sequence awaiters through the two SequenceClock functions. Each of these goes through
 * World::Current, which throws when there is no world. Sequence's owning move and destructor are
 * defined here too.
 */
#include "platform/core/Time.h"

#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace ib {

namespace Time {
float Delta() {
    return World::Current().clock().delta;
}
float UnscaledDelta() {
    return World::Current().clock().unscaledDelta;
}
double Now() {
    return World::Current().clock().time;
}
double Unscaled() {
    return World::Current().clock().unscaledTime;
}
float Scale() {
    return World::Current().clock().timeScale;
}
void SetScale(float scale) {
    World::Current().SetTimeScale(scale);
}
float FixedDelta() {
    return World::Current().clock().fixedDelta;
}
int64_t FrameCount() {
    return World::Current().clock().frame;
}
}  // namespace Time

int64_t SequenceClockFrame() {
    return World::Current().clock().frame;
}
double SequenceClockTime() {
    return World::Current().clock().time;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // The coroutine held so far would leak if its handle were just overwritten.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

}  // namespace ib
