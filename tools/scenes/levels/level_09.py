# Level 9: the gravel pit trail, ridden on the motorbike. A dirt trail winds between boulders through six
# checkpoints, the last one the finish line. Riding through all six, in order, within the countdown
# wins; tipping the bike over or hitting a boulder hard crashes it and loses the level. Crows wander
# over the pit.
import math

from kit import arena
from kit.course import checkpoint, course, flock, heading
from kit.lighting import lighting
from kit.scene import ent
from kit.dressing import strew
from kit.terrain import cliff, ground
from kit.visuals import part
from kit.vehicles import bike_camera, bike_controls, motorbike, vehicle_canvas, vehicle_level

N = 9
START = (0, 0, -85)
# The checkpoints' centres in riding order; the last is the finish line.
CHECKPOINTS = [(0, 0, -58), (8, 0, -30), (24, 0, -6), (30, 0, 24), (16, 0, 50), (-8, 0, 68)]
INSTRUCTION = ("The gravel pit trail: ride through all 6 checkpoints to the finish line within 90 seconds. Steer clear of "
               "the boulders: a crash or a tip-over wrecks the bike.")
HINT = ("Push the stick up (W, a pad's stick) to ride, left and right to steer. Ride through each gate "
        "with the glowing posts. Stuck? Right bike (G). Start over (R).")
TRAIL_WIDTH = 12


def route():
    return [START] + CHECKPOINTS + [(CHECKPOINTS[-1][0] - 16, 0, CHECKPOINTS[-1][2] + 6)]


def gates():
    points = route()
    return [checkpoint(f"Checkpoint{i}", at, heading(points[i - 1], points[i + 1]), finish=i == len(CHECKPOINTS))
            for i, at in enumerate(CHECKPOINTS, 1)]


def trail():
    # The dirt trail from the start through every checkpoint, and boulders on both sides of it.
    points = route()
    pieces, boulders = [], []
    for i, (a, b) in enumerate(zip(points, points[1:])):
        mid = ((a[0] + b[0]) / 2, 0.03, (a[2] + b[2]) / 2)
        length = math.hypot(b[0] - a[0], b[2] - a[2]) + TRAIL_WIDTH * 0.6
        pieces.append(part(f"Dirt{i + 1}", "box", "#8A6A48", mid, (TRAIL_WIDTH, 0.04, length), rot=[0, heading(a, b), 0]))
        # A boulder each side, beside the trail's middle.
        side = math.radians(heading(a, b) + 90)
        for s in (-1, 1):
            d = TRAIL_WIDTH / 2 + 3.5
            x, z = mid[0] + s * d * math.sin(side), mid[2] + s * d * math.cos(side)
            size = 2.2 + (i % 3) * 0.6
            boulders.append(ent(f"Boulder{i + 1}{'LR'[s > 0]}", [{"type": "SphereCollider", "radius": size * 0.5, "center": [0, size * 0.35, 0]}],
                                [ent("Model", [{"type": "ModelRenderer", "model": "rock.glb"}], scale=[size, size, size])],
                                pos=[round(x, 2), 0, round(z, 2)], rot=[0, i * 53 % 360, 0]))
    walls = [ent(f"Wall{i + 1}", [{"type": "BoxCollider", "size": [w, h, d], "center": [0, h / 2, 0]}],
                  cliff((w, h, d), "quarry", 0), pos=[x, 0, z])
              for i, (x, z, w, h, d) in enumerate([(-45, 0, 8, 14, 160), (65, 0, 8, 12, 160), (10, 98, 120, 16, 6), (10, -100, 120, 10, 4)])]
    strewn = strew("quarry", (200, 200), (0, 0), pieces + boulders + walls, every=14.0)
    return ent("Pit", None, [ground((200, 200), "quarry"), strewn] + pieces + boulders + walls)


def level(n):
    root = f"/Levels/Level{n}"
    return arena.level([
        ent("Ride", [vehicle_level(n, "Bike")]),
        *lighting("day"),
        trail(),
        motorbike(n, START, 0),
        bike_camera(n, START),
        course(n, gates(), f"{root}/Bike", "Checkpoints", f"{root}/VehicleUI/Counter/Text"),
        flock("Crows", (10, 6, -40), 14),
        flock("FarCrows", (20, 8, 40), 14, count=3),
        vehicle_canvas(n, "motorbike", "Checkpoints", HINT, bike_controls(n)),
    ], len(CHECKPOINTS), [0, 0, -95], INSTRUCTION, timed=True, seconds=90)
