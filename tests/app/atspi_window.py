#!/usr/bin/python3
# Prints what a screen reader sees of one window of a running program over
# AT-SPI, one object a line as JSON, and optionally presses one button.
#
#   atspi_window.py APPLICATION WINDOW [PRESS-NAME]
#
# Exit code 3 when the application or the window is not on the bus.
import json
import sys

import pyatspi


def find_window(app_name, window_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != app_name:
            continue
        for window in app:
            if window is not None and window.name == window_name:
                return window
    return None


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return {"current": value.currentValue, "min": value.minimumValue, "max": value.maximumValue}


def walk(node, depth, out):
    states = node.getState()
    entry = {
        "depth": depth,
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "enabled": states.contains(pyatspi.STATE_ENABLED),
        "actions": actions_of(node),
        "value": value_of(node),
    }
    out.append((entry, node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    app_name, window_name = sys.argv[1], sys.argv[2]
    press = sys.argv[3] if len(sys.argv) > 3 else None
    window = find_window(app_name, window_name)
    if window is None:
        names = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None:
                names.append(app.name + ": " + ", ".join(w.name for w in app if w is not None))
        print("not found; on the bus: " + " | ".join(names), file=sys.stderr)
        return 3
    out = []
    walk(window, 0, out)
    for entry, _ in out:
        print(json.dumps(entry))
    if press is not None:
        for entry, node in out:
            lowered = [name.lower() for name in entry["actions"]]
            if entry["name"] == press and "press" in lowered:
                node.queryAction().doAction(lowered.index("press"))
                print(json.dumps({"pressed": press}))
                return 0
        print("nothing to press named " + press, file=sys.stderr)
        return 4
    return 0


if __name__ == "__main__":
    sys.exit(main())
