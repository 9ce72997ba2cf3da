/*
 * Builds a variant of the assets in which one level holds a chosen number of identical soldiers.
 * The level scene is parsed and edited in memory: the old soldiers and routes are dropped, and
 * copies of the first soldier are laid out on a grid, each with its own route. Only then is a
 * folder in the system's temporary directory rebuilt from links to the source assets plus the
 * edited scene, so an unusable source scene is reported before anything on disk changes.
 */
#include "SoldierLevel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ib::bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kField = 120;  // [m], square, centred on the hero's spot

// Returns the first child with that name, or null. The pointer leads into the parent's array and
// is invalid once that array is replaced or resized.
json* Child(json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (json& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

json Point(const std::string& name, float x, float z) {
    return {{"name", name}, {"transform", {{"position", {x, 0, z}}}}};
}

}  // namespace

Vec3 SoldierLevel::HeroSpot() {
    return {0, 0, 40};
}

std::string SoldierLevel::Make(int soldiers, const std::string& assetsRoot, std::string& error) {
    const fs::path from(assetsRoot);
    std::ifstream in(from / "scenes" / "GamePlay.json");
    // With exceptions off, a missing file and malformed JSON both come back as a discarded value,
    // caught by the next test.
    json scene = json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("entities")) {
        error = "cannot read " + (from / "scenes" / "GamePlay.json").string();
        return {};
    }
    json* levels = nullptr;
    for (json& e : scene["entities"])
        if (e.value("name", "") == "Levels") levels = &e;
    const std::string levelName = "Level" + std::to_string(kLevel);
    json* level = levels ? Child(*levels, levelName) : nullptr;
    json* model = level ? Child(*level, "Soldier1") : nullptr;
    if (!model) {
        error = "the level scene has no " + levelName + "/Soldier1";
        return {};
    }
    // A copy, because `model` points into the children array that is overwritten below.
    const json soldier = *model;
    json kept = json::array();
    for (json& c : (*level)["children"]) {
        const std::string name = c.value("name", "");
        // `rfind` from position 0 is a prefix test, so Soldier1, Soldier2, Route1 and so on are
        // all dropped and their names are free for the new ones.
        if (name.rfind("Soldier", 0) != 0 && name.rfind("Route", 0) != 0) kept.push_back(c);
    }
    // An even grid over the field: n × n cells, the soldiers filling them row by row.
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(soldiers)))));
    const float cell = kField / static_cast<float>(side);
    const Vec3 centre = HeroSpot();
    const std::string base = "/Levels/" + levelName + "/";
    for (int i = 0; i < soldiers; ++i) {
        // The added 0.5 puts a soldier in the middle of its cell: with 10, the first stands at x =
        // 0 - 60 + 15 = -45 and z = 40 - 60 + 15 = -5.
        const float x = centre.x - kField / 2 + (static_cast<float>(i % side) + 0.5f) * cell;
        const float z = centre.z - kField / 2 + (static_cast<float>(i / side) + 0.5f) * cell;
        const std::string name = "Soldier" + std::to_string(i + 1), route = "Route" + std::to_string(i + 1);
        json r = {{"name", route}, {"children", json::array()}};
        json points = json::array();
        const float corners[4][2] = {{0, 0}, {0, 6}, {6, 6}, {6, 0}};
        for (int k = 0; k < 4; ++k) {
            const std::string p = "P" + std::to_string(k);
            // Subtracting 3 centres the 6-m square on the soldier: x from -48 to -42 for that
            // first one.
            r["children"].push_back(Point(p, x + corners[k][0] - 3, z + corners[k][1] - 3));
            points.push_back(base + route + "/" + p);
        }
        json s = soldier;
        s["name"] = name;
        s["transform"]["position"] = {x, 0, z};
        // The copied components still name the first soldier's route and muzzle by full path, so
        // both are pointed at this copy's own.
        for (json& c : s["components"]) {
            if (c.value("type", "") == "Patrol") c["points"] = points;
            if (c.value("type", "") == "GunScript") c["MuzzleFlash"] = base + name + "/Muzzle";
        }
        kept.push_back(r);
        kept.push_back(s);
    }
    (*level)["children"] = kept;

    // The new folder: every entry linked, the scenes folder rebuilt with the generated level scene.
    const fs::path to = fs::temp_directory_path() / ("ironback-bench-soldiers-" + std::to_string(soldiers));
    try {
        // Clears what an earlier run with the same count left, as `create_symlink` fails on a name
        // that exists. Links are removed without following them, so the source assets stay.
        fs::remove_all(to);
        fs::create_directories(to / "scenes");
        // Targets are made absolute because a relative one would be resolved from the new folder.
        // `scenes` has to be a real folder: through a link, the generated scene would overwrite
        // the source.
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "scenes")
                fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(from / "scenes"))
            if (entry.path().filename() != "GamePlay.json")
                fs::create_symlink(fs::absolute(entry.path()), to / "scenes" / entry.path().filename());
    } catch (const fs::filesystem_error& e) {
        error = e.what();
        return {};
    }
    std::ofstream out(to / "scenes" / "GamePlay.json", std::ios::binary | std::ios::trunc);
    out << scene.dump();
    if (!out) {
        error = "cannot write " + (to / "scenes" / "GamePlay.json").string();
        return {};
    }
    return to.string();
}

}  // namespace ib::bench
