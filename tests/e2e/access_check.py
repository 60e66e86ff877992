#!/usr/bin/python3
# The calculator as a screen reader finds it over AT-SPI: its push buttons and
# their press action, the display's text and the text events of each change
# (what the bridge carries: Orca 43 does not voice them for a label; what a
# user hears is orca_e2e's), keyboard focus, keys typed at the window, the
# context menu's items, and the error box. Run by access_e2e.sh with the
# calculator on screen and the accessibility bus up.
#   access_check.py WINDOW_ID
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

window_id = sys.argv[1]

KEYS = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "plus", "minus", "times", "divided by", "equals", "clear"}
OTHER_BUTTONS = {"Greeting", "Exit"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds, done=lambda: False):
    """Runs the event loop, which delivers events, until done() or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if done():
            return True
        time.sleep(0.05)
    return done()


def find_application():
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "nimbrel":
                return app
        time.sleep(0.1)
    fail("no application named nimbrel on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i).lower() for i in range(action.nActions)]


def press(button):
    action = button.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def display_text():
    text = display.queryText()
    return text.getText(0, -1)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


app = find_application()
nodes = list(walk(app))
buttons = {node.name: node for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
if set(buttons) != KEYS | OTHER_BUTTONS:
    fail("push buttons %s, want the sixteen keys, Greeting and Exit" % sorted(buttons))
for name, button in buttons.items():
    if "press" not in action_names(button):
        fail("%s has actions %s, no press" % (name, action_names(button)))
    if not button.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("%s is not focusable" % name)
print("ok: 18 push buttons with a press action, 16 of them the keys")

labels = [node for node in nodes if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Display")]
if len(labels) != 1:
    fail("%d labels named Display" % len(labels))
display = labels[0]
if display_text() != "":
    fail("display reads %r at start" % display_text())

# What a screen reader would be told, wherever focus is.
heard = []
focused = []  # the objects that took focus, last last


def listen(event):
    if event.type.startswith("object:property-change:accessible-description"):
        heard.append(("description", event.source.name, event.any_data))
    elif event.source == display:
        heard.append((event.type, event.any_data))
    elif event.type.startswith("object:state-changed:focused") and event.detail1:
        heard.append(("focus", event.source.name))
        focused.append(event.source)


pyatspi.Registry.registerEventListener(listen, "object:text-changed", "object:property-change:accessible-name",
                                       "object:property-change:accessible-description",
                                       "object:state-changed:focused")
pump(1)

press(buttons["seven"])
if not pump(10, lambda: display_text() == "7"):
    fail("after the press action of seven the display reads %r" % display_text())
if not pump(5, lambda: ("object:text-changed:insert", "7") in heard):
    fail("the change to 7 sent no text event; the bridge carried %s" % heard)
# A screen reader reads a label by its name, which carries the number too.
if display.name != "Display, 7":
    fail("the display is named %r" % display.name)
print("ok: the press action of seven shows 7 and the display sends its text event (%s)" % heard)

press(buttons["clear"])
if not pump(10, lambda: display_text() == "0"):
    fail("after clear the display reads %r" % display_text())

xdotool("windowactivate", "--sync", window_id)
heard.clear()
xdotool("type", "--delay", "100", "12+3=")
if not pump(10, lambda: display_text() == "15"):
    fail("after typing 12+3= the display reads %r" % display_text())
if ("object:text-changed:insert", "15") not in heard:
    fail("the result 15 sent no text event; the bridge carried %s" % heard)
xdotool("key", "Escape")
if not pump(10, lambda: display_text() == "0"):
    fail("after Escape the display reads %r" % display_text())
print("ok: typing 12+3= shows 15, Escape shows 0, each with its text event")

# Keyboard focus, as a screen reader follows it: Tab from the display to the
# first key, Space presses it.
heard.clear()
xdotool("key", "Tab")
if not pump(10, lambda: ("focus", "one") in heard):
    fail("Tab did not move focus to the key one; heard %s" % heard)
xdotool("key", "space")
if not pump(10, lambda: display_text() == "1"):
    fail("Space on the key one left the display at %r" % display_text())
print("ok: Tab moves focus to the key one and Space presses it")

# A result is news of the key in focus: its description changes from none to
# the result's text, so the same text again (R reads the display just after
# Enter) is a change too, and the focus stays on the key. The key keeps the
# news as its description until the focus moves.
heard.clear()
shown = display_text()
xdotool("key", "Return")
if not pump(10, lambda: display_text() != shown):
    fail("Enter left the display at %r" % shown)
result = display_text()
xdotool("key", "r")
want = [("description", "one", ""), ("description", "one", result)] * 2
if not pump(10, lambda: [event for event in heard if event[0] == "description"] == want):
    fail("Enter and R told screen readers %s, not %s" % ([e for e in heard if e[0] == "description"], want))
if any(event[0] == "focus" for event in heard) or buttons["one"].description != result:
    fail("the focus moved, or the key lost its news: %s, description %r" % (heard, buttons["one"].description))
xdotool("key", "Tab")
if not pump(10, lambda: ("focus", "two") in heard):
    fail("Tab did not move focus to the key two; heard %s" % heard)
if buttons["one"].description or buttons["two"].description:
    fail("the news stayed after the focus moved: %r, %r" % (buttons["one"].description, buttons["two"].description))
xdotool("key", "shift+Tab")
if not pump(10, lambda: [e for e in heard if e[0] == "focus"][-1:] == [("focus", "one")]):
    fail("Shift+Tab did not bring the focus back to the key one; heard %s" % heard)
print("ok: Enter and then R each go out as the focused key's description, %r, kept until the focus moves" % result)

# The context menu: a popup menu of menu items named in the user's language
# (English here), the reading item checkable; its press action chooses it.
# The open menu is the window's last child, so that a screen reader finds it
# among its parent's children (one that is not, it takes for gone and does
# not present). Opened from the keyboard it starts on its first item.
def find_menu():
    for node in reversed(focused):
        if node.getRole() == pyatspi.ROLE_MENU_ITEM:
            menu = node.parent
            if menu is not None and menu.getRole() == pyatspi.ROLE_POPUP_MENU:
                return menu if menu.getState().contains(pyatspi.STATE_SHOWING) else None
    return None


def menu_items(menu):
    return [(item.name, item.getRole()) for item in menu]


for attempt in range(2):
    focused.clear()
    xdotool("key", "shift+F10")
    if not pump(10, lambda: find_menu() is not None):
        fail("Shift+F10 opened no popup menu on the accessibility bus")
    menu = find_menu()
    index = menu.getIndexInParent()
    if index < 0 or menu.parent[index] != menu or menu.parent.getRole() != pyatspi.ROLE_FILLER:
        fail("the open menu is not a child of the window: index %d in %s" % (index, menu.parent))
    items = menu_items(menu)
    want = [("About", pyatspi.ROLE_MENU_ITEM), ("", pyatspi.ROLE_SEPARATOR), ("Exit", pyatspi.ROLE_MENU_ITEM),
            ("", pyatspi.ROLE_SEPARATOR), ("Read results aloud", pyatspi.ROLE_MENU_ITEM),
            ("Normal speed", pyatspi.ROLE_MENU_ITEM), ("Fast", pyatspi.ROLE_MENU_ITEM), ("Fastest", pyatspi.ROLE_MENU_ITEM),
            ("", pyatspi.ROLE_SEPARATOR), ("As a number", pyatspi.ROLE_MENU_ITEM),
            ("Digit by digit", pyatspi.ROLE_MENU_ITEM), ("", pyatspi.ROLE_SEPARATOR),
            ("Arabic voice", pyatspi.ROLE_MENU_ITEM), ("English voice", pyatspi.ROLE_MENU_ITEM)]
    if items != want:
        fail("the menu's items are %s" % items)
    reading = menu[4]
    checked = reading.getState().contains(pyatspi.STATE_CHECKED)
    if checked != (attempt == 1):
        fail("the reading item is checked %s on opening %d" % (checked, attempt + 1))
    paces = [item.getState().contains(pyatspi.STATE_CHECKED) for item in (menu[5], menu[6], menu[7])]
    if paces != [True, False, False]:
        fail("the paces are checked %s, not the normal one alone" % paces)
    settings = [item.getState().contains(pyatspi.STATE_CHECKED) for item in (menu[9], menu[10], menu[12], menu[13])]
    if settings != [True, False, True, False]:
        fail("the ways and voices are checked %s, not as a number and Arabic" % settings)
    if focused[-1].name != "About":
        fail("the menu opened with the focus on %r, not About" % focused[-1].name)
    press(reading)
    if not pump(10, lambda: not menu.getState().contains(pyatspi.STATE_SHOWING)):
        fail("the press action of the reading item did not close the menu")
print("ok: Shift+F10 opens a popup menu, the window's last child, of About, Exit, Read results aloud"
      " (checked while on) and the three paces (the normal one checked);"
      " it opens on About; the press action turns reading on, and off again")

# A zero divisor opens the error box, a window of its own that a screen
# reader reads: its caption, its text and its OK button.
def find_box():
    for window in app:
        if window is not None and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
            return window
    return None


xdotool("type", "--delay", "100", "9/0=")
if not pump(10, lambda: find_box() is not None):
    fail("9 / 0 = opened no error box; the display reads %r" % display_text())
box = find_box()
box_texts = [node.name for node in walk(box) if node.getRole() == pyatspi.ROLE_LABEL]
if box.name != "Nimbrel" or "Floating point division by zero." not in box_texts:
    fail("the error box is %r with the texts %s" % (box.name, box_texts))
ok = [node for node in walk(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "OK"]
if len(ok) != 1:
    fail("the error box has no OK button")
press(ok[0])
if not pump(10, lambda: find_box() is None):
    fail("OK did not close the error box")
if display_text() != "0":
    fail("after the error box the display reads %r, not the 0 it showed" % display_text())
xdotool("windowactivate", "--sync", window_id)
xdotool("type", "--delay", "100", "7-9=/2=")
if not pump(10, lambda: display_text() == "-1"):
    fail("7 - 9 = / 2 = shows %r, not -1" % display_text())
print("ok: 9 / 0 = opens the box \"Floating point division by zero.\" captioned Nimbrel and keeps 0;"
      " 7 - 9 = / 2 = then shows -1")

press(buttons["Exit"])
print("ok: Exit pressed")
