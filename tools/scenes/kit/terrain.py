# The ground a level stands on: flat fields, raised blocks (plateaus, docks, terraces, pit walls),
# ramps up to them, and a river channel. Every piece is solid (a box collider) and navigation-static,
# so the walkable surface baked for the level follows it. What is seen is the generated terrain of
# the level's look ("meadow", "desert", "quarry", "night", "stone"): the look's field stretched over
# each top, and lengths of its cliff face round each raised block's sides, drawn to the box it
# collides with (the tops level with the box's top).
import math

from kit.scene import ent
from kit.visuals import part, shaped

FIELD = 100  # the field model's width and depth
# Each look's cliff face: (model, length, height) of a low and, where the look has one, a tall face.
CLIFF = {"meadow": ("cliff_meadow.glb", 8, 3), "quarry": ("cliff_quarry.glb", 8, 3), "stone": ("cliff_stone.glb", 8, 3)}
TALL_CLIFF = {"quarry": ("cliff_tall_quarry.glb", 16, 12)}
CLIFF_THICKNESS = 1.0  # how far a face reaches into its block


def field(size, look, top=0.0, depth=1.0, coarse=False):
    """The look's field stretched to a w x d top at local height `top`, `depth` deep; `coarse`, the
    field with fewer facets that a block's top or a slope needs."""
    w, d = size
    file = f"top_{look}.glb" if coarse else f"ground_{look}.glb"
    return ent("Field", [{"type": "ModelRenderer", "model": file, "castShadows": False}],
               pos=[0, top, 0] if top else None, scale=[round(w / FIELD, 4), round(depth, 4), round(d / FIELD, 4)])


def cliff(size, look, floor):
    """The look of a raised w x h x d block whose floor is at local height `floor`: lengths of cliff
    face along its four sides, their faces on the box's, and the field over the top between them."""
    w, h, d = size
    file, length, height = TALL_CLIFF[look] if h > 6 and look in TALL_CLIFF else CLIFF[look]
    # Lengths half as long again, for their height, as the model's: a low ledge's are stretched more.
    span = 1.5 * length * max(1.0, h / height)
    t = CLIFF_THICKNESS
    faces = []
    # (facing, side length, offset of the face from the centre): each face runs its side's full
    # length, so the corners are closed where two faces meet.
    for yaw, run, offset in ((0, w, d / 2), (180, w, d / 2), (90, d, w / 2), (270, d, w / 2)):
        n = max(1, round(run / span))
        for i in range(n):
            along = -run / 2 + (i + 0.5) * run / n
            if yaw == 0: at = (along, offset)
            elif yaw == 180: at = (-along, -offset)
            elif yaw == 90: at = (offset, -along)
            else: at = (-offset, along)
            faces.append(ent(f"Face{len(faces) + 1}", [{"type": "ModelRenderer", "model": file}],
                             pos=[round(at[0], 3), round(floor, 3), round(at[1], 3)], rot=[0, yaw, 0] if yaw else None,
                             scale=[round(run / n / length, 4), round(h / height, 4), 1]))
    # The top a hand deep: its sides lie behind the faces, where they would only be drawn over.
    return faces + [field((w - 2 * t, d - 2 * t), look, floor + h, depth=0.05, coarse=True)]


def solid(name, pos, size, color=None, rot=None, layer="Ground", children=None, look=None):
    """A static box the hero stands on or runs into: the collider and its look on one entity (a plain
    box of `color`, or the entities of `look` instead)."""
    return ent(name, [{"type": "BoxCollider", "size": list(size)}],
               (look if look is not None else [part("Visual", "box", color, (0, 0, 0), size)]) + (children or []),
               pos=list(pos), rot=rot, nav=True, layer=layer)


def ground(size=(120, 120), look="meadow", center=(0, 0)):
    """A level's flat field, its top at height 0."""
    w, d = size
    return solid("Ground", (center[0], -0.5, center[1]), (w, 1, d), look=[field((w, d), look, 0.5)])


def block(name, x, z, w, d, h, look="meadow", base=0.0, yaw=0, color=None):
    """A raised block (plateau, dock, terrace) of height `h` above `base`, centred on x, z, with
    cliff faces of `look`; with `color` instead, a plain built slab of that colour (a roof walk)."""
    shown = None if color else cliff((w, h, d), look, -h / 2)
    return solid(name, (x, base + h / 2, z), (w, h, d), color, rot=[0, yaw, 0] if yaw else None, look=shown)


def ramp(name, foot, yaw, length, rise, width=3.0, look="meadow", base=0.0, thickness=0.4, deck=False):
    """A slope whose low edge is centred at `foot` (x, z) on height `base` and which climbs `rise`
    metres over `length` metres of ground along the heading `yaw` (degrees: 0 is +z, 90 is +x),
    covered with the field of `look`; with `deck`, a built slope of planks (the ramp deck model)."""
    slope = math.atan2(rise, length)
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    top = (foot[0] + dx * length / 2, base + rise / 2, foot[1] + dz * length / 2)
    # The box's centre lies half its thickness below the middle of its top face.
    s, c = math.sin(slope) * thickness / 2, math.cos(slope) * thickness / 2
    centre = (round(top[0] + dx * s, 3), round(top[1] - c, 3), round(top[2] + dz * s, 3))
    size = (width, thickness, round(math.hypot(length, rise), 3))
    shown = [shaped("ramp_deck.glb", size, (4, 0.4, 8), lift=thickness / 2)] if deck else \
        [field((size[0], size[2]), look, thickness / 2, depth=thickness, coarse=True)]
    return solid(name, centre, size, rot=[round(-math.degrees(slope), 3), yaw, 0], look=shown)


def river(x, width, depth, length=120, bank="meadow", bed="quarry", water="#2A5A8AC0"):
    """A river running along z at `x`: the field either side of it, a bed `depth` metres down with a
    slope out at each end, and the water's surface (seen, not solid) half way up."""
    half = length / 2
    west, east = x - width / 2, x + width / 2
    return [
        solid("BankWest", ((-half + west) / 2, -0.5, 0), (west + half, 1, length), look=[field((west + half, length), bank, 0.5)]),
        solid("BankEast", ((east + half) / 2, -0.5, 0), (half - east, 1, length), look=[field((half - east, length), bank, 0.5)]),
        solid("RiverBed", (x, -depth - 0.5, 0), (width, 1, length), look=[field((width, length), bed, 0.5)]),
        ramp("BedSlopeNorth", (x, half - 14), 0, 12, depth, width=width - 1, look=bed, base=-depth),
        ramp("BedSlopeSouth", (x, -half + 14), 180, 12, depth, width=width - 1, look=bed, base=-depth),
        ent("Water", [{"type": "MeshRenderer", "mesh": "box", "color": water, "castShadows": False}],
            pos=[x, -depth * 0.5, 0], scale=[width, 0.1, length]),
    ]
