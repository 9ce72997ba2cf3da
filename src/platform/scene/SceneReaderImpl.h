#pragma once
// The scene reader behind SceneParser (nlohmann::json inside the scene library only).

#include <atomic>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/SceneParser.h"

namespace ib {

/// A fault in a scene document: "FILE: /json/path: what".
struct SceneParseError {
    std::string message;
};

/// Reads `doc` (a scene when `prefabDepth` is 0) into `out`. Throws SceneParseError.
void ReadSceneDocument(const nlohmann::json& doc, const std::string& file,
                       const SceneParser::PrefabSource& prefabs, bool checkAssets,
                       std::atomic<float>* progress, int prefabDepth, ParsedTree& out);
/// Reads a prefab file's document `doc` (exactly one root entity) into `out`. Throws SceneParseError.
void ReadPrefabDocument(const nlohmann::json& doc, const std::string& file,
                        const SceneParser::PrefabSource& prefabs, bool checkAssets, ParsedTree& out);

}  // namespace ib
