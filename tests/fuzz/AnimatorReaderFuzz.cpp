// Any bytes as an animator file: refused with an AnimatorFileError, or read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ib::AnimatorController::Parse("fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ib::AnimatorFileError&) {
    }
    return 0;
}
