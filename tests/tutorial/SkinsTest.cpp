/*
 * Plays through the skin choice of a level with a real scene, from the delayed first panel to the
 * return of the controls. The fixture parses the scene text, hands its entities to a TestWorld and
 * remembers the materials the scene started with. Tests then step game time until the gorilla
 * panel opens and call the button handlers directly, gorilla before robot. After each call they
 * look at which entities are active and which material or model file the renderers hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/SceneParser.h"
#include "support/TestWorld.h"
#include "tutorial/Skins.h"

using namespace ib;

namespace {

// The hero's renderers, both skin panels and both canvases, as a level scene gives them.
constexpr const char* kScene = R"({ "entities": [
  { "name": "Player", "children": [
      { "name": "Gorilla", "components": [ { "type": "MeshRenderer", "color": "#553322" } ] },
      { "name": "Robot", "active": false, "components": [ { "type": "MeshRenderer", "color": "#8899AA" } ] },
      { "name": "Transformation", "active": false, "children": [
          { "name": "GorillaBody", "components": [ { "type": "MeshRenderer", "color": "#553322" } ] },
          { "name": "GorillaHead", "components": [ { "type": "MeshRenderer", "color": "#553322" } ] },
          { "name": "RobotBody", "components": [ { "type": "MeshRenderer", "color": "#8899AA" } ] } ] } ] },
  { "name": "Controls" },
  { "name": "UI" },
  { "name": "GorillaSkins", "active": false },
  { "name": "RobotSkins", "active": false },
  { "name": "Skins", "components": [
      { "type": "Skins",
        "gorilla1": { "color": "#FFFFFF", "texture": "gorilla_gold.png" },
        "robot1": { "color": "#FF0000", "emissive": "#000040" },
        "gorilla": "/Player/Gorilla",
        "robot": "/Player/Robot",
        "gorillaTranformation": [ "/Player/Transformation/GorillaBody", "/Player/Transformation/GorillaHead" ],
        "robotTranformation": "/Player/Transformation/RobotBody",
        "skinSelectionPanel_Gorilla": "/GorillaSkins",
        "skinSelectionPanel_Robot": "/RobotSkins",
        "controlCanvas": "/Controls",
        "uiCanvas": "/UI" } ] }
] })";

class SkinSelection : public ::testing::Test {
protected:
    void SetUp() override {
        SceneParser parser;
        // With asset checks off, the scene can name a texture without the parser asking for the
        // file.
        parser.SetCheckAssets(false);
        ParsedTree tree;
        std::string error;
        ASSERT_TRUE(parser.Parse("level.json", kScene, tree, error)) << error;
        // The roots are moved out of tree, yet the callback still uses tree for its fixups, so
        // tree has to outlive the call. The fixups matter because the Skins component refers to
        // other entities by path.
        t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
        skins = &At("/Skins").RequireComponent<Skins>();
        // Taken before any test presses a button, as the reference for "unchanged".
        sceneGorilla = Look("/Player/Gorilla");
        sceneRobot = Look("/Player/Robot");
    }
    // The path must name an entity of the scene, since the result is dereferenced directly.
    // Inactive entities are found as well, such as /Player/Robot.
    Entity& At(const char* path) { return *t.world.Find(path); }
    // Returns a copy, so a material remembered earlier does not change when the renderer's is
    // swapped.
    Material Look(const char* path) { return At(path).RequireComponent<MeshRenderer>().material(); }
    bool Shown(const char* path) { return At(path).activeSelf(); }
    bool ControlsShown() {
        EXPECT_EQ(Shown("/Controls"), Shown("/UI")) << "the controls and the interface go together";
        return Shown("/Controls");
    }
    // Every renderer of one look: the form's body and its transformation parts.
    void ExpectGorillaLook(const Material& m) {
        for (const char* p :
             {"/Player/Gorilla", "/Player/Transformation/GorillaBody", "/Player/Transformation/GorillaHead"})
            EXPECT_EQ(Look(p), m) << p;
    }
    void ExpectRobotLook(const Material& m) {
        for (const char* p : {"/Player/Robot", "/Player/Transformation/RobotBody"})
            EXPECT_EQ(Look(p), m) << p;
    }

    test::TestWorld t;
    // Points at the component owned by the world in t, so it is valid only as long as t.
    Skins* skins = nullptr;
    Material sceneGorilla, sceneRobot;
};

TEST_F(SkinSelection, GorillaPanelThenRobotPanelThenPlayWithTheControlsHiddenUntilTheEnd) {
    // The first frame only starts the scene and does not count towards the half-second delay. Four
    // more frames make 0.4 s with the panel still closed, and the fifth reaches 0.5 s and opens
    // it.
    t.Step(0.1);     // the scene starts
    t.Step(0.1, 4);  // 0.4 s later
    EXPECT_FALSE(Shown("/GorillaSkins"));
    EXPECT_TRUE(ControlsShown());
    t.Step(0.1);
    EXPECT_TRUE(Shown("/GorillaSkins"));
    EXPECT_FALSE(ControlsShown());

    skins->OnClick_SelectGorilla1();
    EXPECT_FALSE(Shown("/GorillaSkins"));
    EXPECT_TRUE(Shown("/RobotSkins"));
    EXPECT_FALSE(ControlsShown());

    skins->OnClick_SelectRobot1();
    EXPECT_FALSE(Shown("/RobotSkins"));
    EXPECT_TRUE(ControlsShown());
    // The first choice of each form keeps the look the scene came with, so nothing may have been
    // swapped.
    ExpectGorillaLook(sceneGorilla);
    ExpectRobotLook(sceneRobot);

    skins->CheckSkinSettings();  // a later call from the scene offers the robot skins again
    EXPECT_FALSE(Shown("/GorillaSkins"));
    EXPECT_TRUE(Shown("/RobotSkins"));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(SkinSelection, SecondSkinsSwapTheMaterialOfEveryRendererOfTheirLook) {
    // One frame starts the scene and the second covers the whole delay of 0.5 s.
    t.Step(0.5, 2);
    ASSERT_TRUE(Shown("/GorillaSkins"));
    // The field gorilla1 is the skin of the second button, as the first button keeps the scene's
    // own material; robot1 works the same way. Checking two parsed values first makes sure that
    // the later comparisons are not between default materials.
    const Material gorillaSkin = skins->gorilla1, robotSkin = skins->robot1;
    EXPECT_EQ(gorillaSkin.texture, "gorilla_gold.png");
    EXPECT_EQ(robotSkin.color, Color::Red());

    skins->OnClick_SelectGorilla2();
    ExpectGorillaLook(gorillaSkin);
    // Choosing a gorilla skin must leave the robot alone until its own panel is answered.
    ExpectRobotLook(sceneRobot);
    EXPECT_TRUE(Shown("/RobotSkins"));

    skins->OnClick_SelectRobot2();
    ExpectRobotLook(robotSkin);
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(SkinSelection, SecondGorillaSkinWithoutTransformationPartsChangesOnlyTheBody) {
    // An empty list is a valid setting: the body still changes, the parts keep the scene's
    // material, and the choice moves on to the robot panel.
    skins->gorillaTranformation.clear();
    t.Step(0.5, 2);
    skins->OnClick_SelectGorilla2();
    EXPECT_EQ(Look("/Player/Gorilla"), skins->gorilla1);
    EXPECT_EQ(Look("/Player/Transformation/GorillaBody"), sceneGorilla);
    EXPECT_EQ(Look("/Player/Transformation/GorillaHead"), sceneGorilla);
    EXPECT_TRUE(Shown("/RobotSkins"));
}

TEST_F(SkinSelection, SecondLooksRebuildTheFormsModelsFromTheirFiles) {
    // Forms shown by models only: no material to swap, the model file of the look instead.
    skins->gorilla = {};
    // The material references are emptied as well, so the handlers have to cope with forms that
    // have no mesh renderer at all.
    skins->gorillaTranformation.clear();
    skins->robot = {};
    skins->robotTranformation = {};
    auto& gorilla = t.Create("GorillaModel").AddComponent<ModelRenderer>();
    auto& robot = t.Create("RobotModel").AddComponent<ModelRenderer>();
    gorilla.model = "gorilla.glb";
    robot.model = "robot.glb";
    // Both models must be loaded from their first files, or the later file names would not prove a
    // rebuild. The files come from the build's asset folder, which TestWorld sets as the root.
    ASSERT_TRUE(gorilla.Build() && robot.Build());
    skins->gorillaModels = {Ref<ModelRenderer>(&gorilla)};
    skins->robotModels = {Ref<ModelRenderer>(&robot)};
    skins->gorillaModel1 = "gorilla_frost.glb";
    skins->robotModel1 = "robot_crimson.glb";
    t.Step(0.5, 2);

    skins->OnClick_SelectGorilla2();
    ASSERT_NE(gorilla.loaded(), nullptr);
    // Only the end of the path is compared, as the folder depends on the build. The leading slash
    // makes the whole file name count.
    EXPECT_TRUE(gorilla.loaded()->file.ends_with("/gorilla_frost.glb")) << gorilla.loaded()->file;
    // The robot still has its first file here, so each button rebuilds only its own form.
    EXPECT_TRUE(robot.loaded()->file.ends_with("/robot.glb")) << robot.loaded()->file;
    skins->OnClick_SelectRobot2();
    EXPECT_TRUE(robot.loaded()->file.ends_with("/robot_crimson.glb")) << robot.loaded()->file;
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(SkinSelection, PanelWaitsForGameTimeWhileTheLevelIsFrozen) {
    t.world.SetTimeScale(0);
    // Ten frames of 0.5 s would be far more than the delay if real time counted. At time scale 0
    // they add nothing, so the panel still needs the full 0.5 s afterwards, given as two steps of
    // 0.25.
    t.Step(0.5, 10);
    EXPECT_FALSE(Shown("/GorillaSkins"));
    t.world.SetTimeScale(1);
    t.Step(0.25);
    EXPECT_FALSE(Shown("/GorillaSkins"));
    t.Step(0.25);
    EXPECT_TRUE(Shown("/GorillaSkins"));
}

}  // namespace
