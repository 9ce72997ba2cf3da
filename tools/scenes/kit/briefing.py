# A level's briefing: the place in a few words, then the objective with its numbers taken from the
# level's content, so the text and the count that wins the level cannot disagree.


def counted(n, one, many):
    return f"{n} {one if n == 1 else many}"


def objective_text(robots, guards, seconds=0):
    things = [counted(robots, "robot", "robots")] if robots else []
    if guards: things.append(counted(guards, "guard", "guards"))
    text = "Knock down " + " and ".join(things)
    return text + (f" in {seconds} seconds." if seconds else ".")


def briefing(place, robots, guards, seconds=0, hint=""):
    return f"{place} {objective_text(robots, guards, seconds)}" + (f" {hint}" if hint else "")
