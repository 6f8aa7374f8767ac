"""Drives the shipped Orvalis window as a player does, over the accessibility bus.

Only what a screen reader sees is used: roles, names, texts, states and the
actions the toolkit offers, plus keys typed into the focused control.
"""

import os
import shutil
import signal
import subprocess
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The names of the older calls read best and work alike.
warnings.filterwarnings("ignore", category=DeprecationWarning)
TIMEOUT = float(os.environ.get("ORVALIS_E2E_TIMEOUT", "20"))

KEY_SYMS = {
    "Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "Home": 0xFF50, "End": 0xFF57,
    "Down": 0xFF54, "Up": 0xFF52, "F2": 0xFFBF, "F5": 0xFFC2, "Delete": 0xFFFF, "BackSpace": 0xFF08,
}
# Modifiers are held as locks while the key goes by.
MODIFIERS = {"Shift": 1 << 0, "Control": 1 << 2, "Alt": 1 << 3}


class Timeout(AssertionError):
    pass


def enable_accessibility():
    """Turns the bus's accessibility on, as starting a screen reader does."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def wait_for(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it gives something true; fails naming `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except GLib.Error as error:  # a node that went away while it was read
            last_error = error
        time.sleep(0.05)
    raise Timeout("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def states(node):
    return node.get_state_set()


def showing(node):
    return states(node).contains(Atspi.StateType.SHOWING)


def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return []
    out = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            out.append(child)
    return out


def walk(node, depth=0, max_depth=30):
    yield node
    if depth < max_depth:
        for child in children(node):
            yield from walk(child, depth + 1, max_depth)


def text(node):
    """The text a control shows: its text, else its name."""
    try:
        t = node.get_text_iface()
        if t is not None:
            return t.get_text(0, t.get_character_count())
    except (GLib.Error, AttributeError):
        pass
    return name(node)


def dump(node, depth=0, out=None):
    lines = [] if out is None else out
    lines.append("  " * depth + "%s %r %r" % (role(node), name(node), text(node)[:60]))
    for child in children(node):
        dump(child, depth + 1, lines)
    return "\n".join(lines) if out is None else None


class Program:
    """One run of the window on its own program directory."""

    def __init__(self, program, directory, args=(), env=None):
        self.directory = directory
        environment = dict(os.environ)
        environment.pop("QT_QPA_PLATFORM", None)  # the X server, as on a desktop
        environment.update(env or {})
        self.process = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "run-orvalis"), program, *args],
            env=environment, start_new_session=True)
        self.app = wait_for(self._find_app, "the Orvalis window on the accessibility bus")
        # Every read asks the program: states and texts change under the test.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.window = wait_for(lambda: self.frame(), "the main window")
        # With no window manager nothing makes the window active; a click does.
        self.click(self.get("status bar"))
        wait_for(lambda: states(self.window).contains(Atspi.StateType.ACTIVE), "an active window")

    def _find_app(self):
        if self.process.poll() is not None:
            raise AssertionError("orvalis exited with %s" % self.process.returncode)
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                pass
        return None

    def frame(self):
        for node in children(self.app):
            if role(node) == "frame" and showing(node):
                return node
        return None

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()

    # ----- finding

    def find(self, role_name, node_name=None, root=None, visible=True):
        for node in walk(root or self.app):
            if role(node) != role_name:
                continue
            if node_name is not None and name(node) != node_name:
                continue
            if visible and not showing(node):
                continue
            return node
        return None

    def get(self, role_name, node_name=None, root=None):
        return wait_for(lambda: self.find(role_name, node_name, root),
                        "%s %r" % (role_name, node_name))

    def labelled(self, label_text, root=None):
        """The control a visible label names (a combo box's name is its value)."""
        def look():
            for node in walk(root or self.app):
                if role(node) == "label" and name(node) == label_text and showing(node):
                    for relation in node.get_relation_set():
                        if relation.get_relation_type() == Atspi.RelationType.LABEL_FOR:
                            return relation.get_target(0)
            return None
        return wait_for(look, "the control labelled %r" % label_text)

    def dialog(self, title=None):
        """A window of the program other than the main one (a dialog, a message)."""
        def look():
            for node in children(self.app):
                if role(node) in ("dialog", "alert", "file chooser", "frame") and showing(node):
                    if node == self.window and role(node) == "frame":
                        continue
                    if title is None or name(node) == title:
                        return node
            return None
        return wait_for(look, "a window titled %r" % title)

    # ----- acting

    def act(self, node, action_names=("Press", "press", "Click", "click", "Toggle")):
        for i in range(node.get_n_actions()):
            if node.get_action_name(i) in action_names:
                node.do_action(i)
                return
        raise AssertionError("%s %r offers no press action" % (role(node), name(node)))

    def press(self, button_name, root=None):
        self.act(self.get("push button", button_name, root))

    def menu(self, *path):
        """Clicks through the menu bar on show: menu('File', 'Save Ship'). A step
        may be a tuple of names, for an item whose text shows a value.

        Clicked, not triggered over the bus: a command that opens a modal
        dialog would hold the bus's answer until the dialog closed.
        """
        node = wait_for(lambda: self.find("menu bar"), "the menu bar")
        for depth, step in enumerate(path):
            parent = node
            node = wait_for(lambda: next((c for c in walk(parent, max_depth=3)
                                          if role(c) == "menu item" and showing(c)
                                          and name(c) in (step if isinstance(step, tuple)
                                                          else (step,))), None),
                            "the menu item %s" % " > ".join(map(str, path[:depth + 1])))
            wait_for(lambda: states(node).contains(Atspi.StateType.ENABLED) or
                     self._fail("%s is disabled" % " > ".join(map(str, path[:depth + 1]))),
                     "enabled")
            self.click(node)

    @staticmethod
    def _fail(message):
        raise AssertionError(message)

    def tab(self, page):
        tab = self.get("page tab", page)
        self.act(tab)
        # The tab list is named after the page on show.
        wait_for(lambda: name(tab.get_parent()) == page, "the %s page" % page)

    def select_row(self, view_name, first_cell, root=None):
        """Selects the row of a list or tree whose first cell reads `first_cell`."""
        view = wait_for(lambda: self.find("tree", view_name, root) or
                        self.find("table", view_name, root), "the %r view" % view_name)
        table = view.get_table_iface()
        def row():
            for r in range(table.get_n_rows()):
                cell = table.get_accessible_at(r, 0)
                if cell is not None and name(cell) == first_cell:
                    return r + 1  # found, as a true value
            return None
        index = wait_for(row, "a row %r in %r" % (first_cell, view_name)) - 1
        self.click(table.get_accessible_at(index, 0))
        wait_for(lambda: table.is_row_selected(index), "row %r selected" % first_cell)
        return view

    def click(self, node):
        """A click in the middle of a control, as the mouse gives it."""
        box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")

    def focus(self, node):
        node.get_component_iface().grab_focus()
        wait_for(lambda: states(node).contains(Atspi.StateType.FOCUSED), "focus on %r" % name(node))

    def type(self, characters):
        Atspi.generate_keyboard_event(0, characters, Atspi.KeySynthType.STRING)

    def key(self, key_name, modifiers=()):
        mask = 0
        for modifier in modifiers:
            mask |= MODIFIERS[modifier]
        if mask:
            Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.LOCKMODIFIERS)
        Atspi.generate_keyboard_event(KEY_SYMS[key_name], None, Atspi.KeySynthType.SYM)
        if mask:
            Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.UNLOCKMODIFIERS)

    def fill(self, label_text, value):
        """Replaces the text of the box a label names, typed as a player types."""
        box = self.labelled(label_text)
        self.focus(box)
        self.key("Home")
        self.key("End", ("Shift",))
        self.key("Delete")
        self.type(value)
        wait_for(lambda: text(box) == value, "%r to read %r" % (label_text, value))
        return box

    def choose(self, label_text, entry):
        """Opens the list box a label names and picks an entry with the keys."""
        combo = self.labelled(label_text)
        entries = [name(item) for item in walk(combo) if role(item) == "list item"]
        if entry not in entries:
            raise AssertionError("%r offers %s, not %r" % (label_text, entries, entry))
        if name(combo) == entry:
            return combo
        self.act(combo, ("ShowMenu",))
        wait_for(lambda: any(showing(item) for item in walk(combo) if role(item) == "list item"),
                 "the %r list to open" % label_text)
        self.key("Home")
        for _ in range(entries.index(entry)):
            self.key("Down")
        self.key("Return")
        wait_for(lambda: name(combo) == entry, "%r to show %r" % (label_text, entry))
        return combo


def copy_program(build, destination):
    """A portable copy: the built program with the bundled data beside it."""
    os.makedirs(destination, exist_ok=True)
    for entry in os.listdir(os.path.join(build, "bin")):
        source = os.path.join(build, "bin", entry)
        if os.path.isfile(source):
            shutil.copy2(source, destination)
    return os.path.join(destination, "orvalis")
