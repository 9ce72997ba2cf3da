# Entities and components as the scene files spell them, and the writer that lays the files out.
import json
import os

# The folder the scenes are written into; generate.py sets it.
OUT_DIR = None


def ent(name, comps=None, children=None, active=True, tag=None, pos=None, rot=None, scale=None, layer=None, nav=False):
    e = {"name": name}
    if tag: e["tag"] = tag
    if layer: e["layer"] = layer
    if not active: e["active"] = False
    if nav: e["navigationStatic"] = True
    t = {}
    if pos: t["position"] = pos
    if rot: t["rotation"] = rot
    if scale: t["scale"] = scale
    if t: e["transform"] = t
    if comps: e["components"] = comps
    if children: e["children"] = children
    return e


def bind(target, comp, call, arg=None):
    b = {"target": target, "component": comp, "call": call}
    if arg is not None: b["arg"] = arg
    return b


def camera(pos=(0,2,-10), rot=(0,0,0)):
    return ent("Main Camera", [{"type": "Camera"}, {"type": "AudioListener"}], tag="MainCamera", pos=list(pos), rot=list(rot))


def dumps(v, ind=0):
    pad = "  " * ind
    if isinstance(v, dict):
        if not v: return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dumps(x, ind+1)}' for k, x in v.items()]
        flat = "{ " + ", ".join(f"{json.dumps(k)}: {dumps(x, 0)}" for k, x in v.items()) + " }"
        if len(flat) < 100 and "\n" not in flat: return flat
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v): return json.dumps(v)
        flat = "[" + ", ".join(dumps(x, 0) for x in v) + "]"
        if len(flat) < 100 and "\n" not in flat: return flat
        return "[\n" + ",\n".join(pad + "  " + dumps(x, ind+1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def write(name, entities):
    with open(os.path.join(OUT_DIR, f"{name}.json"), "w") as f:
        f.write(dumps({"entities": entities}) + "\n")
