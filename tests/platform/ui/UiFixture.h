#pragma once
// A canvas at 1280×720 on a 1280×720 screen (one reference pixel = one screen pixel) and helpers to
// place widgets by their screen rect and to drive pointers through the InputSystem.

#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace ib::test {

struct UiFixture {
    UiFixture() { Screen::SetSize(1280, 720); }
    ~UiFixture() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    TestWorld t;
    InputSystem& input = InputSystem::Of(t.world);
    Entity& canvasEntity = MakeCanvas("Canvas");

    Entity& MakeCanvas(const std::string& name, int sortOrder = 0) {
        Entity& e = t.Create(name);
        e.AddComponent<Canvas>().sortOrder = sortOrder;
        return e;
    }
    /// An entity whose rect spans [x0, x1) × [y0, y1) in its parent's bottom-left corner frame.
    Entity& Place(const std::string& name, Entity& parent, float x0, float y0, float x1, float y1) {
        Entity& e = t.Create(name, &parent);
        auto& r = e.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {x0, y0};
        r.sizeDelta = {x1 - x0, y1 - y0};
        return e;
    }
    void Down(int p, Vec2 at) { input.PointerDown(p, at); }
    void Move(int p, Vec2 at) { input.PointerMove(p, at); }
    void Up(int p, Vec2 at) { input.PointerUp(p, at); }
    void Frame() { t.Step(1.0 / 60); }
};

}  // namespace ib::test
