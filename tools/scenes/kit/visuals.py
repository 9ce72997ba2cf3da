# What is seen: plain mesh parts, the generated models and the sun and sky every scene has.
from kit.scene import ent


def part(name, mesh, color, pos, scale, rot=None):
    return ent(name, [{"type": "MeshRenderer", "mesh": mesh, "color": color}], pos=list(pos), scale=list(scale), rot=rot)


# The characters are the models the build's modelling tool writes (assets/models), scaled from the
# model's own height to the collider's; the colliders and game components stay on the parent.
MODEL_SCALE = {"gorilla.glb": 1.45, "gorilla_frost.glb": 1.45, "robot.glb": 1.1, "robot_crimson.glb": 1.1,
               "robot_enemy.glb": 1.04, "robot_training.glb": 1.04, "soldier.glb": 1.08}


def model(file):
    k = MODEL_SCALE[file]
    return [ent("Model", [{"type": "ModelRenderer", "model": file}], scale=[k, k, k])]


def shaped(file, size, nominal, face=0, lift=0.0):
    """A prop or building model stretched from its own size (`nominal`: width, height, depth) to the box
    `size` it collides with, standing on that box's floor `lift` metres below the entity's origin and
    turned by `face` degrees (a multiple of 90; a model's door looks along +z, 180 turns it to -z)."""
    w, h, d = size
    nw, nh, nd = nominal
    across = round(face / 90) % 2 == 1  # a quarter turn lays the model's width along the box's depth
    scale = [round((d if across else w) / nw, 4), round(h / nh, 4), round((w if across else d) / nd, 4)]
    return ent("Model", [{"type": "ModelRenderer", "model": file}], pos=[0, -lift, 0] if lift else None,
               rot=[0, face, 0] if face % 360 else None, scale=scale)


def world_dressing():
    return [ent("Sun", [{"type": "Light", "intensity": 1.0, "shadows": True}], rot=[50, -30, 0]),
            ent("Sky", [{"type": "Atmosphere"}])]


def tracer(name, start, end):
    # A quick stream along a shot; the gun stretches the lifetime to end where the shot does.
    return ent(name, [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.06, "startSpeed": 60,
                       "startLifetime": 1, "startSize": 0.18, "spreadAngle": 1, "rateOverTime": 250, "maxParticles": 64,
                       "bursts": [{"time": 0, "count": 3}], "startColor": start, "endColor": end}])
