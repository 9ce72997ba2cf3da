// Any bytes as an input script: refused with the line that is wrong, or read into commands.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ib::InputScript script;
    std::string error;
    script.Parse("fuzz.jsonl", std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
