/*
 * Keeps the list of enabled mesh renderers and answers what drawing one needs to know: its flash
 * strength, animator and joint matrices. OnEnable adds the renderer to the list and looks up its
 * animator, and OnDisable undoes both. Joint matrices are made on demand, by asking the
 * ModelRenderer behind paletteSource_ to refill palette_.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/render/ModelRenderer.h"

namespace ib {
namespace {
const bool reflected = [] {
    // A material as a scene value of its own (a skin to swap in), with the renderer's field names.
    Reflect<Material>()
        .Field("color", &Material::color)
        .Asset("texture", &Material::texture, "sprites")
        .Field("emissive", &Material::emissive)
        .Field("metallic", &Material::metallic)
        .Field("roughness", &Material::roughness);
    Reflect<MeshRenderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Asset("texture", &MeshRenderer::texture, "sprites")
        .Field("emissive", &MeshRenderer::emissive)
        .Field("metallic", &MeshRenderer::metallic)
        .Field("roughness", &MeshRenderer::roughness)
        .Field("rim", &MeshRenderer::rim)
        .Field("castShadows", &MeshRenderer::castShadows);
    return true;
}();

std::vector<Ref<MeshRenderer>>& Registry() {
    static std::vector<Ref<MeshRenderer>> renderers;
    return renderers;
}
}  // namespace

void MeshRenderer::OnEnable() {
    Registry().emplace_back(this);
    poser_ = GetComponentInParent<Animator>();
}

void MeshRenderer::OnDisable() {
    Ref<MeshRenderer> self(this);
    // Entries that no longer resolve are dropped in the same pass, so they do not pile up in the
    // list.
    std::erase_if(Registry(), [&](const Ref<MeshRenderer>& r) { return r == self || !r; });
    poser_.Reset();
}

bool MeshRenderer::skinned() const {
    // Looks only at the stored id and does not resolve it.
    return paletteSource_.id().generation != 0;
}

const std::vector<Mat4>& MeshRenderer::skinPalette() const {
    // Must come before the return, as palette_ may still hold the joints of an earlier frame.
    if (ModelRenderer* source = paletteSource_.Get()) source->RefreshPalettes();
    return palette_;
}

void MeshRenderer::SetMaterial(const Material& m) {
    color = m.color;
    texture = m.texture;
    emissive = m.emissive;
    metallic = m.metallic;
    roughness = m.roughness;
}

float MeshRenderer::FlashAmount(double now) const {
    const double age = now - flashStart_;
    // A start later than `now` gives 0 as well. With 0.12 s, an age of 0.03 gives 1 - 0.25 = 0.75.
    if (age < 0 || age >= kFlashSeconds) return 0;
    return static_cast<float>(1 - age / kFlashSeconds);
}

const std::vector<Ref<MeshRenderer>>& MeshRenderer::all() {
    return Registry();
}

Animator* MeshRenderer::poseSource() const {
    return poser_.Get();
}

}  // namespace ib
