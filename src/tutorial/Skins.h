#pragma once
// The hero's skins for the level about to be played: half a second of game time after the scene
// starts, the gorilla skin panel shows with the controls and the in-game interface hidden; the
// gorilla choice leads to the robot panel, and the robot choice brings the controls back. The first
// skin of each pair keeps the scene's look, the second swaps the renderers' material, and the models
// showing the form to the model file of that look. Nothing is stored: every level start offers both
// panels again.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace ib {

class MeshRenderer;
class ModelRenderer;

class Skins : public Behaviour {
public:
    /// The second gorilla skin.
    Material gorilla1;
    /// The second robot skin.
    Material robot1;
    // The engine has no separate skinned renderer: the bodies are MeshRenderers like any other part.
    Ref<MeshRenderer> gorilla;
    Ref<MeshRenderer> robot;
    /// Further renderers with the gorilla's look, seen while the hero transforms.
    std::vector<Ref<MeshRenderer>> gorillaTranformation;
    /// The renderer with the robot's look while the hero transforms.
    Ref<MeshRenderer> robotTranformation;
    /// The models showing each form (optional), rebuilt from gorillaModel1 / robotModel1 for the second look.
    std::vector<Ref<ModelRenderer>> gorillaModels;
    std::vector<Ref<ModelRenderer>> robotModels;
    std::string gorillaModel1;
    std::string robotModel1;
    Ref<Entity> skinSelectionPanel_Gorilla;
    Ref<Entity> skinSelectionPanel_Robot;
    /// The on-screen controls.
    Ref<Entity> controlCanvas;
    /// The in-game user interface.
    Ref<Entity> uiCanvas;
    /// Whether a gorilla skin was chosen in this scene.
    bool gorillaDone = false;

    /// Shows the gorilla panel until a gorilla skin is chosen, the robot panel after.
    void CheckSkinSettings();
    void ShowGorillaSelection();
    void ShowRobotSelection();
    /// The gorilla panel's buttons: keep the scene's look, or take gorilla1.
    void OnClick_SelectGorilla1();
    void OnClick_SelectGorilla2();
    /// The robot panel's buttons: keep the scene's look, or take robot1.
    void OnClick_SelectRobot1();
    void OnClick_SelectRobot2();

    void OnStart() override;
    void OnDestroy() override;

private:
    void HideControls();
    void ShowControls();
    void GiveKeysBack();
    bool holdingKeys_ = false;  // the keys are held off while a panel shows
    bool keysBefore_ = true;    // and were on before
};

}  // namespace ib
