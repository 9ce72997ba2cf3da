# Level 3: the quarry, against the clock. Terraces cut into the rock rise to the north, joined by
# ramps; one robot waits on the floor and one on each terrace.
from kit.arena import place
from kit.buildings import beacon
from kit.cover import rock
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((110, 110), "quarry", (0, 15)),
               block("Terrace1", 0, 32, 70, 20, 2.0, "quarry"), ramp("Ramp1", (-14, 14.0), 0, 8, 2.0, width=4, deck=True),
               block("Terrace2", 0, 50, 70, 16, 4.0, "quarry"), ramp("Ramp2", (16, 34.0), 0, 8, 2.0, width=4, base=2.0, deck=True),
               block("CliffWest", -42, 35, 14, 60, 8.0, "quarry"), block("CliffEast", 42, 35, 14, 60, 8.0, "quarry"),
               rock("Rock1", -8, 8, 2.5), rock("Rock2", 10, 12, 2.0, rot=40), rock("Rock3", -22, 28, 2.2, y=2.0),
               rock("Rock4", 6, 30, 1.8, y=2.0, rot=70), rock("Rock5", -4, 48, 2.4, y=4.0),
               beacon("Crane", 22, 4.0, 54, color="#FFC020", glow="#C08010")]
    t = threat(2)
    robots = [((4, 0, 14), dict(t)), ((-10, 2.0, 30), dict(t)), ((12, 4.0, 48), dict(t))]
    scenery.append(strew("quarry", (110, 110), (0, 15), scenery))
    return place(n, "The quarry: terraces and ramps, and the clock runs.", "dusk", scenery, robots, [], spawn=(0, 0, 0), seconds=125)
