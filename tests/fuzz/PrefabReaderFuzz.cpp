// Any bytes as a prefab file, instantiated by a scene that overrides its components.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/SceneParser.h"
#include "support/EveryFieldKind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ib;
    const std::string prefab(reinterpret_cast<const char*>(data), size);
    SceneParser parser;
    parser.SetCheckAssets(false);
    parser.SetPrefabSource([&](const std::string&, std::string& text, std::string&) {
        text = prefab;
        return true;
    });
    // One plain instance and one that overrides with longer arrays and events.
    const char* scenes[] = {
        R"({"entities": [ {"prefab": "P"} ]})",
        R"({"entities": [ {"name": "B", "prefab": "P", "components": [ {"type": "Target"}, {"type": "Everything",
            "points": ["/B", "/B", "/B"], "route": [ {"seen": ["/B", "/B"]}, {} ],
            "onClick": [ {"target": "/B", "component": "Target", "call": "Hit"},
                         {"target": "/B", "component": "Target", "call": "HitBy", "arg": 2} ]} ]} ]})",
    };
    for (const char* scene : scenes) {
        ParsedTree tree;
        std::string error;
        if (parser.Parse("fuzz.json", scene, tree, error)) tree.ApplyFixups();
    }
    return 0;
}
