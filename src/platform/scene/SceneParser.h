#pragma once
// Reads scene and prefab files (JSON) into entity trees built outside the world, ready to be adopted.
// Safe to run on a worker thread: it touches no world and issues no ids.
//
// A file is { "entities": [ entity, ... ] } (a prefab holds exactly one root entity), where
//   entity = { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//              "navigationStatic": false,
//              "transform": { "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z] },
//              "prefab": "Enemy" (instance of assets/prefabs/Enemy.json; the keys here override it),
//              "components": [ { "type": "Health", "startingHealth": 100 }, ... ],
//              "children": [ entity, ... ] }
// References are entity paths inside the same file ("/Player/Gorilla") or
// { "entity": path, "component": "Health" }; events are arrays of
// { "target": path, "component": "LevelSelect", "call": "PlayLevel", "arg": 3 }.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Entity.h"

namespace ib {

struct TypeDesc;

/// A reference field to set once the tree has ids.
struct RefFixup {
    const TypeDesc* desc = nullptr;  // EntityRef or ComponentRef
    void* field = nullptr;           // the Ref inside its (heap-allocated) owner
    Object* target = nullptr;        // the entity or component it points at
};

/// The result of parsing one file.
struct ParsedTree {
    std::vector<std::unique_ptr<Entity>> roots;
    std::vector<RefFixup> fixups;
    /// Sets every reference; call after the roots were registered with a world.
    void ApplyFixups() const;
};

class SceneParser {
public:
    /// Reads a prefab file's text from assets/prefabs/<name>.json (name without ".json").
    using PrefabSource = std::function<bool(const std::string& name, std::string& text, std::string& error)>;

    SceneParser();
    /// How prefab instances find their files (default: the assets folder).
    void SetPrefabSource(PrefabSource source) { prefabs_ = std::move(source); }
    /// Whether asset names must name existing files [default true].
    void SetCheckAssets(bool on) { checkAssets_ = on; }
    /// Receives progress in [0, 1] while entities are read (for background loads).
    void SetProgress(std::atomic<float>* progress) { progress_ = progress; }

    /// Parses `text` (the contents of `file`, named in messages). On error returns false, `error`
    /// names the file, the JSON path and what was expected, and `out` holds nothing.
    bool Parse(const std::string& file, const std::string& text, ParsedTree& out, std::string& error);
    /// Reads and parses a file from disk.
    bool ParseFile(const std::string& path, ParsedTree& out, std::string& error);

private:
    PrefabSource prefabs_;
    bool checkAssets_ = true;
    std::atomic<float>* progress_ = nullptr;
    int prefabDepth_ = 0;
};

}  // namespace ib
