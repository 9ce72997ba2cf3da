#include "platform/scene/Prefabs.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/scene/SceneParser.h"

namespace ib::Prefabs {

Entity& Instantiate(World& world, const std::string& fileOrName, const Vec3& position, const Quat& rotation,
                    Entity* parent) {
    // Scene fields name the file ("Impact.json", checked to exist); prefab references the bare name.
    constexpr std::string_view kExtension = ".json";
    const std::string name = fileOrName.ends_with(kExtension)
                                 ? fileOrName.substr(0, fileOrName.size() - kExtension.size())
                                 : fileOrName;
    if (!Assets::IsSafeName(name)) throw std::runtime_error("bad prefab name \"" + fileOrName + "\"");
    nlohmann::json doc{{"entities", nlohmann::json::array({{{"prefab", name}}})}};
    SceneParser parser;
    ParsedTree tree;
    std::string error;
    if (!parser.Parse("prefab " + name, doc.dump(), tree, error)) throw std::runtime_error(error);
    Entity& root = *tree.roots.front();
    std::vector<std::unique_ptr<Entity>> roots;
    roots.push_back(std::move(tree.roots.front()));
    world.AdoptAll(std::move(roots), parent, [&] {
        tree.ApplyFixups();
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
    return root;
}

Entity& Instantiate(const std::string& name, const Vec3& position, const Quat& rotation, Entity* parent) {
    return Instantiate(World::Current(), name, position, rotation, parent);
}

}  // namespace ib::Prefabs
