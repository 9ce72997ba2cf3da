# Buildings and structures: sheds and warehouses, houses with flat roofs, gate towers, a bridge and
# the landmarks a player steers by (a chimney, a water tower, a beacon). Solid and
# navigation-static; flat roofs are walkable where a ramp or stair reaches them.
from kit.scene import ent
from kit.terrain import solid
from kit.visuals import part


def building(name, x, z, w, d, h, color="#8A8478", roof="#5A4A40", yaw=0, base=0.0):
    """A block with a roof slab; its flat top at base + h + 0.3 can be walked on."""
    return solid(name, (x, base + h / 2, z), (w, h, d), color, rot=[0, yaw, 0] if yaw else None, layer="Ground",
                 children=[part("Roof", "box", roof, (0, h / 2 + 0.15, 0), (w + 0.4, 0.3, d + 0.4)),
                           part("Door", "box", "#3A2A20", (0, -h / 2 + 1.1, -d / 2 - 0.02), (1.4, 2.2, 0.05))])


def warehouse(name, x, z, w, d, h=6.0, color="#6A7480", yaw=0):
    """A long shed with a pitched roof and a big door on its south face."""
    return solid(name, (x, h / 2, z), (w, h, d), color, rot=[0, yaw, 0] if yaw else None, layer="Ground", children=[
        part("RoofL", "box", "#4A505A", (-w / 4, h / 2 + 0.6, 0), (w / 2 + 0.6, 0.25, d + 0.6), rot=[0, 0, 14]),
        part("RoofR", "box", "#4A505A", (w / 4, h / 2 + 0.6, 0), (w / 2 + 0.6, 0.25, d + 0.6), rot=[0, 0, -14]),
        part("Door", "box", "#C8A030", (0, -h / 2 + 2, -d / 2 - 0.02), (min(5, w * 0.5), 4, 0.05))])


def tower(name, x, z, w, h, color="#6A6460", top="#B03020"):
    """A tall square tower with a coloured crown: a landmark seen from across the level."""
    return solid(name, (x, h / 2, z), (w, h, w), color, layer="Ground",
                 children=[part("Crown", "box", top, (0, h / 2 + 0.5, 0), (w + 0.6, 1, w + 0.6))])


def chimney(name, x, z, h=18.0, color="#7A4A3A"):
    return solid(name, (x, h / 2, z), (2, h, 2), color, layer="Ground",
                 children=[part("Band", "cylinder", "#D0D0D0", (0, h / 2 - 1, 0), (2.2, 0.4, 2.2))])


def beacon(name, x, y, z, color="#FF3020", glow="#FF2010"):
    """A glowing lamp on a mast: seen from afar, and at night."""
    return ent(name, None, [part("Mast", "cylinder", "#404040", (0, 2, 0), (0.2, 4, 0.2)),
                            ent("Glow", [{"type": "MeshRenderer", "mesh": "sphere", "color": color, "emissive": glow, "castShadows": False}],
                                pos=[0, 4.3, 0], scale=[0.7, 0.7, 0.7])], pos=[x, y, z])


def bridge(name, x, z, span, width=6.0, deck=0.0, color="#7A6A58"):
    """A deck spanning `span` metres along x at height `deck`, with rails along its edges and piers
    down into the river."""
    rails = [solid(f"Rail{s}", (0, 0.55, s * (width / 2 - 0.15)), (span, 0.8, 0.3), "#5A4A3A", layer="Ground")
             for s in (-1, 1)]
    piers = [part(f"Pier{i}", "box", "#6A6A6A", (i * span / 4, -2.5, 0), (1.2, 5, width - 1)) for i in (-1, 1)]
    return ent(name, None, [solid("Deck", (0, -0.25, 0), (span + 4, 0.5, width), color)] + rails + piers,
               pos=[x, deck, z])
