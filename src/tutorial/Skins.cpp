/*
 * Leads the player through two skin choices and applies the chosen looks to renderers and models.
 * CheckSkinSettings is scheduled at the start and called again by both gorilla handlers, with
 * gorillaDone deciding which panel opens. Opening a panel hides the controls and turns desktopKeys
 * off; the robot handlers end the choice and restore them. The saved key state spans both panels,
 * and OnDestroy restores it if the choice is cut short.
 */
#include "tutorial/Skins.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace ib {
namespace {
// A reference that resolves to nothing is skipped, so a missing part does not stop the others from
// changing.
void Swap(const Ref<MeshRenderer>& part, const Material& look) {
    if (MeshRenderer* r = part.Get()) r->SetMaterial(look);
}
// An empty file name leaves the models as they are. Models already on the requested file are
// skipped too, so Build runs only where the name has changed.
void Swap(const std::vector<Ref<ModelRenderer>>& models, const std::string& file) {
    if (file.empty()) return;
    for (const Ref<ModelRenderer>& ref : models)
        if (ModelRenderer* m = ref.Get(); m && m->model != file) {
            m->model = file;
            m->Build();
        }
}
}  // namespace

void Skins::OnStart() {
    // The method is scheduled by name, so this string must match its Call entry in the
    // registration below.
    Schedule("CheckSkinSettings", 0.5f);
}

void Skins::CheckSkinSettings() {
    if (!gorillaDone)
        ShowGorillaSelection();
    else
        ShowRobotSelection();
}

void Skins::ShowGorillaSelection() {
    skinSelectionPanel_Gorilla->SetActive(true);
    HideControls();
}

void Skins::ShowRobotSelection() {
    skinSelectionPanel_Robot->SetActive(true);
    HideControls();
}

void Skins::OnClick_SelectGorilla1() {
    skinSelectionPanel_Gorilla->SetActive(false);
    // Must be set before CheckSkinSettings runs, or the gorilla panel would open again instead of
    // the robot one.
    gorillaDone = true;
    CheckSkinSettings();
}

void Skins::OnClick_SelectGorilla2() {
    skinSelectionPanel_Gorilla->SetActive(false);
    // The body, the transformation parts and the models all change here, so that the gorilla keeps
    // one look before and during a transformation.
    Swap(gorilla, gorilla1);
    for (const Ref<MeshRenderer>& part : gorillaTranformation) Swap(part, gorilla1);
    Swap(gorillaModels, gorillaModel1);
    gorillaDone = true;
    CheckSkinSettings();
}

void Skins::OnClick_SelectRobot1() {
    skinSelectionPanel_Robot->SetActive(false);
    // The robot choice is the last one, so the controls return here and no further check is made.
    ShowControls();
}

void Skins::OnClick_SelectRobot2() {
    skinSelectionPanel_Robot->SetActive(false);
    Swap(robot, robot1);
    Swap(robotTranformation, robot1);
    Swap(robotModels, robotModel1);
    ShowControls();
}

void Skins::HideControls() {
    controlCanvas->SetActive(false);
    uiCanvas->SetActive(false);
    // The choice is modal: the keys and the pad's stick do not walk the hero behind the panels.
    InputSystem& input = InputSystem::Of(world());
    // This runs once for each panel, but only the first call may save the setting. If the keys
    // were on, the first call saves true and writes false; saving again at the robot panel would
    // store that false, and the keys would stay off afterwards.
    if (!holdingKeys_) {
        keysBefore_ = input.desktopKeys;
        holdingKeys_ = true;
    }
    input.desktopKeys = false;
}

void Skins::ShowControls() {
    controlCanvas->SetActive(true);
    uiCanvas->SetActive(true);
    GiveKeysBack();
}

void Skins::GiveKeysBack() {
    // Without a hold there is nothing to restore, and writing keysBefore_ could overwrite a
    // setting made elsewhere. This also makes the call from OnDestroy do nothing once ShowControls
    // has given the keys back.
    if (!holdingKeys_) return;
    InputSystem::Of(world()).desktopKeys = keysBefore_;
    holdingKeys_ = false;
}

void Skins::OnDestroy() {
    // A scene left in the middle of the choice leaves the keys as they were before it.
    GiveKeysBack();
}

namespace {
const bool reflected = [] {
    Reflect<Skins>()
        .Field("gorilla1", &Skins::gorilla1)
        .Field("robot1", &Skins::robot1)
        .Field("gorilla", &Skins::gorilla)
        .Field("robot", &Skins::robot)
        .Field("gorillaTranformation", &Skins::gorillaTranformation)
        .Field("robotTranformation", &Skins::robotTranformation)
        .Field("gorillaModels", &Skins::gorillaModels)
        .Field("robotModels", &Skins::robotModels)
        .Asset("gorillaModel1", &Skins::gorillaModel1, "models")
        .Asset("robotModel1", &Skins::robotModel1, "models")
        .Field("skinSelectionPanel_Gorilla", &Skins::skinSelectionPanel_Gorilla)
        .Field("skinSelectionPanel_Robot", &Skins::skinSelectionPanel_Robot)
        .Field("controlCanvas", &Skins::controlCanvas)
        .Field("uiCanvas", &Skins::uiCanvas)
        .Call("CheckSkinSettings", &Skins::CheckSkinSettings)
        .Call("ShowGorillaSelection", &Skins::ShowGorillaSelection)
        .Call("ShowRobotSelection", &Skins::ShowRobotSelection)
        .Call("OnClick_SelectGorilla1", &Skins::OnClick_SelectGorilla1)
        .Call("OnClick_SelectGorilla2", &Skins::OnClick_SelectGorilla2)
        .Call("OnClick_SelectRobot1", &Skins::OnClick_SelectRobot1)
        .Call("OnClick_SelectRobot2", &Skins::OnClick_SelectRobot2);
    return true;
}();
}  // namespace

}  // namespace ib
