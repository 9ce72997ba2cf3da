/*
 * Ties a widget's enabled state to its UiSystem registration, settles its shortcut key on
 * enabling, and releases its pointers before it leaves the registry.
 */
#include "platform/ui/Widget.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace ib {

void Widget::OnEnable() {
    // A name that ParseKey rejects leaves the widget with no key; it does not fall back to
    // DefaultShortcut.
    shortcutKey_ = shortcut.empty() ? DefaultShortcut() : ParseKey(shortcut);
    if (!shortcut.empty() && shortcutKey_ == Key::None)
        Log::Warn("widget " + entity().name() + ": unknown shortcut key \"" + shortcut + "\"");
    Graphic::OnEnable();
    UiSystem::Of(world()).Register(*this);
}

void Widget::OnDisable() {
    ReleasePointers();
    if (UiSystem* ui = world().GetService<UiSystem>()) ui->Unregister(*this);
    Graphic::OnDisable();
}

Rect Widget::ScreenRect() const {
    return UiRect::ScreenRectOf(entity());
}

float Widget::canvasScale() const {
    const Canvas* c = Canvas::Of(entity());
    return c ? c->scaleFactor() : 1.0f;
}

}  // namespace ib
