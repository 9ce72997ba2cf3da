# Dressing for a level's field: clusters of tufts and pebbles of the level's look strewn over the
# open ground. They collide with nothing and cast no shadow; none lies where something stands, so
# no tuft grows through a wall, a block, a ramp or the water.
import math
import random

from kit.scene import ent

CLUSTER = 2.4  # how far a cluster reaches from its centre, at its largest
GROUNDS = {"Ground", "BankWest", "BankEast"}  # the fields themselves: dressed, not avoided


def _footprints(entities, origin=(0.0, 0.0), yaw=0.0, out=None):
    """The rectangles (x, z, yaw in radians, half width, half depth) that every collider and plain
    shape of `entities` covers on the ground, seen from above."""
    out = [] if out is None else out
    for e in entities:
        t = e.get("transform", {})
        px, _, pz = t.get("position", [0, 0, 0])
        turn = math.radians((t.get("rotation") or [0, 0, 0])[1])
        sx, _, sz = t.get("scale", [1, 1, 1])
        c, s = math.cos(yaw), math.sin(yaw)
        # A turn by `yaw` about the vertical: +z toward +x.
        at = (origin[0] + c * px + s * pz, origin[1] - s * px + c * pz)
        here = yaw + turn
        if e.get("name") not in GROUNDS:
            for comp in e.get("components", []):
                if comp["type"] == "BoxCollider":
                    w, _, d = comp["size"]
                    cx, _, cz = comp.get("center", [0, 0, 0])
                    cc, ss = math.cos(here), math.sin(here)
                    out.append((at[0] + cc * cx + ss * cz, at[1] - ss * cx + cc * cz, here, w / 2, d / 2))
                elif comp["type"] == "SphereCollider":
                    out.append((at[0], at[1], 0.0, comp["radius"], comp["radius"]))
                elif comp["type"] == "MeshRenderer":
                    out.append((at[0], at[1], here, abs(sx) / 2, abs(sz) / 2))
        # A model's nodes lie within what their entity shows; only further entities are walked.
        if not any(comp["type"] == "ModelRenderer" for comp in e.get("components", [])):
            _footprints(e.get("children", []), at, here, out)
    return out


def _clear(x, z, footprints, margin):
    for fx, fz, turn, hw, hd in footprints:
        c, s = math.cos(turn), math.sin(turn)
        dx, dz = x - fx, z - fz
        # Into the rectangle's own axes (the inverse of its turn).
        lx, lz = c * dx - s * dz, s * dx + c * dz
        if abs(lx) < hw + margin and abs(lz) < hd + margin:
            return False
    return True


def strew(look, size, center, scenery, every=11.0, seed=1):
    """Clusters of the look's tufts over the w x d field centred on `center`, about one in every
    `every` metres square, kept clear of everything `scenery` holds and of the field's edge."""
    w, d = size
    rng = random.Random(seed)
    footprints = _footprints(scenery)
    out = []
    nx, nz = int(w // every), int(d // every)
    for i in range(nx):
        for j in range(nz):
            x = center[0] - w / 2 + (i + 0.5 + rng.uniform(-0.35, 0.35)) * w / nx
            z = center[1] - d / 2 + (j + 0.5 + rng.uniform(-0.35, 0.35)) * d / nz
            k, turn = rng.uniform(0.8, 1.25), rng.uniform(0, 360)
            if rng.random() > 0.3 or abs(x - center[0]) > w / 2 - 3 or abs(z - center[1]) > d / 2 - 3:
                continue
            if not _clear(x, z, footprints, CLUSTER * k + 0.3):
                continue
            out.append(ent(f"Tufts{len(out) + 1}", [{"type": "ModelRenderer", "model": f"tufts_{look}.glb", "castShadows": False}],
                           pos=[round(x, 2), 0, round(z, 2)], rot=[0, round(turn), 0], scale=[round(k, 3)] * 3))
    return ent("Dressing", None, out)
