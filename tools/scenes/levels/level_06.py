# Level 6: the canyon run, flown with the aircraft. Eight rings hang between sandstone pillars; the
# third drifts back and forth along a curve. Flying through all eight, in order, within the countdown
# wins; a rock pillar or the ground destroys the aircraft and loses the level. Gulls wheel over the
# start and the far bend.
from kit import arena
from kit.course import course, drifting_ring, flock, heading, ring
from kit.lighting import lighting
from kit.scene import ent
from kit.dressing import strew
from kit.terrain import ground
from kit.visuals import shaped
from kit.vehicles import aircraft, aircraft_controls, vehicle_canvas, vehicle_level

N = 6
START = (0, 12, -85)
# The rings' centres in flying order; the third drifts across its curve.
RINGS = [(0, 12, -60), (0, 14, -36), (8, 15, -12), (24, 14, 10), (42, 12, 33), (48, 11, 60), (30, 13, 80), (2, 14, 82)]
DRIFT = 3  # ring number that drifts
DRIFT_WAY = [(1, 12, -12), (8, 19, -12), (15, 12, -12)]
# Sandstone pillars along the course: (x, z, width, height).
PILLARS = [(-14, -72, 6, 26), (13, -66, 5, 22), (-13, -45, 7, 30), (14, -30, 6, 24), (-8, -2, 6, 28), (22, -20, 7, 26),
           (12, 22, 6, 22), (36, 4, 5, 30), (30, 44, 7, 24), (58, 30, 6, 28), (62, 66, 6, 26), (40, 66, 5, 20),
           (20, 94, 8, 24), (40, 94, 6, 30), (14, 68, 6, 22), (-12, 62, 7, 26), (-30, 40, 9, 34), (70, -10, 10, 36),
           (-40, -20, 12, 30), (-30, 20, 10, 38)]
INSTRUCTION = ("The canyon run: fly through all 8 rings in order within 75 seconds. Hold thrust to fly and steer "
               "with the stick; a rock pillar or the ground destroys the aircraft.")
HINT = ("Hold THRUST (Left Shift, a pad's shoulder) to fly. The stick, W A S D or the arrows turn and climb. "
        "The glowing ring is the next one.")


def rings():
    gates, extra = [], []
    for i, at in enumerate(RINGS):
        name = f"Ring{i + 1}"
        before = START if i == 0 else RINGS[i - 1]
        after = RINGS[i + 1] if i + 1 < len(RINGS) else (at[0] - 20, at[1], at[2])
        facing = heading(before, after)
        if i + 1 == DRIFT:
            way, moving = drifting_ring(N, name, DRIFT_WAY, facing, period=4.0)
            extra.append(way)
            gates.append(moving)
        else:
            gates.append(ring(name, at, facing))
    return gates, extra


def canyon():
    pillars = [ent(f"Pillar{i + 1}", [{"type": "BoxCollider", "size": [w, h, w], "center": [0, h / 2, 0]}],
                   [shaped("rock_pillar.glb", (w, h, w), (6, 26, 6))], pos=[x, 0, z], rot=[0, (i * 37) % 90, 0])
        for i, (x, z, w, h) in enumerate(PILLARS)]
    return ent("Canyon", None, [ground((200, 200), "desert"), strew("desert", (200, 200), (0, 0), pillars, every=20.0)] + pillars)


def level(n):
    root = f"/Levels/Level{n}"
    gates, extra = rings()
    return arena.level([
        ent("Flight", [vehicle_level(n, "Aircraft")]),
        *lighting("day"),
        canyon(),
        aircraft(n, START, 0),
        course(n, gates, f"{root}/Aircraft", "Rings", f"{root}/VehicleUI/Counter/Text", extra),
        flock("Gulls", (0, 20, -70), 12),
        flock("FarGulls", (40, 22, 70), 16, count=3),
        vehicle_canvas(n, "aircraft", "Rings", HINT, aircraft_controls()),
    ], len(RINGS), [0, 0, -95], INSTRUCTION, timed=True, seconds=75)
