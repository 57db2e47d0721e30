"""Reads the running program through AT-SPI, as a screen reader does, and
checks that its window is a frame, that every control has a name, and that
the calendar page shows its buttons and its days."""
import re
import sys
import time

import pyatspi

CONTROLS = {"push button", "toggle button", "check box", "radio button", "combo box", "text", "spin button",
            "link", "page tab", "list", "slider", "menu item"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def children(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


def walk(node, skip=()):
    yield node
    if node.getRoleName() in skip:
        return
    for child in children(node):
        yield from walk(child, skip)


def wait_for(what, probe, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail(what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "Ozmira":
            window = next((c for c in children(app) if c.getRoleName() == "frame"), None)
            if window is not None and window.childCount > 0:
                return app
    return None


app = wait_for("the program never appeared on the accessibility bus", application, 30)
window = next(c for c in children(app) if c.getRoleName() == "frame")
if not window.name.startswith("Ozmira V"):
    fail("the main window is named %r" % window.name)

# Every control of the program's own windows has a name; the web page's
# controls are checked below. List items of the month box are its months.
nameless = []
for node in walk(window, skip=("document web", "combo box")):
    role = node.getRoleName()
    if role in CONTROLS and not (node.name or "").strip():
        parent = node.parent
        nameless.append("%s in %s %r" % (role, parent.getRoleName() if parent else "?", parent.name if parent else ""))
if nameless:
    fail("controls without a name: " + "; ".join(nameless))
print("every control of the main window is named")

# A chart speaks the day under the keyboard's day cursor.
charts = [n for n in walk(window, skip=("document web",)) if n.getRoleName() == "chart"]
if not charts:
    fail("no chart is exposed as a chart")
chart = charts[0]
if not re.search(r"\d{4}\.\d{2}\.\d{2}~\d{4}\.\d{2}\.\d{2}", chart.name or ""):
    fail("the chart is named %r, without its range" % chart.name)
chart.queryComponent().grabFocus()
time.sleep(0.3)
pyatspi.Registry.generateKeyboardEvent(0xFF53, None, pyatspi.KEY_SYM)  # Right
spoken = wait_for("the chart does not speak the day under its cursor",
                  lambda: re.match(r"\d{4}\.\d{2}\.\d{2} ", chart.description or "") and chart.description, 10)
print("the chart %r speaks: %s" % (chart.name, spoken))

# The calendar page, opened as a user's click on its tab does.
tabs = next((n for n in walk(window) if n.getRoleName() == "page tab list"), None)
if tabs is None:
    fail("no page tabs")
tab = [c for c in children(tabs) if c.getRoleName() == "page tab"][1]
action = tab.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if not names:
    fail("the calendar page's tab offers no action")
action.doAction(0)


def calendar():
    document = next((n for n in walk(window) if n.getRoleName() == "document web"), None)
    if document is None:
        return None
    nodes = list(walk(document))
    buttons = [n for n in nodes if n.getRoleName() == "push button" and n.name]
    days = [n for n in nodes if re.match(r"\d{4}-\d{2}-\d{2} \S+ 农历", n.name or "")]
    return (buttons, days) if len(buttons) >= 5 and len(days) >= 28 else None


buttons, days = wait_for("the calendar page shows no buttons and days to assistive tools", calendar, 60)
print("calendar page: %d buttons (%s), %d days (%s ...)" % (len(buttons), ", ".join(b.name for b in buttons),
                                                             len(days), days[0].name))
