/*
 * Turns a path or a JSON text into a ParsedTree. ParseFile loads the bytes and passes them to
 * Parse, which builds the JSON document and hands it to ReadSceneDocument. The reader reports
 * errors by throwing; Parse turns them into a false return with a message and empties the tree, so
 * a failed parse leaves no half-built entities.
 */
#include "platform/scene/SceneParser.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Reflection.h"
#include "platform/scene/JsonTextImpl.h"
#include "platform/scene/SceneReaderImpl.h"

namespace ib {
namespace {

using json = nlohmann::json;

bool ReadFileText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace

void ParsedTree::ApplyFixups() const {
    for (const auto& f : fixups) f.desc->setRef(f.field, f.target);
}

SceneParser::SceneParser() {
    // Installed as a callable so that SetPrefabSource can replace it; InstantiatePrefab calls it
    // with the bare prefab name, and ".json" is added here.
    prefabs_ = [](const std::string& name, std::string& text, std::string& error) {
        return ReadFileText(Assets::PathOf("prefabs", name + ".json").string(), text, error);
    };
}

bool SceneParser::Parse(const std::string& file, const std::string& text, ParsedTree& out,
                        std::string& error) {
    out = ParsedTree{};
    json doc;
    if (!ParseJsonText(file, text, doc, error)) return false;
    try {
        ReadSceneDocument(doc, file, prefabs_, checkAssets_, progress_, prefabDepth_, out);
    } catch (const SceneParseError& e) {
        out = ParsedTree{};
        error = e.message;
        return false;
    } catch (const std::exception& e) {
        out = ParsedTree{};
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

bool SceneParser::ParseFile(const std::string& path, ParsedTree& out, std::string& error) {
    std::string text;
    if (!ReadFileText(path, text, error)) return false;
    return Parse(path, text, out, error);
}

}  // namespace ib
