# Street lamps: a post with a glowing head that lights the ground around it (a point light), so a
# night level has pools of light to read by.
from kit.scene import ent


def lamp(name, x, z, y=0.0, color="#FFE0A0", height=4.5):
    head = ent("Head", [{"type": "MeshRenderer", "mesh": "sphere", "color": color, "emissive": color, "castShadows": False}],
               pos=[0, height, 0], scale=[0.6, 0.45, 0.6])
    bulb = ent("Bulb", [{"type": "Light", "kind": "point", "color": color, "intensity": 2.5, "range": 11}], pos=[0, height - 0.4, 0])
    return ent(name, [{"type": "BoxCollider", "size": [0.3, height, 0.3], "center": [0, height / 2, 0]}],
               [ent("Post", [{"type": "ModelRenderer", "model": "lamp_post.glb"}], scale=[1, round(height / 4.5, 4), 1]), head, bulb],
               pos=[x, y, z], nav=True, layer="Ground")


def lamp_row(prefix, points, y=0.0):
    return [lamp(f"{prefix}{i + 1}", x, z, y) for i, (x, z) in enumerate(points)]
