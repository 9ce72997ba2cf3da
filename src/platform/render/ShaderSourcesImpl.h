#pragma once
// The renderer's GLSL, written once for both OpenGL 3.3 core and OpenGL ES 3.0: the bodies avoid
// what either lacks, and Compose puts the matching version line and precisions on top.

#include <string>
#include <vector>

namespace ib::shaders {

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* defines = "";  // lines put between the version line and the bodies
};

/// Every program the renderer builds: "lit", "lit_skinned", "shadow", "shadow_skinned", "sky",
/// "particle", "line", "overlay".
const std::vector<ProgramSource>& All();
/// One of All() by name; throws std::out_of_range.
const ProgramSource& Get(const std::string& name);
/// A full shader source: the version line for the context (`es`: "300 es", else "330 core") and,
/// for ES, default precisions, then `defines`, then `body`.
std::string Compose(const char* body, bool es, const char* defines = "");

}  // namespace ib::shaders
