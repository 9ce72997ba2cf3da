/*
 * Builds copies of prefabs from one cache of parsed files shared by the whole process. Instantiate
 * strips and checks the name, Load finds or fills the cache entry, ReadPrefabDocument turns its
 * document into a ParsedTree, and the world adopts that tree. Prefabs nested in it come through
 * NestedSource, which goes back to Load and hands out the entry's text. Nothing here locks the
 * cache, so two threads must not use it at once.
 */
#include "platform/scene/Prefabs.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/scene/JsonTextImpl.h"
#include "platform/scene/SceneReaderImpl.h"

namespace ib::Prefabs {

namespace {

// One prefab file, read and parsed once: later copies are built from the document in memory.
struct CachedPrefab {
    std::string file;  // "prefabs/NAME.json", as messages name it
    std::string text;  // for prefabs that nest it
    nlohmann::json doc;
    bool assetsChecked = false;
};

// Together with std::equal_to<> this lets find take a string_view as it is, so a lookup that hits
// builds no std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Cache {
    std::filesystem::path::string_type root;  // the assets root the entries were read from
    std::unordered_map<std::string, CachedPrefab, NameHash, std::equal_to<>> entries;
    long long fileReads = 0;
    SceneParser::PrefabSource nested;  // serves prefabs inside prefabs from the cache as well
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

CachedPrefab& Load(std::string_view name) {
    Cache& cache = TheCache();
    // Entries are keyed by bare name, and "Impact" under another assets root is another file, so a
    // changed root empties the cache first.
    if (cache.root != Assets::Root().native()) {
        cache.entries.clear();
        cache.root = Assets::Root().native();
    }
    if (auto it = cache.entries.find(name); it != cache.entries.end()) return it->second;
    CachedPrefab entry;
    entry.file = "prefabs/" + std::string(name) + ".json";
    const std::string path = Assets::PathOf("prefabs", std::string(name) + ".json").string();
    std::ifstream in(path, std::ios::binary);
    // Counted before the open is checked; as a failed load stores no entry, a missing file is
    // tried and counted again on each call.
    ++cache.fileReads;
    if (!in)
        throw std::runtime_error("prefab \"" + std::string(name) + "\" cannot be loaded: " + path +
                                 ": cannot be read");
    entry.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string error;
    if (!ParseJsonText(entry.file, entry.text, entry.doc, error)) throw std::runtime_error(error);
    return cache.entries.emplace(std::string(name), std::move(entry)).first->second;
}

const SceneParser::PrefabSource& NestedSource() {
    Cache& cache = TheCache();
    if (!cache.nested)
        cache.nested = [](const std::string& name, std::string& text, std::string& error) {
            if (!Assets::IsSafeName(name)) return false;
            // A prefab source reports trouble by returning false with a text, so what Load throws
            // is turned into that here.
            try {
                text = Load(name).text;
                return true;
            } catch (const std::exception& e) {
                error = e.what();
                return false;
            }
        };
    return cache.nested;
}

}  // namespace

Entity& Instantiate(World& world, const std::string& fileOrName, const Vec3& position, const Quat& rotation,
                    Entity* parent) {
    // Scene fields name the file ("Impact.json", checked to exist); prefab references the bare name.
    constexpr std::string_view kExtension = ".json";
    std::string_view name = fileOrName;
    if (name.ends_with(kExtension)) name.remove_suffix(kExtension.size());
    if (!Assets::IsSafeName(name)) throw std::runtime_error("bad prefab name \"" + fileOrName + "\"");
    // This reference stays good while nested prefabs add entries during the read: an unordered_map
    // that grows does not move its elements.
    CachedPrefab& prefab = Load(name);
    ParsedTree tree;
    try {
        // Asset names are checked against the disk on the first copy only.
        ReadPrefabDocument(prefab.doc, prefab.file, NestedSource(), !prefab.assetsChecked, tree);
    } catch (const SceneParseError& e) {
        throw std::runtime_error(e.message);
    }
    // Reached only when the read succeeded, so after a failed first copy the next one checks the
    // asset names again.
    prefab.assetsChecked = true;
    // Taken while the tree still has its roots, as the list is given away in the next step.
    Entity& root = *tree.roots.front();
    world.AdoptAll(std::move(tree.roots), parent, [&] {
        tree.ApplyFixups();
        // The caller's placing replaces the position and rotation the file gave the root.
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
    return root;
}

Entity& Instantiate(const std::string& name, const Vec3& position, const Quat& rotation, Entity* parent) {
    return Instantiate(World::Current(), name, position, rotation, parent);
}

long long FileReads() {
    return TheCache().fileReads;
}

// The read count and the nested source stay, so FileReads goes on counting from where it was.
void ForgetCached() {
    TheCache().entries.clear();
}

}  // namespace ib::Prefabs
