#pragma once
// Base of the parts of a screen-space UI that the UI pass draws: images, texts, widgets, the map.
// While enabled on an active entity a graphic is in its world's UiSystem, which the UI pass and the
// hit test read; the pass calls Draw once a frame for each graphic under an active canvas, in draw
// order (canvases by sort order, parents before children, siblings in order, and on one entity by
// layer). A graphic that works with another part of its entity (an image tinted by its button) finds
// it in Relink, which runs whenever the UI's parts changed, never in Draw.

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace ib {

class UiPainter;

class Graphic : public Behaviour {
public:
    /// Draw order among the graphics of one entity.
    enum class Layer { Back, Fill, Content, Label };

    /// Joins the world's UiSystem (adding the service when missing).
    void OnEnable() override;
    /// Leaves it.
    void OnDisable() override;

    /// Draws this frame's look over `screen`, its rect [screen pixels, y up].
    virtual void Draw(UiPainter& painter, const Rect& screen) const {}
    /// Where it draws among the graphics of its entity.
    virtual Layer layer() const { return Layer::Fill; }
    /// It and what lies under it in the hierarchy fade out while a gamepad is in use (the on-screen
    /// controls).
    virtual bool fadesWithGamepad() const { return false; }
    /// Keeps taps from what lies behind it (an image that is a raycast target, a widget that can
    /// take a pointer).
    virtual bool BlocksPointers() const { return false; }
    /// Finds again the parts of its entity it works with (after any graphic joined or left the UI).
    virtual void Relink() {}
};

}  // namespace ib
