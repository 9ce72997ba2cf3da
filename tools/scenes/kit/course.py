# A vehicle level's course and the life around it: rings to fly through and checkpoints to ride
# through (each a trigger with a CourseGate, counted in order by the level's Course), rings that drift
# along a curve through waypoints, and flocks of birds that wander to a random spot every second.
#
# Every gate is named after its place in the course (Ring1, Ring2, ... or Checkpoint1, ...; the last
# checkpoint is the finish) and sits under /Levels/Level<n>/Course; the gate due next shows its
# "Beacon" child, and the Course component on /Levels/Level<n>/Course tells its index (`next`).
import math

from kit.scene import ent
from kit.visuals import part

RING_SIZE = 2.5   # the ring model is two metres across: five metres here
RING_MODEL_CENTRE = 1.2  # the ring model's centre above its origin [model metres]


def heading(a, b):
    """Degrees about the vertical from +z toward +x, looking from a to b (x, y, z points)."""
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def course(level, gates, rider, label, counter, extra=(), sound="lock_on.wav"):
    """The gates in passing order; `extra`: more entities beside them (a drifting ring's waypoints)."""
    root = f"/Levels/Level{level}/Course"
    return ent("Course", [
        {"type": "AudioSource", "clip": sound},
        {"type": "Course", "gates": [f"{root}/{g['name']}" for g in gates], "rider": rider, "counterLabel": label,
         "counter": {"entity": counter, "component": "Text"}, "passSound": {"entity": root, "component": "AudioSource"}}],
        list(gates) + list(extra))


def column(name, height, top):
    # A glowing column reaching down from `top`, seen from anywhere on the course: the gate due next.
    x, y, z = top
    return ent(name, [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#40E0FFA0", "emissive": "#30C8F0"}],
               pos=[x, y - height / 2, z], scale=[0.5, height / 2, 0.5])  # the cylinder is two high


def ring(name, at, facing, extra=None, children=None):
    """A ring to fly through, centred at `at`, facing the way it is to be flown (degrees)."""
    k = RING_SIZE
    return ent(name, [{"type": "BoxCollider", "isTrigger": True, "size": [4.2, 4.2, 2.0]}, {"type": "CourseGate"},
                      {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#40E0FF"}] + (extra or []), [
        ent("Ahead", [{"type": "ModelRenderer", "model": "ring.glb"}], pos=[0, -RING_MODEL_CENTRE * k, 0], scale=[k, k, k]),
        ent("Beacon", [{"type": "MeshRenderer", "mesh": "sphere", "color": "#40E0FF60", "emissive": "#2AA8D0"}], scale=[1.4, 1.4, 1.4]),
    ] + (children or []), pos=list(at), rot=[0, facing, 0])


def drifting_ring(level, name, waypoints, facing, period, phase=0.0):
    """A ring that drifts back and forth along the curve through three waypoints (drawn with --gizmos):
    its waypoints' group, then the ring."""
    path = f"/Levels/Level{level}/Course/{name}Way"
    way = ent(f"{name}Way", None, [ent(f"P{i}", pos=list(p)) for i, p in enumerate(waypoints)])
    mover = {"type": "CurveMover", "wayPoints": [f"{path}/P{i}" for i in range(len(waypoints))], "period": period, "phase": phase}
    return [way, ring(name, waypoints[0], facing, extra=[mover])]


def checkpoint(name, at, facing, finish=False, width=12):
    """Two posts and a banner across the trail; riding between the posts passes it."""
    x, y, z = at
    half = width / 2
    parts = [ent(f"Post{s}", [{"type": "ModelRenderer", "model": "gate_post.glb"}], pos=[s * half, 0, 0]) for s in (-1, 1)]
    colliders = [ent(f"Stand{i}", [{"type": "BoxCollider", "size": [0.4, 3, 0.4], "center": [0, 1.5, 0]}], pos=[s * half, 0, 0])
                 for i, s in enumerate((-1, 1))]
    banner = "#D02020" if not finish else "#F0F0F0"
    return ent(name, [{"type": "BoxCollider", "isTrigger": True, "size": [width - 0.8, 4, 2], "center": [0, 2, 0]},
                      {"type": "CourseGate"}, {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#40E0FF"}],
        parts + colliders + [
            ent("Ahead", None, [part("Banner", "box", banner, (0, 3.2, 0), (width, 0.6, 0.1))]),
            ent("Done", None, [part("Banner", "box", "#30C040", (0, 3.2, 0), (width, 0.6, 0.1))], active=False),
            ent("Beacon", None, [column(f"Column{i}", 14, (s * half, 17, 0)) for i, s in enumerate((-1, 1))]),
        ], pos=[x, y, z], rot=[0, facing, 0])


def bird(name, offset, height, speed):
    # A gull: a body and two flat wings; it glides to its own random spot of the flock's disc.
    return ent(name, [{"type": "GlideToRandomPosition", "speed": speed, "height": height}], [
        part("Body", "box", "#E8E8E8", (0, 0, 0), (0.35, 0.3, 0.9)),
        part("Wings", "box", "#B8BCC4", (0, 0.08, 0.05), (2.2, 0.06, 0.45)),
        part("Head", "sphere", "#F0F0F0", (0, 0.12, 0.5), (0.25, 0.25, 0.25))], pos=[offset[0], height, offset[1]])


def flock(name, centre, radius, count=4, speed=5):
    """Birds wandering over the disc of `radius` around `centre`: each picks a new spot every second."""
    birds = []
    for i in range(count):
        a = i * 2 * math.pi / count
        offset = (math.cos(a) * radius * 0.3, math.sin(a) * radius * 0.3)
        birds.append(ent(f"Bird{i + 1}", [{"type": "RandomPosition", "radius": radius, "meshDraw": "sphere"}],
                         [bird("Gull", offset, 1.5 * i, speed)]))
    return ent(name, None, birds, pos=list(centre))
