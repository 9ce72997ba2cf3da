// Checks every scene and prefab file under the assets folder: each must load without error.
// Usage: validate-scenes [ASSETS_DIR]. Prints one line per bad file; exits 1 if any.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneParser.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace ib;
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("assets");
    // The root is set before the scene list is loaded. A list that fails to load ends the run at
    // once, because the last check needs its names.
    Assets::SetRoot(root);
    World world;
    std::string error;
    SceneManager scenes(world);
    if (!scenes.LoadList(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "prefabs"}) {
        fs::path dir = root / folder;
        // A missing folder is skipped and does not count as an error.
        if (!fs::exists(dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(dir))
            if (f.is_regular_file() && f.path().extension() == ".json" && f.path().filename() != "list.json")
                files.push_back(f.path());
    }
    // Directory iteration has no specified order, so sorting keeps the report the same between
    // runs.
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const auto& f : files) {
        SceneParser parser;
        ParsedTree tree;
        std::string text;
        bool ok;
        if (f.parent_path().filename() == "prefabs") {
            // A prefab is checked as an instance of itself.
            std::string name = fs::relative(f, root / "prefabs").replace_extension().string();
            // For prefabs/tree.json the name is "tree", and the parsed text is a scene with one
            // entity that uses that prefab.
            ok = parser.Parse(f.string(), R"({"entities":[{"prefab":")" + name + R"("}]})", tree, error);
        } else {
            ok = parser.ParseFile(f.string(), tree, error);
        }
        if (!ok) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++bad;
        }
    }
    // The reverse check: a name in the list without a scene file counts as an error, though not
    // among the files checked.
    for (const auto& name : scenes.scenes())
        if (!fs::exists(root / "scenes" / (name + ".json"))) {
            std::fprintf(stderr, "%s: scene \"%s\" of the list has no file\n",
                         (root / "scenes/list.json").c_str(), name.c_str());
            ++bad;
        }
    std::printf("%zu files checked, %d with errors\n", files.size(), bad);
    return bad == 0 ? 0 : 1;
}
