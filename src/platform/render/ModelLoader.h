#pragma once
// Reads glTF 2.0 binary models (.glb) into Model. A bad file fails with its name and what is wrong
// (truncated, not a glTF binary, an accessor outside its buffer, an index past the vertices, a
// joint past its skin, a node that is its own ancestor, ...); nothing read from a file is ever
// trusted as an index. Files in assets/models are read once and shared.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Model.h"

namespace ib {

class ModelLoader {
public:
    /// Reads a .glb held in memory; `name` is what errors call it. False, with `error` set
    /// ("<name>: <what is wrong>") and `out` untouched, when the bytes are not a model we can use.
    /// External buffers and images (URIs to other files) are refused: models are self-contained.
    static bool Read(std::string_view name, std::span<const uint8_t> bytes, Model& out, std::string& error);
    /// Reads a .glb file at `path`.
    static bool ReadFile(const std::string& path, Model& out, std::string& error);
    /// The model file `assetName` in assets/models, read on first use and shared afterwards; null,
    /// with `error` set, when it cannot be read (a failure is remembered too, so a bad file is
    /// reported once and not read again every frame). Safe to call from a loading thread.
    static std::shared_ptr<const Model> Shared(std::string_view assetName, std::string& error);
    /// Splits a reference into a shared model, "<file>#<kind><index>" ("hero.glb#2" for part 2,
    /// "hero.glb#image0" for image 0 with `kind` "image"). False when it is not of that form.
    static bool SplitReference(std::string_view reference, std::string_view kind, std::string_view& file,
                               size_t& index);
    /// Forgets every shared model (tests, asset reloads); models in use stay alive with their users.
    static void ClearShared();
};

}  // namespace ib
