/*
 * Offers one scene operation, LoadMenuScene, registered by name through reflection, which asks the
 * scene manager for the "MainMenu" scene.
 */
#include "level/TaptoPlayScript.h"

#include "platform/core/Reflection.h"
#include "platform/scene/SceneManager.h"

namespace ib {

void TaptoPlayScript::LoadMenuScene() {
    Scenes::LoadScene("MainMenu");
}

namespace {
const bool reflected = [] {
    Reflect<TaptoPlayScript>().Call("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
    return true;
}();
}  // namespace

}  // namespace ib
