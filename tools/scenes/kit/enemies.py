# The enemies a level places: robots that stand their ground and foot soldiers that patrol and shoot.
from kit.scene import ent
from kit.visuals import model, tracer


def robot(level, k, pos=None, health=100, death=None, active=True, look="robot_enemy.glb"):
    x = (k - 1) * 4.0
    return ent(f"Robot{k}", [
        {"type": "AIRobotCharacter"}, {"type": "Health", "startingHealth": health}, dict({"type": "RobotDeath"}, **(death or {})),
        {"type": "Rigidbody", "mass": 400, "drag": 2, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.4, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF3030"}, {"type": "Animator", "controller": "robot.json", "moveTransform": False}],
        # The solid hull is a child: a blow reaching the trigger and a solid collider of one entity counted twice.
        [ent("Hull", [{"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}])] + model(look),
        tag="Enemy", pos=pos or [x, 0, 12 + level], layer="Enemy", active=active)


def soldier(level, k, at):
    # A ranged foot enemy walking a square around where it stands. Its trigger is the only collider on
    # its root (a blow that reached two colliders there would count twice); the solid hull is a child.
    path = f"/Levels/Level{level}/Soldier{k}"
    x, z = at
    route = [ent(f"P{i}", pos=[x + dx, 0, z + dz]) for i, (dx, dz) in enumerate([(4, 0), (4, 6), (-4, 6), (-4, 0)])]
    return [ent(f"Route{k}", None, route), ent(f"Soldier{k}", [
        {"type": "NavAgent", "acceleration": 12, "angularSpeed": 360, "radius": 0.4, "height": 2},
        {"type": "Animator", "controller": "enemy_soldier.json", "moveTransform": False},
        {"type": "Rigidbody", "mass": 80, "drag": 0.05, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "Health", "startingHealth": 60},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.0, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF8030"},
        {"type": "AudioSource"},
        {"type": "GunScript", "Damage": 2, "Range": 60, "MuzzleFlash": f"{path}/Muzzle", "Tracer": f"{path}/Tracer", "Impact": "BulletImpact.json",
         "FireRate": 1.5, "FireSound": "shot.wav"},
        {"type": "Patrol", "points": [f"/Levels/Level{level}/Route{k}/P{i}" for i in range(4)], "StartChaseDistance": 15,
         "LoseDistance": 25, "AttackRange": 10, "graceDistance": 0.5, "health": 300, "enemytype": "Range", "AIState": "Idle",
         "RayColor": "#FF4040"}],
        [ent("Hull", [{"type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]}]),
         ent("Muzzle", [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.1, "startSpeed": 12,
                         "startLifetime": 0.08, "startSize": 0.16, "spreadAngle": 10, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}], "startColor": "#FFE890", "endColor": "#FF802000",
                         "maxParticles": 12}], pos=[0, 1.3, 0.6]),
         tracer("Tracer", "#FFD070", "#FF603060")] + model("soldier.glb"),
        tag="Enemy", pos=[x, 0, z], layer="Enemy")]


def nav_surface():
    # A level with soldiers has its own walkable surface (baked at build time beside the scene).
    return ent("NavSurface", [{"type": "NavMeshSurface", "cellSize": 0.3}])
