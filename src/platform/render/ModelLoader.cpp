/*
 * Turns .glb bytes into a Model and caches the outcome by asset name. Shared looks in its two maps
 * first, then checks the name and calls ReadFile, which loads the bytes and passes them to Read;
 * there tinygltf parses them and GltfReader converts the document. Failures come back as false or
 * null with `error` set. Shared and ClearShared hold one mutex while they use the maps, so they
 * may run on different threads.
 */
#include "platform/render/ModelLoader.h"

#include <tiny_gltf.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>

#include "platform/core/Assets.h"
#include "platform/render/GltfReaderImpl.h"

namespace ib {
namespace {
// Models are self-contained: a file that points at other files is refused rather than followed
// (a URI could name any path on the machine).
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to another file (\"" + path + "\"); models must hold all their data";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// The mutex guards both maps. std::less<> lets them be searched with a string_view without
// building a string.
struct SharedModels {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models;
    std::map<std::string, std::string, std::less<>> failures;
};
SharedModels& Shared() {
    static SharedModels shared;
    return shared;
}
}  // namespace

bool ModelLoader::Read(std::string_view name, std::span<const uint8_t> bytes, Model& out,
                       std::string& error) {
    const std::string file(name);
    // tinygltf takes the length as an unsigned int, and the cast below would wrap: 4294967300
    // bytes would be passed as 4.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = file + ": too large";
        return false;
    }
    tinygltf::TinyGLTF gltf;
    gltf.SetFsCallbacks({&NoFileExists, &SamePath, &NoRead, &NoWrite, nullptr});
    tinygltf::Model doc;
    std::string err, warn;
    if (!gltf.LoadBinaryFromMemory(&doc, &err, &warn, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()))) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = file + ": not a readable glTF binary (" + (err.empty() ? "no reason given" : err) + ")";
        return false;
    }
    GltfReader reader(doc);
    // Filled separately and moved into `out` only after Convert succeeds, so a failed read leaves
    // the caller's model as it was.
    Model model;
    if (!reader.Convert(model)) {
        error = file + ": " + reader.error();
        return false;
    }
    model.file = file;
    out = std::move(model);
    return true;
}

bool ModelLoader::ReadFile(const std::string& path, Model& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(path, bytes, out, error);
}

std::shared_ptr<const Model> ModelLoader::Shared(std::string_view assetName, std::string& error) {
    // Qualified, because the member function of the same name hides the one in the namespace.
    SharedModels& shared = ::ib::Shared();
    // Held through the read, so two threads asking for one file do not both load it; a request for
    // another file waits as well.
    std::lock_guard lock(shared.mutex);
    if (auto it = shared.models.find(assetName); it != shared.models.end()) return it->second;
    if (auto it = shared.failures.find(assetName); it != shared.failures.end()) {
        error = it->second;
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    if (!Assets::IsSafeName(assetName)) {
        error = "not a file name inside assets/models: \"" + std::string(assetName) + "\"";
    } else if (ReadFile(Assets::PathOf("models", assetName).string(), *model, error)) {
        shared.models.emplace(std::string(assetName), model);
        return model;
    }
    shared.failures.emplace(std::string(assetName), error);
    return nullptr;
}

bool ModelLoader::SplitReference(std::string_view reference, std::string_view kind, std::string_view& file,
                                 size_t& index) {
    // The last '#' counts, so a file name may contain one itself: "a#b.glb#2" gives "a#b.glb" and
    // 2.
    const size_t hash = reference.rfind('#');
    if (hash == std::string_view::npos) return false;
    const std::string_view rest = reference.substr(hash + 1);
    if (!rest.starts_with(kind) || rest.size() == kind.size()) return false;
    const char* first = rest.data() + kind.size();
    const char* last = rest.data() + rest.size();
    auto [end, status] = std::from_chars(first, last, index);
    // The digits must reach the end, so "#2x" fails here, as does a number too large for size_t.
    // `index` may already have been written by then; `file` is set only on success.
    if (status != std::errc() || end != last) return false;
    file = reference.substr(0, hash);
    return true;
}

void ModelLoader::ClearShared() {
    SharedModels& shared = ::ib::Shared();
    std::lock_guard lock(shared.mutex);
    shared.models.clear();
    // Failures go too, so a file that has since been corrected is read again.
    shared.failures.clear();
}

}  // namespace ib
