# The enemies a level places: robots that close in and strike, and foot soldiers that patrol a route
# and shoot.
from kit.scene import ent
from kit.visuals import model, tracer


def threat(tier):
    """How hard a level's robots press, rising with `tier` (1 for the first fighting level): how near
    the hero must come before one gives chase, its pace, its toughness, its blow, and the wind-up
    that warns of it."""
    return {"chaseDistance": 12 + tier / 2, "speed": round(2.2 + 0.15 * tier, 2), "health": 60 + 5 * tier,
            "strikeDamage": round(3 + 0.4 * tier, 1), "windUp": round(max(0.6, 0.95 - 0.035 * tier), 2),
            "strikeCooldown": round(max(0.9, 1.7 - 0.08 * tier), 2)}


def wind_up_tell():
    # A red glow over the robot's head while it winds up a blow: the player's cue to step away.
    return ent("WindUp", [{"type": "MeshRenderer", "mesh": "sphere", "color": "#FF2010", "emissive": "#FF2010",
                           "castShadows": False}], pos=[0, 2.5, 0], scale=[0.45, 0.45, 0.45], active=False)


def robot(level, k, pos=None, health=100, death=None, active=True, look="robot_enemy.glb", ai=None, rot=None):
    x = (k - 1) * 4.0
    return ent(f"Robot{k}", [
        dict({"type": "AIRobotCharacter"}, **(ai or {})), {"type": "Health", "startingHealth": health}, dict({"type": "RobotDeath"}, **(death or {})),
        {"type": "Rigidbody", "mass": 400, "drag": 2, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.4, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF3030"}, {"type": "Animator", "controller": "robot.json", "moveTransform": False}],
        # The solid hull is a child: a blow reaching the trigger and a solid collider of one entity counted twice.
        [ent("Hull", [{"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}])] + model(look) + ([wind_up_tell()] if ai else []),
        tag="Enemy", pos=pos or [x, 0, 12 + level], rot=rot, layer="Enemy", active=active)


def square_route(x, z):
    return [(x + dx, z + dz) for dx, dz in [(4, 0), (4, 6), (-4, 6), (-4, 0)]]


def soldier(level, k, at, route=None, y=0.0, damage=2, fire_rate=1.5, chase=15, attack=10, health=60):
    # A ranged foot enemy walking its route (a square around where it stands unless given). Its trigger
    # is the only collider on its root (a blow that reached two colliders there would count twice);
    # the solid hull is a child.
    path = f"/Levels/Level{level}/Soldier{k}"
    x, z = at
    points = route or square_route(x, z)
    stops = [ent(f"P{i}", pos=[px, y, pz]) for i, (px, pz) in enumerate(points)]
    return [ent(f"Route{k}", None, stops), ent(f"Soldier{k}", [
        {"type": "NavAgent", "acceleration": 12, "angularSpeed": 360, "radius": 0.4, "height": 2},
        {"type": "Animator", "controller": "enemy_soldier.json", "moveTransform": False},
        {"type": "Rigidbody", "mass": 80, "drag": 0.05, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "Health", "startingHealth": health},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.0, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF8030"},
        {"type": "AudioSource"},
        {"type": "GunScript", "Damage": damage, "Range": 60, "MuzzleFlash": f"{path}/Muzzle", "Tracer": f"{path}/Tracer", "Impact": "BulletImpact.json",
         "FireRate": fire_rate, "FireSound": "shot.wav"},
        {"type": "Patrol", "points": [f"/Levels/Level{level}/Route{k}/P{i}" for i in range(len(points))], "StartChaseDistance": chase,
         "LoseDistance": chase + 10, "AttackRange": attack, "graceDistance": 0.5, "health": 300, "enemytype": "Range", "AIState": "Idle",
         "RayColor": "#FF4040"}],
        # On the enemy layer like its sensor, so that a crowd of soldiers never sets off one another's.
        [ent("Hull", [{"type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]}], layer="Enemy"),
         ent("Muzzle", [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.1, "startSpeed": 12,
                         "startLifetime": 0.08, "startSize": 0.16, "spreadAngle": 10, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}], "startColor": "#FFE890", "endColor": "#FF802000",
                         "maxParticles": 12}], pos=[0, 1.3, 0.6]),
         tracer("Tracer", "#FFD070", "#FF603060")] + model("soldier.glb"),
        tag="Enemy", pos=[x, y, z], layer="Enemy")]


def nav_surface():
    # Every level has its own walkable surface (baked at build time beside the scene).
    return ent("NavSurface", [{"type": "NavMeshSurface", "cellSize": 0.3}])
