# The ground a level stands on: flat fields, raised blocks (plateaus, docks, roofs), ramps up to them,
# and a river channel. Every piece is solid (a box collider) and navigation-static, so the walkable
# surface baked for the level follows it.
import math

from kit.scene import ent
from kit.visuals import part, shaped


def solid(name, pos, size, color=None, rot=None, layer="Ground", children=None, look=None):
    """A static box the hero stands on or runs into: the collider and its look on one entity (a plain
    box of `color`, or the entities of `look` instead)."""
    return ent(name, [{"type": "BoxCollider", "size": list(size)}],
               (look if look is not None else [part("Visual", "box", color, (0, 0, 0), size)]) + (children or []),
               pos=list(pos), rot=rot, nav=True, layer=layer)


def ground(size=(120, 120), color="#5C7A3A", center=(0, 0)):
    """A level's flat field, its top at height 0."""
    w, d = size
    return solid("Ground", (center[0], -0.5, center[1]), (w, 1, d), color)


def block(name, x, z, w, d, h, color="#7A7468", base=0.0, yaw=0):
    """A raised block (plateau, dock, roof) of height `h` above `base`, centred on x, z."""
    return solid(name, (x, base + h / 2, z), (w, h, d), color, rot=[0, yaw, 0] if yaw else None)


def ramp(name, foot, yaw, length, rise, width=3.0, color="#8A7A5A", base=0.0, thickness=0.4, deck=False):
    """A slope whose low edge is centred at `foot` (x, z) on height `base` and which climbs `rise`
    metres over `length` metres of ground along the heading `yaw` (degrees: 0 is +z, 90 is +x);
    with `deck`, a built slope of planks (the ramp deck model) instead of a plain one."""
    slope = math.atan2(rise, length)
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    top = (foot[0] + dx * length / 2, base + rise / 2, foot[1] + dz * length / 2)
    # The box's centre lies half its thickness below the middle of its top face.
    s, c = math.sin(slope) * thickness / 2, math.cos(slope) * thickness / 2
    centre = (round(top[0] + dx * s, 3), round(top[1] - c, 3), round(top[2] + dz * s, 3))
    size = (width, thickness, round(math.hypot(length, rise), 3))
    look = [shaped("ramp_deck.glb", size, (4, 0.4, 8), lift=thickness / 2)] if deck else None
    return solid(name, centre, size, color, rot=[round(-math.degrees(slope), 3), yaw, 0], look=look)


def river(x, width, depth, length=120, bank="#5C7A3A", bed="#4A4030", water="#2A5A8AC0"):
    """A river running along z at `x`: the field either side of it, a bed `depth` metres down with a
    slope out at each end, and the water's surface (seen, not solid) half way up."""
    half = length / 2
    west, east = x - width / 2, x + width / 2
    return [
        solid("BankWest", ((-half + west) / 2, -0.5, 0), (west + half, 1, length), bank),
        solid("BankEast", ((east + half) / 2, -0.5, 0), (half - east, 1, length), bank),
        solid("RiverBed", (x, -depth - 0.5, 0), (width, 1, length), bed),
        ramp("BedSlopeNorth", (x, half - 14), 0, 12, depth, width=width - 1, color=bed, base=-depth),
        ramp("BedSlopeSouth", (x, -half + 14), 180, 12, depth, width=width - 1, color=bed, base=-depth),
        ent("Water", [{"type": "MeshRenderer", "mesh": "box", "color": water, "castShadows": False}],
            pos=[x, -depth * 0.5, 0], scale=[width, 0.1, length]),
    ]
