#include "tutorial/Skins.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/render/MeshRenderer.h"

namespace ib {

void Skins::OnStart() { Schedule("CheckSkinSettings", 0.5f); }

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
    gorillaDone = true;
    CheckSkinSettings();
}

void Skins::OnClick_SelectGorilla2() {
    skinSelectionPanel_Gorilla->SetActive(false);
    gorilla->SetMaterial(gorilla1);
    for (const Ref<MeshRenderer>& part : gorillaTranformation) part->SetMaterial(gorilla1);
    gorillaDone = true;
    CheckSkinSettings();
}

void Skins::OnClick_SelectRobot1() {
    skinSelectionPanel_Robot->SetActive(false);
    ShowControls();
}

void Skins::OnClick_SelectRobot2() {
    skinSelectionPanel_Robot->SetActive(false);
    robot->SetMaterial(robot1);
    robotTranformation->SetMaterial(robot1);
    ShowControls();
}

void Skins::HideControls() {
    controlCanvas->SetActive(false);
    uiCanvas->SetActive(false);
}

void Skins::ShowControls() {
    controlCanvas->SetActive(true);
    uiCanvas->SetActive(true);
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
