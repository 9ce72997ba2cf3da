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


def dumps(v, ind=0, memo=None):
    # Each container is tried on one line and, when that is too long, laid out over several: both
    # forms of a child are asked for again and again, so they are kept (by object and indent) rather
    # than made anew, which would double the work at every level of nesting.
    if memo is None: memo = {}
    key = (id(v), ind)
    if key in memo: return memo[key]
    pad = "  " * ind
    if isinstance(v, dict):
        if not v: return "{}"
        flat = "{ " + ", ".join(f"{json.dumps(k)}: {dumps(x, 0, memo)}" for k, x in v.items()) + " }"
        if len(flat) < 100 and "\n" not in flat: out = flat
        else: out = "{\n" + ",\n".join(f'{pad}  {json.dumps(k)}: {dumps(x, ind+1, memo)}' for k, x in v.items()) + "\n" + pad + "}"
    elif isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v): return json.dumps(v)
        flat = "[" + ", ".join(dumps(x, 0, memo) for x in v) + "]"
        if len(flat) < 100 and "\n" not in flat: out = flat
        else: out = "[\n" + ",\n".join(pad + "  " + dumps(x, ind+1, memo) for x in v) + "\n" + pad + "]"
    else:
        return json.dumps(v)
    memo[key] = out
    return out


def write(name, entities):
    text = dumps({"entities": entities}) + "\n"  # made before the file is opened: a failure leaves it whole
    with open(os.path.join(OUT_DIR, f"{name}.json"), "w") as f:
        f.write(text)
