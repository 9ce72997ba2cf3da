# Cover and clutter: crates, barrels, walls, sandbags, rocks and trees. Each is solid (a collider on
# the parent stops the hero, the enemies and their shots) and navigation-static; the look is the
# generated model where there is one, scaled to the collider.
from kit.scene import ent
from kit.visuals import shaped


def _prop(name, pos, size, look, rot=None, center=None):
    collider = {"type": "BoxCollider", "size": list(size), "center": list(center or (0, size[1] / 2, 0))}
    return ent(name, [collider], look, pos=list(pos), rot=[0, rot, 0] if rot else None, nav=True, layer="Ground")


def _model(file, scale):
    return [ent("Model", [{"type": "ModelRenderer", "model": file}], scale=list(scale))]


def crate(name, x, z, size=1.5, y=0.0, rot=0):
    return _prop(name, (x, y, z), (size, size, size), _model("crate.glb", (size, size, size)), rot)


def crate_stack(name, x, z, rot=0):
    """Two crates side by side and one on top: cover a hero can hide behind."""
    return ent(name, None, [crate("A", -0.8, 0), crate("B", 0.8, 0, rot=15), crate("C", 0, 0, size=1.3, y=1.5, rot=40)],
               pos=[x, 0, z], rot=[0, rot, 0] if rot else None)


def barrel(name, x, z, y=0.0):
    return _prop(name, (x, y, z), (0.7, 1.0, 0.7), _model("barrel.glb", (1.1, 1.1, 1.1)))


def barrels(name, x, z):
    return ent(name, None, [barrel("A", 0, 0), barrel("B", 0.75, 0.3), barrel("C", 0.2, 0.8)], pos=[x, 0, z])


def wall(name, x, z, rot=0, segments=1, y=0.0):
    """A stone wall of 4-m segments along its own x axis, 1.9 m high."""
    parts = [ent(f"S{i}", [{"type": "ModelRenderer", "model": "wall.glb"}], pos=[(i - (segments - 1) / 2) * 4, 0, 0])
             for i in range(segments)]
    return _prop(name, (x, y, z), (4 * segments, 1.9, 0.5), parts, rot)


def sandbags(name, x, z, rot=0, length=3.0):
    return _prop(name, (x, 0, z), (length, 1.1, 0.8), [shaped("sandbags.glb", (length, 1.1, 0.8), (3.0, 1.1, 0.8))], rot)


def rock(name, x, z, size=2.0, y=0.0, rot=0):
    return _prop(name, (x, y, z), (1.2 * size, 0.9 * size, 1.1 * size), _model("rock.glb", (size, size, size)), rot)


def tree(name, x, z, size=2.0, y=0.0):
    # The trunk stops the hero; the crown is seen above.
    return _prop(name, (x, y, z), (0.5 * size / 2, 3.0 * size / 2, 0.5 * size / 2), _model("tree.glb", (size, size, size)))


def fence(name, x, z, w, d, gap=0.0, wall_y=0.0):
    """Walls around a w × d rectangle centred on x, z, with an opening of `gap` metres in the middle of
    the south side (toward -z)."""
    out = []
    nx, nz = max(1, round(w / 4)), max(1, round(d / 4))
    out.append(wall(f"{name}North", x, z + d / 2, segments=nx, y=wall_y))
    out.append(wall(f"{name}West", x - w / 2, z, rot=90, segments=nz, y=wall_y))
    out.append(wall(f"{name}East", x + w / 2, z, rot=90, segments=nz, y=wall_y))
    if gap <= 0:
        out.append(wall(f"{name}South", x, z - d / 2, segments=nx, y=wall_y))
    else:
        side = max(1, round((w - gap) / 2 / 4))
        off = gap / 2 + side * 2
        out.append(wall(f"{name}SouthW", x - off, z - d / 2, segments=side, y=wall_y))
        out.append(wall(f"{name}SouthE", x + off, z - d / 2, segments=side, y=wall_y))
    return out
