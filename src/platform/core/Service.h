#pragma once
// An engine service plugged into the world's frame (physics, navigation, audio, input, scenes, ...).

namespace ib {

class World;

class Service {
public:
    virtual ~Service() = default;
    /// Frame start, before any fixed step (input is read here).
    virtual void BeginFrame(World&) {}
    /// One fixed step, after the behaviours' OnPhysicsStep [dt in game seconds].
    virtual void FixedStep(World&, float dt) {}
    /// After OnFrame, before scheduled calls and sequences.
    virtual void AfterFrame(World&) {}
    /// After scheduled calls and sequences, before the behaviours' OnLateFrame.
    virtual void BeforeLateFrame(World&) {}
    /// Frame end, after deferred destruction (scene changes happen here).
    virtual void EndFrame(World&) {}
    /// Draws the frame.
    virtual void Render(World&) {}
    /// Every entity is about to be torn down (scene unload or world end).
    virtual void BeforeClear(World&) {}
};

}  // namespace ib
