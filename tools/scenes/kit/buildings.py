# Buildings and structures: cottages and town houses, warehouses, watch towers and city towers, a
# chimney, a flagpole, a bridge and the beacons a player steers by. Each collides as the plain box
# (or boxes) it always did, solid and navigation-static; what is seen is the generated model of its
# kind stretched to that box. Flat roofs are walkable where a ramp or stair reaches them.
from kit.scene import ent
from kit.terrain import solid
from kit.visuals import part, shaped

# Each kind's model and the size of its walls (width, height, depth) in the model.
HOUSES = {"house": ("house.glb", (8, 4, 8)), "townhouse": ("townhouse.glb", (8, 4, 10))}
TOWERS = {"watchtower": ("watchtower.glb", (5, 11, 5)), "city": ("tower_block.glb", (8, 30, 8))}


def building(name, x, z, w, d, h, kind="house", door=180, yaw=0, base=0.0):
    """A house of `kind` whose walls fill the w x d x h box it collides with; its door looks `door`
    degrees round from +z (180: toward -z). A town house's flat top at base + h can be walked on."""
    file, nominal = HOUSES[kind]
    return solid(name, (x, base + h / 2, z), (w, h, d), rot=[0, yaw, 0] if yaw else None,
                 look=[shaped(file, (w, h, d), nominal, face=door, lift=h / 2)])


def warehouse(name, x, z, w, d, h=6.0, yaw=0):
    """A long hangar with a barrel roof and a big door on its south face."""
    return solid(name, (x, h / 2, z), (w, h, d), rot=[0, yaw, 0] if yaw else None,
                 look=[shaped("warehouse.glb", (w, h, d), (14, 6, 40), face=180, lift=h / 2)])


def tower(name, x, z, w, h, kind="watchtower"):
    """A tall square tower, a landmark seen from across the level: a stone watch tower under a red
    spire, or a city tower of glass and concrete."""
    file, nominal = TOWERS[kind]
    return solid(name, (x, h / 2, z), (w, h, w), look=[shaped(file, (w, h, w), nominal, face=180, lift=h / 2)])


def rampart(name, x, z, length, depth, h, base=0.0):
    """A city wall `length` metres along x, crenellated along its top: one box to collide with, drawn
    as lengths of wall about six metres each."""
    n = max(1, round(length / 6))
    size = (length, h, depth)
    looks = [shaped("rampart.glb", (length / n, h, depth), (6, 7, 3), lift=h / 2) for _ in range(n)]
    for i, look in enumerate(looks):
        look["name"] = f"Model{i + 1}"
        look.setdefault("transform", {})["position"] = [round((i - (n - 1) / 2) * length / n, 3), -h / 2, 0]
    return solid(name, (x, base + h / 2, z), size, look=looks)


def flagpole(name, x, z):
    return solid(name, (x, 4.5, z), (1.2, 9, 1.2), look=[shaped("flagpole.glb", (1.2, 9, 1.2), (1.2, 9, 1.2), lift=4.5)])


def chimney(name, x, z, h=18.0):
    return solid(name, (x, h / 2, z), (2, h, 2), look=[shaped("chimney.glb", (2, h, 2), (2, 18, 2), lift=h / 2)])


def beacon(name, x, y, z, color="#FF3020", glow="#FF2010"):
    """A glowing lamp on a mast: seen from afar, and at night."""
    return ent(name, None, [part("Mast", "cylinder", "#404040", (0, 2, 0), (0.2, 4, 0.2)),
                            ent("Glow", [{"type": "MeshRenderer", "mesh": "sphere", "color": color, "emissive": glow, "castShadows": False}],
                                pos=[0, 4.3, 0], scale=[0.7, 0.7, 0.7])], pos=[x, y, z])


def bridge(name, x, z, span, width=6.0, deck=0.0):
    """A deck spanning `span` metres along x at height `deck`, with rails along its edges; the model
    adds the piers down into the river."""
    rails = [solid(f"Rail{s}", (0, 0.55, s * (width / 2 - 0.15)), (span, 0.8, 0.3), look=[]) for s in (-1, 1)]
    deck_box = (span + 4, 0.5, width)
    look = ent("Model", [{"type": "ModelRenderer", "model": "bridge.glb"}], scale=[round((span + 4) / 18, 4), 1, round(width / 6, 4)])
    return ent(name, None, [solid("Deck", (0, -0.25, 0), deck_box, look=[])] + rails + [look], pos=[x, deck, z])
