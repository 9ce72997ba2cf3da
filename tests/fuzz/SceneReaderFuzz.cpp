// Any bytes as a scene file: the reader refuses them or builds a tree whose fix-ups can be applied.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/SceneParser.h"
#include "support/EveryFieldKind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ib;
    SceneParser parser;
    parser.SetCheckAssets(false);
    // Prefab instances read one fixed prefab, so fuzzed scenes also exercise overrides.
    parser.SetPrefabSource([](const std::string&, std::string& text, std::string&) {
        text = R"({"entities": [ {"name": "P", "components": [ {"type": "Everything", "points": ["/P/C"],
                  "route": [ {"seen": ["/P"]} ], "onClick": [ {"target": "/P/C", "component": "Target", "call": "Hit"} ]} ],
                  "children": [ {"name": "C", "components": [ {"type": "Target"} ]} ]} ]})";
        return true;
    });
    ParsedTree tree;
    std::string error;
    if (parser.Parse("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), tree, error))
        tree.ApplyFixups();  // every fix-up must point at live storage (AddressSanitizer checks)
    return 0;
}
