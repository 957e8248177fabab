"""The program's accessibility tree, read straight from the accessibility bus.

A walk of the tree through pyatspi asks its questions one after the other,
about five a node, each a round trip to the program's GUI thread. Here a
walk asks the questions of a whole level of the tree at once (state, role,
name and children of each node) and waits for the answers together: one
round trip a level (a walk of the cockpit's shown nodes takes 0.1 s instead
of 0.12 to 0.23 s, and one of all its nodes 0.2 s). A node
that leaves the tree meanwhile answers with an error and is passed over. A
walk may take the nodes that are not shown too: those further down a page
than the window's edge are there, not shown, with their places, so that a
search knows which way to scroll.

    tree = Tree()
    app = tree.application(pid)          # None until the program is on the bus
    for node in tree.nodes(app): node.role, node.name, node.editable
    node.centre(), node.box(), node.enabled(), node.checked(), node.description(), node.text()
"""

from collections import namedtuple

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT_PATH = "/org/a11y/atspi/accessible/root"
REGISTRY = "org.a11y.atspi.Registry"
# The states a walk reads, by their AT-SPI numbers.
STATE_EDITABLE = int(Atspi.StateType.EDITABLE)
STATE_ENABLED = int(Atspi.StateType.ENABLED)
STATE_SHOWING = int(Atspi.StateType.SHOWING)
STATE_CHECKED = int(Atspi.StateType.CHECKED)
# Screen coordinates, as the clicks use them.
SCREEN = 0
# A reply later than this is a node (or a program) that does not answer.
CALL_TIMEOUT_MS = 5000
# Deeper than any screen of the program nests its controls: a tree that
# goes on further is not walked further.
MAX_DEPTH = 80
# At most this many questions wait on the bus at once.
BATCH = 2000

Box = namedtuple("Box", "x y width height")


def _has(states, state):
    """Whether the AT-SPI state set `states` (two 32-bit words) holds `state`."""
    word, bit = divmod(state, 32)
    return word < len(states) and bool(states[word] & (1 << bit))


class Node:
    """One node of the tree as the walk found it; its place and text are asked
    for when wanted (they change as the screen scrolls and as one types)."""

    def __init__(self, tree, ref, role, name, states):
        self.tree = tree
        self.ref = ref
        self.role = role
        self.name = name
        self.editable = _has(states, STATE_EDITABLE)
        # Not shown: hidden, or out of the window's view (further down a page).
        self.showing = _has(states, STATE_SHOWING)

    def box(self):
        x, y, width, height = self.tree.ask(self.ref, "org.a11y.atspi.Component", "GetExtents",
                                            GLib.Variant("(u)", (SCREEN,)))[0]
        return Box(x, y, width, height)

    def centre(self):
        box = self.box()
        return box.x + box.width // 2, box.y + box.height // 2

    def _now(self, state):
        """Whether the node is in `state` now (False once it is gone)."""
        try:
            return _has(self.tree.ask(self.ref, ACCESSIBLE, "GetState")[0], state)
        except GLib.Error:
            return False

    def enabled(self):
        """Whether the control takes input now (False once it is gone)."""
        return self._now(STATE_ENABLED)

    def checked(self):
        """Whether the control is on (a toggle, a talk button held)."""
        return self._now(STATE_CHECKED)

    def description(self):
        """The control's description, "" once it is gone."""
        try:
            return self.tree.ask(self.ref, "org.freedesktop.DBus.Properties", "Get",
                                 GLib.Variant("(ss)", (ACCESSIBLE, "Description")))[0]
        except GLib.Error:
            return ""

    def text(self):
        count = self.tree.ask(self.ref, "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.a11y.atspi.Text", "CharacterCount")))[0]
        return self.tree.ask(self.ref, "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, count)))[0]


class Tree:
    """The accessibility bus of this session."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, CALL_TIMEOUT_MS,
                                    None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.context = GLib.MainContext.default()

    def ask(self, ref, interface, method, parameters=None):
        """One question to the node `ref` (bus name, path); raises GLib.Error
        when the node is gone."""
        return self.bus.call_sync(ref[0], ref[1], interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                                  CALL_TIMEOUT_MS, None).unpack()

    def ask_all(self, questions):
        """The answers to `questions` ((ref, interface, method, parameters)
        each), all sent before any answer is awaited; None for a question
        whose node is gone."""
        answers = [None] * len(questions)
        waiting = 0
        # What an answer's callback raised other than a node's error (the
        # caller's alarm, say): GLib would print it and go on, so it is raised
        # again once the answers are in.
        escaped = []

        def answered(bus, result, index):
            nonlocal waiting
            try:
                answers[index] = bus.call_finish(result).unpack()
            except GLib.Error:
                pass
            except BaseException as error:
                escaped.append(error)
            finally:
                waiting -= 1

        for start in range(0, len(questions), BATCH):
            for index in range(start, min(start + BATCH, len(questions))):
                ref, interface, method, parameters = questions[index]
                waiting += 1
                self.bus.call(ref[0], ref[1], interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                              CALL_TIMEOUT_MS, None, answered, index)
            while waiting:
                self.context.iteration(True)
            if escaped:
                raise escaped[0]
        return answers

    def application(self, pid):
        """The root of the program of process `pid`, once it is on the bus."""
        try:
            apps = self.ask((REGISTRY, ROOT_PATH), ACCESSIBLE, "GetChildren")[0]
        except GLib.Error:
            return None
        names = [name for name, _ in apps]
        pids = self.ask_all([(("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus",
                              "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,))) for name in names])
        for (name, path), answer in zip(apps, pids):
            if answer and answer[0] == pid:
                return Node(self, (name, path), "application", "", [0, 0])
        return None

    def nodes(self, root, hidden=False, max_depth=MAX_DEPTH):
        """Every showing node under `root` (its windows are shown, whatever
        they say), `root` first, in tree order; with `hidden`, every node."""
        found = {}
        children_of = {}
        level = [root.ref]
        for depth in range(max_depth + 1):
            if not level:
                break
            questions = []
            for ref in level:
                questions += [(ref, ACCESSIBLE, "GetState", None),
                              (ref, ACCESSIBLE, "GetRole", None),
                              (ref, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", (ACCESSIBLE, "Name"))),
                              (ref, ACCESSIBLE, "GetChildren", None)]
            answers = self.ask_all(questions)
            below = []
            for index, ref in enumerate(level):
                state, role, name, children = answers[4 * index:4 * index + 4]
                if state is None or role is None or name is None or children is None:
                    continue
                states = state[0]
                if depth > 1 and not hidden and not _has(states, STATE_SHOWING):
                    continue
                found[ref] = Node(self, ref, Atspi.role_get_name(role[0]), name[0] or "", states)
                kids = [tuple(child) for child in children[0] if child[1] != "/org/a11y/atspi/null"]
                children_of[ref] = kids
                if depth < max_depth:
                    below += kids
            level = below
        ordered = []
        stack = [root.ref]
        seen = set()
        while stack:
            ref = stack.pop()
            if ref in seen or ref not in found:
                continue
            seen.add(ref)
            ordered.append(found[ref])
            stack.extend(reversed(children_of.get(ref, [])))
        return ordered
