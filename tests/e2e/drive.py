#!/usr/bin/env python3
"""Drives the real program as a user would, against the demo service.

    drive.py CASE --program build-demo/Orvane --service build-demo/orvane-demo-service

Runs inside a private session bus with an unlocked keyring (run-e2e.sh sees to
that). It starts a virtual display, the demo service on 127.0.0.1:8000 and the
program, finds the controls through the accessibility tree (AT-SPI), and types
and clicks with real input events (xdotool). The controls are found by role
and order, and results are read from the texts on screen. Exit 77 skips the
test with the reason on the first line of output.
"""

import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

SKIP = 77
# A name that holds the text looked for anywhere (a list row's name holds
# its number, the patient and the time): the `prefix` of Run.named.
PART = "part"
# How long the display, the service and each program start may take: on a
# loaded machine (a build or another suite beside the tests) a start takes
# many times its usual second or two. The checks after a start keep their own
# limits.
START_WAIT_S = 60
# Every case ends, passed or failed and cleaned up, within this, with room
# for slow starts (ctest allows 180 s, and 340 s for a role's road).
CASE_BUDGET_S = 160
ROAD_BUDGET_S = 320
SERVICE_PORT = 8000
# Where a control of the 1366x768 screen can be clicked: above the bottom edge.
SCREEN_HEIGHT = 768
VIEW_BOTTOM = 740
# The room between a message across the window's foot and its text.
MESSAGE_PADDING = 16
# A search scrolls at most this many wheel steps towards a node out of view;
# one for a node not made yet half as many down, then as many up.
MAX_WHEEL_STEPS = 46
PASSWORD = "demo1234"  # the demo users' password (tools/demo-service/fixtures/users.json)

SIGN_IN_TITLE = "تسجيل الدخول السريري 🩺"
WRONG_CREDENTIALS = "بيانات الدخول غير صحيحة"
HOME_QUEUE_TITLE = "طابور كراسي الأسنان اليوم (مرضى العيادة)"
FRONT_DESK_ENTRY = "طابور كراسي الأسنان"
# The front desk's first tab and its day count, as the screen names them.
FRONT_DESK_TAB = "طابور كراسي اليوم"
FRONT_DESK_TOTAL = "إجمالي اليوم: "
# The front desk's place among a receptionist's sidebar entries (after home).
RECEPTION_FRONT_DESK_INDEX = 1
# Two of the dentist's patients of the day in the fixtures: one in the chair,
# one waiting.
DAY_PATIENTS = ("خالد العمري", "سلوى الحكيمي")
# The video consultation of the demo patient with the dentist.
ROOM_ID = "7001"
# The room's state as a screen reader hears it (its status element).
ROOM_TITLE = "Call status: "
ROOM_CONNECTED = "Call status: Connected"
MY_APPOINTMENTS_ENTRY = "مواعيدي السريرية"
MY_APPOINTMENTS_INDEX = 1
VIRTUAL_ROOM = "العيادة الافتراضية"
HANG_UP = "Hang up"
# What starts the room agent's answers on its output.
ANSWER = "AGENT: "
# A video call's case starts two programs, does two sign-ins and a call on a
# loaded machine (ctest allows 320 s).
CALL_CASE_BUDGET_S = 300
# A browser call does one sign-in, starts the browser and calls (ctest allows
# 220 s).
BROWSER_CASE_BUDGET_S = 200

# The tree module beside this file leaves no compiled copy in the sources.
sys.dont_write_bytecode = True
try:
    import a11y
except (ImportError, ValueError) as error:
    print(f"SKIP: AT-SPI for Python is missing ({error}); scripts/setup installs python3-pyatspi")
    sys.exit(SKIP)


class Failure(Exception):
    pass


class Overtime(BaseException):
    """The case's budget is spent. Not an Exception: the walks of the tree
    pass over the errors of nodes that leave meanwhile, never over this."""


def poll(check, timeout, interval=0.25):
    """The first true result of check() within timeout seconds, else None."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


class Run:
    """The display, the service and the program of one test; stop() ends all three."""

    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="orvane-e2e-")
        self.display = None
        self.xvfb = None
        self.service = None
        self.program = None
        self.program_runs = 0
        self.agents = []
        self.keep_work = False
        self.started = time.monotonic()
        # The steps asked for, with their times: the last one is named in an
        # overtime failure, all of them at the case's end.
        self.steps = []
        self.step = "the start"
        self.tree = None  # the accessibility bus, once a program is started
        self.sound = None  # a sound server of the test's own, once started
        self.sound_env = {}  # what tells the program to use it
        self.pointer = None  # where the last move left the pointer, as xdotool's texts

    @property
    def step(self):
        return self.steps[-1][1]

    @step.setter
    def step(self, what):
        self.steps.append((time.monotonic() - self.started, what))

    def timeline(self):
        """The steps with the second each began at, one a line."""
        return "\n".join(f"{at:6.1f} s  {what}" for at, what in self.steps)

    # --- processes -------------------------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(self.path("xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_WAIT_S
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n") and time.monotonic() < deadline and self.xvfb.poll() is None:
            try:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            except BlockingIOError:
                time.sleep(0.05)
        os.close(read_end)
        if not number.strip().isdigit():
            raise Failure("the virtual display did not start (see xvfb.log)")
        self.display = ":" + number.decode().strip()

    def start_service(self):
        # Shared with the machine when no namespace of our own could be made:
        # another test run may be about to free it.
        if not poll(lambda: not port_open(), 20):
            print(f"SKIP: 127.0.0.1:{SERVICE_PORT} is taken by another program (a demo or another test run)")
            sys.exit(SKIP)
        self.service = subprocess.Popen([self.args.service], stdout=open(self.path("service.log"), "w"),
                                        stderr=subprocess.STDOUT)
        if (not poll(lambda: port_open() or self.service.poll() is not None, START_WAIT_S)
                or self.service.poll() is not None):
            raise Failure("the demo service did not start:\n" + self.read("service.log"))

    def start_sound(self):
        """A PulseAudio server of the test's own whose only input is a null
        source (silence at the real rate): the program records from it."""
        if not shutil.which("pulseaudio"):
            print("SKIP: pulseaudio is not installed; scripts/setup installs it")
            sys.exit(SKIP)
        home = self.path("sound")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        socket_path = os.path.join(home, "run", "native")
        env = {**os.environ, "HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "run")}
        self.sound = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             f"--load=module-native-protocol-unix socket={socket_path}",
             "--load=module-null-source source_name=orvane_null", "--load=module-null-sink"],
            env=env, stdout=open(self.path("sound.log"), "w"), stderr=subprocess.STDOUT)
        if not poll(lambda: os.path.exists(socket_path) or self.sound.poll() is not None, 30) \
                or self.sound.poll() is not None:
            raise Failure("the sound server did not start:\n" + self.read("sound.log"))
        self.sound_env = {"PULSE_SERVER": "unix:" + socket_path, "PULSE_SOURCE": "orvane_null"}

    def start_program(self, *arguments):
        env = dict(os.environ)
        env.update(self.sound_env)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # Calls send a test picture and tone: the machine has no camera.
            "ORVANE_TEST_MEDIA": "1",
            # Its temporary files (the scribe's recordings) where the test sees them.
            "TMPDIR": self.path("tmp"),
        })
        self.program_runs += 1
        os.makedirs(self.path("tmp"), mode=0o700, exist_ok=True)
        log = open(self.path(f"program-{self.program_runs}.log"), "w")
        self.program = subprocess.Popen([self.args.program, *arguments], env=env, stdout=log,
                                        stderr=subprocess.STDOUT, cwd=self.work)

    def stop_program(self):
        if self.program and self.program.poll() is not None:
            with open(self.path(f"program-{self.program_runs}.log"), "a") as log:
                log.write(f"\nthe program had ended with status {self.program.returncode}\n")
        if self.program and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        self.program = None

    def stop(self):
        for agent in self.agents:
            agent.stop()
        self.stop_program()
        for process in (self.service, self.sound, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # --- files -----------------------------------------------------------

    def path(self, name):
        return os.path.join(self.work, name)

    def read(self, name):
        try:
            with open(self.path(name), encoding="utf-8", errors="replace") as file:
                return file.read()
        except OSError:
            return ""

    def service_log(self):
        return self.read("service.log").splitlines()

    def refusals(self):
        """The service log's lines of a request or a room seat refused 403:
        the program asked for what is not its user's, or the fixtures are wrong."""
        return [line for line in self.service_log() if re.match(r"^\S+ \S+ \S+ 403( |$)", line)]

    def screenshot(self, name):
        if shutil.which("import") and self.display:
            subprocess.run(["import", "-display", self.display, "-window", "root", self.path(name)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    # --- the accessibility tree -------------------------------------------

    def application(self):
        """The program's accessible application, once it is on the bus."""
        if self.tree is None:
            self.tree = a11y.Tree()
        app = poll(lambda: self.tree.application(self.program.pid), START_WAIT_S)
        if not app:
            raise Failure(f"the program did not appear in the accessibility tree within {START_WAIT_S} s")
        return app

    def nodes(self, app):
        """Every showing node of the program's windows, in tree order."""
        return self.tree.nodes(app)

    def texts(self, app):
        """The names shown, without their direction marks (see `plain`)."""
        return {plain(node.name) for node in self.nodes(app) if node.name}

    def wait_for_texts(self, app, wanted, what, timeout=20, forbidden=()):
        """Waits until every text of `wanted` is shown; fails at once on a `forbidden` one."""
        self.step = what
        seen = set()

        def check():
            nonlocal seen
            seen = self.texts(app)
            shown = [text for text in forbidden if text in seen]
            if shown:
                raise Failure(f"{what}: unexpected text on screen: {shown}")
            return all(text in seen for text in wanted)

        if not poll(check, timeout):
            self.screenshot("failure.png")
            missing = [text for text in wanted if text not in seen]
            raise Failure(f"{what}: not shown within {timeout} s: {missing}\non screen: {sorted(seen)}")

    def fields(self, app):
        editable = [node for node in self.nodes(app) if node.editable]
        password = [node for node in editable if node.role == "password text"]
        login = [node for node in editable if node.role != "password text"]
        return (login[0], password[0]) if login and password else None

    def sidebar_entry(self, app, name, index):
        """The sidebar entry named `name`, or else the `index`th tile of the
        sidebar: the one column of list items that stand one above the other."""
        nodes = self.nodes(app)
        named = [node for node in nodes if node.name == name]
        if named:
            return named[0]
        columns = {}
        for node in nodes:
            if node.role == "list item":
                try:
                    x, y = node.centre()
                except Exception:
                    continue
                columns.setdefault(x, []).append((y, node))
        if not columns:
            return None
        tiles = sorted(max(columns.values(), key=len), key=lambda entry: entry[0])
        return tiles[index][1] if index < len(tiles) else None

    def named(self, app, name, role=None, prefix=False, hidden=False):
        """The showing nodes named `name` (or whose name starts with it, or
        holds it where `prefix` is PART), in tree order; with `hidden`, the
        nodes that the window does not show as well (`showing` tells them
        apart)."""
        found = []
        name = plain(name)
        for node in self.tree.nodes(app, hidden=True) if hidden else self.nodes(app):
            shown = plain(node.name)
            if prefix == PART:
                matches = name in shown
            else:
                matches = shown.startswith(name) if prefix else shown == name
            if matches and (role is None or node.role == role):
                found.append(node)
        return found

    @staticmethod
    def off_view(node):
        """1 for a node wholly below the window, -1 for one wholly above it,
        else 0 (in view, hidden where it stands, or gone)."""
        try:
            box = node.box()
        except Exception:
            return 0
        if box.width <= 0 or box.height <= 0:
            return 0
        if box.y >= SCREEN_HEIGHT:
            return 1
        return -1 if box.y + box.height <= 0 else 0

    def wheel(self, direction):
        """One wheel step over the content in the middle of the window: down
        for 1, up for -1."""
        self.xdotool("mousemove", "--sync", "560", "560", "click", "5" if direction > 0 else "4")

    def wait_node(self, app, name, what, timeout=20, role=None, prefix=False):
        """The first showing node named `name`, once there. One that the page
        holds further down (or up) is scrolled to at once; one that the screen
        has not made (a list makes the rows it shows only) is looked for
        after the first seconds by scrolling down, then back up."""
        self.step = what
        start = time.monotonic()
        towards = 0  # wheel steps towards a node out of view
        blind = 0  # wheel steps of the search for a node not made yet
        while True:
            every = self.named(app, name, role, prefix, hidden=True)
            shown = [node for node in every if node.showing]
            if shown:
                return shown[0]
            away = next((side for side in map(self.off_view, every) if side), 0) if towards < MAX_WHEEL_STEPS else 0
            waited = time.monotonic() - start
            if away:
                self.wheel(away)
                towards += 1
                time.sleep(0.1)
            elif waited >= timeout:
                self.screenshot("failure.png")
                raise Failure(f"{what}: no {name!r} on screen within {timeout} s\n"
                              f"on screen: {sorted(self.texts(app))}")
            elif waited >= min(timeout, 6) and blind < MAX_WHEEL_STEPS * 3 // 2:
                self.wheel(1 if blind < MAX_WHEEL_STEPS // 2 else -1)
                blind += 1
                time.sleep(0.1)
            else:
                time.sleep(0.25)

    def view_bottom(self, app):
        """Where the window's content stops taking clicks: above its bottom
        edge, or above the message (snack bar) shown across its foot."""
        bottom = VIEW_BOTTOM
        for node in self.nodes(app):
            if node.role == "alert":
                top = (lambda box: box.y if box else SCREEN_HEIGHT)(self.safe_box(node))
                if top > SCREEN_HEIGHT * 2 // 3:
                    bottom = min(bottom, top - MESSAGE_PADDING)
        return bottom

    def reveal(self, app, node, name, role=None, prefix=False):
        """The node scrolled into the window's view, above a message shown
        across its foot (wheel steps over the content); found again by its
        name if a step took it away (a list that makes the rows it shows
        only). A control that the page cannot lift above the message (it is
        at its end) is given back once the message has gone."""
        for _ in range(12):
            centre = self.safe_centre(node)
            # The bars above the content do not scroll: only a control below
            # the window's edge, or above its top, is brought into view.
            if centre is None or 0 <= centre[1] < self.view_bottom(app):
                return node
            self.wheel(-1 if centre[1] < 0 else 1)
            time.sleep(0.3)
            if self.safe_centre(node) is None:
                found = self.named(app, name, role, prefix)
                if found:
                    node = found[0]
            if self.safe_centre(node) == centre and 0 <= centre[1] < VIEW_BOTTOM:
                poll(lambda: self.view_bottom(app) > centre[1], 15)
                return node
        return node

    def click_named(self, app, name, what, timeout=20, role=None, prefix=False):
        node = self.wait_node(app, name, what, timeout, role, prefix)
        node = self.reveal(app, node, name, role, prefix)
        # A control that is still moving into place is clicked where it stops.
        settled = poll(lambda: (lambda a, b: a == b)(self.safe_centre(node), (time.sleep(0.3), self.safe_centre(node))[1]),
                       5)
        if not settled:
            raise Failure(f"{what}: {name!r} did not come to rest")
        self.click(node)
        return node

    def click_until(self, app, name, shown, what, prefix=False):
        """Clicks the control named `name` until a node named `shown` (a prefix
        of its name) appears: a click that a closing popup swallowed is
        repeated. The node shown is returned."""
        for _ in range(3):
            self.click_named(app, name, what, prefix=prefix)
            found = poll(lambda: self.named(app, shown, prefix=True), 8)
            if found:
                return found[0]
        self.screenshot("failure.png")
        places = [(node.role, self.safe_centre(node)) for node in self.named(app, name, prefix=prefix)]
        raise Failure(f"{what}: {shown!r} did not appear after clicks on {places}: {sorted(self.texts(app))}")

    @staticmethod
    def safe_box(node):
        try:
            return node.box()
        except Exception:
            return None

    @staticmethod
    def safe_centre(node):
        try:
            return node.centre()
        except Exception:
            return None

    def type_into(self, field, text):
        """Replaces the text of a field by `text`, typed key by key."""
        self.click(field)
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", "30", text)
        if not poll(lambda: field_text(field) == text, 5):
            raise Failure(f"typing {text!r} did not arrive: {field_text(field)!r}")

    def open_entry(self, app, name, index, what):
        """Opens a sidebar entry by its name (or its place among the tiles)."""
        entry = poll(lambda: self.sidebar_entry(app, name, index), 15)
        if not entry:
            self.screenshot("failure.png")
            raise Failure(f"{what}: no sidebar entry {name!r}")
        self.click(entry)

    # --- what the service received -------------------------------------------

    def received(self, since=0):
        """The requests the service logged from line `since` on: (method, path, status, keys)."""
        requests = []
        for line in self.service_log()[since:]:
            parts = line.split(" ")
            if len(parts) < 4 or not parts[3].isdigit():
                continue
            keys = set()
            for part in parts[4:]:
                if part.startswith("keys="):
                    keys = {key for key in urllib.parse.unquote(part[5:]).split(",") if key}
            requests.append((parts[1], urllib.parse.unquote(parts[2]), int(parts[3]), keys))
        return requests

    def expect_request(self, since, method, path, keys=(), what="", timeout=15, status=(200, 299), app=None,
                       refusals=()):
        """Waits until the service answered `method` on a path matching `path` (a
        regular expression) with a status in `status` and a body holding `keys`;
        fails at once when the screen of `app` shows one of `refusals` (the
        program's own word that it sends nothing)."""
        self.step = what
        pattern = re.compile(path + "$")

        def seen():
            if refusals:
                shown = [text for text in refusals if text in self.texts(app)]
                if shown:
                    self.screenshot("failure.png")
                    raise Failure(f"{what}: the program sent nothing and showed {shown}")
            for got in self.received(since):
                if got[0] == method and pattern.match(got[1]) and status[0] <= got[2] <= status[1] \
                        and set(keys) <= got[3]:
                    return got
            return None

        got = poll(seen, timeout)
        if not got:
            self.screenshot("failure.png")
            raise Failure(f"{what}: the service did not receive {method} {path} with {sorted(keys)}\n"
                          f"it received: {self.received(since)[-12:]}")
        return got

    def mark(self):
        """The service log's length now: expect_request(mark, ...) looks at what comes after."""
        return len(self.service_log())

    # --- input ------------------------------------------------------------

    def xdotool(self, *arguments):
        """Runs xdotool on the display. A leading `mousemove --sync X Y` to
        where the pointer already is is left out: xdotool then waits for a
        motion that never comes, 15 s each time (a wheel step over the same
        place, a second click on the same button). Nothing but these calls
        moves the pointer of the test's own display."""
        if arguments[:2] == ("mousemove", "--sync") and len(arguments) >= 4:
            target = (str(arguments[2]), str(arguments[3]))
            if target == self.pointer:
                arguments = arguments[4:]
            self.pointer = target
            if not arguments:
                return
        subprocess.run(["xdotool", *arguments], check=True, env={**os.environ, "DISPLAY": self.display},
                       stdout=subprocess.DEVNULL, timeout=30)

    def click(self, node):
        x, y = node.centre()
        self.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def sign_in(self, app, username, password):
        fields = poll(lambda: self.fields(app), 20)
        if not fields:
            self.screenshot("failure.png")
            raise Failure(f"no login and password fields on the sign-in screen: {sorted(self.texts(app))}")
        login, secret = fields
        for field, text in ((login, username), (secret, password)):
            self.click(field)
            self.xdotool("type", "--delay", "30", text)
            # A password field shows one mask character per typed character.
            if not poll(lambda: len(field_text(field)) == len(text), 5):
                self.screenshot("failure.png")
                raise Failure(f"typing into the {field.role} field did not arrive: {field_text(field)!r}")
        if field_text(login) != username:
            raise Failure(f"the login field holds {field_text(login)!r} instead of {username!r}")
        self.xdotool("key", "Return")

    # --- the video consultation room ---------------------------------------

    def room_title(self, app):
        titles = [text for text in self.texts(app) if text.startswith(ROOM_TITLE)]
        return titles[0] if titles else None

    def wait_for_room(self, app, what, wanted=ROOM_TITLE, timeout=30):
        if not poll(lambda: any(text.startswith(wanted) for text in self.texts(app)), timeout):
            self.screenshot("failure.png")
            raise Failure(f"{what}: no room titled {wanted!r} within {timeout} s: {sorted(self.texts(app))}")

    def hang_up_button(self, app):
        buttons = [node for node in self.nodes(app) if node.name == HANG_UP]
        return buttons[0] if buttons else None

    def grab(self):
        """The display as (width, height, RGB bytes)."""
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "ppm:-"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20, check=True).stdout
        fields, rest = [], shot
        while len(fields) < 4:  # P6, width, height, maximum, each after white space
            rest = rest.lstrip()
            end = next(i for i, byte in enumerate(rest) if chr(byte).isspace())
            fields.append(rest[:end])
            rest = rest[end:]
        return int(fields[1]), int(fields[2]), rest[1:]

    def remote_video_fault(self, app):
        """None when the remote video is drawn: the area above the call's
        buttons is not uniform and changes between two looks."""
        button = self.hang_up_button(app)
        if not button:
            return "no hang-up button"
        cx, cy = button.centre()

        def lumas():
            width, height, pixels = self.grab()
            values = []
            for y in range(max(0, cy - 320), max(0, cy - 80), 8):
                for x in range(max(0, cx - 240), min(width, cx + 240), 8):
                    r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
                    values.append((r * 299 + g * 587 + b * 114) // 1000)
            return values

        first = lumas()
        time.sleep(0.6)
        second = lumas()
        if not first:
            return "the window is off the display"
        mean = sum(second) / len(second)
        spread = (sum((v - mean) ** 2 for v in second) / len(second)) ** 0.5
        change = sum(abs(a - b) for a, b in zip(first, second)) / len(first)
        if spread < 12:
            return f"the remote area is uniform (spread {spread:.1f})"
        if change < 1.0:
            return f"the remote area does not change (mean change {change:.2f})"
        return None

    def wait_for_video(self, app, what, timeout=30):
        fault = "not looked at"

        def drawn():
            nonlocal fault
            fault = self.remote_video_fault(app)
            return fault is None

        if not poll(drawn, timeout, interval=0.5):
            self.screenshot("failure.png")
            raise Failure(f"{what}: {fault}")

    def wait_for_frozen_video(self, app, what, timeout=30):
        """The other side's media has stopped: the remote area no longer changes."""
        if not poll(lambda: (self.remote_video_fault(app) or "").startswith("the remote area does not change")
                    or not self.room_title(app), timeout, interval=0.5):
            self.screenshot("failure.png")
            raise Failure(f"{what}: the remote video still moves")

    def hang_up(self, app, what):
        button = poll(lambda: self.hang_up_button(app), 10)
        if not button:
            raise Failure(f"{what}: no hang-up button")
        self.click(button)
        if not poll(lambda: not self.room_title(app), 15):
            self.screenshot("failure.png")
            raise Failure(f"{what}: the room is still shown after Hang up: {self.room_title(app)}")


BIDI_MARKS = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"))


def plain(text):
    """`text` without the direction marks and isolates that keep a number or a
    Latin word in place inside Arabic: a button reads "مخطط 360°" to the eye
    and to a screen reader whatever marks its text holds."""
    return text.translate(BIDI_MARKS)


def field_text(node):
    try:
        return node.text()
    except Exception:  # the field left the screen
        return ""


def port_open():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.settimeout(0.5)
        return probe.connect_ex(("127.0.0.1", SERVICE_PORT)) == 0


# --- the cases ---------------------------------------------------------------

def dentist_home(run):
    run.start_program()
    app = run.application()
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the sign-in screen")
    run.sign_in(app, "dentist", PASSWORD)
    run.wait_for_texts(app, [HOME_QUEUE_TITLE, *DAY_PATIENTS], "the dentist home with the day's queue")


def reception_front_desk(run):
    run.start_program()
    app = run.application()
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the sign-in screen")
    run.sign_in(app, "reception", PASSWORD)

    # A receptionist lands on the front desk, never on the clinical home: its
    # queue board shows the live queue when the machine reports a connection,
    # else the rows of a hub or of the cache (the run's own network namespace
    # has only loopback).
    def arrived():
        texts = run.texts(app)
        if HOME_QUEUE_TITLE in texts:
            return False
        return FRONT_DESK_TAB in texts and any(text.startswith(FRONT_DESK_TOTAL) for text in texts)

    if not poll(arrived, 20):
        run.screenshot("failure.png")
        raise Failure(f"the front desk was not shown after the sign-in: {sorted(run.texts(app))}")
    # Its sidebar entry leads there too.
    entry = poll(lambda: run.sidebar_entry(app, FRONT_DESK_ENTRY, RECEPTION_FRONT_DESK_INDEX), 10)
    if not entry:
        run.screenshot("failure.png")
        raise Failure("no sidebar entry for the front desk")
    run.click(entry)
    if not poll(arrived, 20):
        run.screenshot("failure.png")
        raise Failure(f"the front desk route was not reached: {sorted(run.texts(app))}")


def wrong_password(run):
    run.start_program()
    app = run.application()
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the sign-in screen")
    run.sign_in(app, "dentist", "not-the-password")
    run.wait_for_texts(app, [WRONG_CREDENTIALS, SIGN_IN_TITLE], "the refusal on the sign-in screen",
                       forbidden=[HOME_QUEUE_TITLE])


def stored_session(run):
    dentist_home(run)
    run.stop_program()
    requests_before = len(run.service_log())
    run.start_program()
    app = run.application()
    run.wait_for_texts(app, [HOME_QUEUE_TITLE, *DAY_PATIENTS], "the dentist home after the restart",
                       forbidden=[SIGN_IN_TITLE])
    if not any("GET /api/profile/ 200" in line for line in run.service_log()[requests_before:]):
        raise Failure("the restarted program did not load the profile with its stored token")


def patient_opens_room(run, app):
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the patient's sign-in screen")
    run.sign_in(app, "patient", PASSWORD)
    entry = poll(lambda: run.sidebar_entry(app, MY_APPOINTMENTS_ENTRY, MY_APPOINTMENTS_INDEX), 20)
    if not entry:
        run.screenshot("failure.png")
        raise Failure(f"no sidebar entry for the patient's appointments: {sorted(run.texts(app))}")
    run.click(entry)
    button = poll(lambda: next((n for n in run.nodes(app) if n.name == VIRTUAL_ROOM), None), 20)
    if not button:
        run.screenshot("failure.png")
        raise Failure(f"no Virtual Room button on the patient's appointments: {sorted(run.texts(app))}")
    run.click(button)
    run.wait_for_room(app, "the patient's room")


def dentist_opens_room(run, app):
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the dentist's sign-in screen")
    run.sign_in(app, "dentist", PASSWORD)
    run.wait_for_room(app, "the dentist's room")


class Agent:
    """The dentist's program on a display, session bus and keyring of its
    own, driven by `drive.py room_agent` in that session: one command a
    line, one answer a line ("ok" or the failure) after ANSWER (the
    session's services write on the same output)."""

    def __init__(self, run):
        self.run = run
        here = os.path.dirname(os.path.abspath(__file__))
        self.process = subprocess.Popen(
            [os.path.join(here, "..", "support", "with-keyring.sh"), sys.executable, os.path.abspath(__file__),
             "room_agent", "--program", run.args.program, "--service", run.args.service],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(run.path("agent.log"), "w"), text=True)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = ""
        for line in self.process.stdout:
            if line.startswith(ANSWER) or line.startswith(("FAIL", "SKIP")):
                answer = line[len(ANSWER):].strip() if line.startswith(ANSWER) else line.strip()
                break
        if answer != "ok":
            raise Failure(f"the dentist's side, {command}: {answer or 'no answer (see agent.log)'}")

    def stop(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(20)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def room_agent(run):
    """The dentist's side of a call, answering the driver's commands."""
    run.start_program("--open", f"/telemedicine/{ROOM_ID}")
    app = run.application()
    commands = {
        "open": lambda: dentist_opens_room(run, app),
        "connected": lambda: run.wait_for_room(app, "the dentist's room", ROOM_CONNECTED),
        "video": lambda: run.wait_for_video(app, "the dentist's remote video"),
        "frozen": lambda: run.wait_for_frozen_video(app, "the dentist's remote video"),
        "hangup": lambda: run.hang_up(app, "the dentist's room"),
    }
    for line in sys.stdin:
        command = line.strip()
        if command == "quit":
            break
        try:
            commands[command]()
            answer = "ok"
        except Failure as failure:
            run.screenshot(f"failure-{command}.png")
            run.keep_work = True
            print(f"{command} failed; logs and screenshots: {run.work}", file=sys.stderr, flush=True)
            answer = str(failure).replace("\n", " ")
        print(ANSWER + answer, flush=True)


def video_call(run, patient_first):
    """Patient and dentist in one room, in either order: both videos drawn
    and moving; the one who joined first hangs up, the other sees the media
    stop and hangs up too; both rooms close, each socket with a close frame."""
    # WebRTC leaves loopback out of its candidates: the two programs meet on
    # the address of the namespace's own veth pair, which run-e2e.sh sets up.
    agent = Agent(run)
    run.agents.append(agent)
    run.start_program()
    app = run.application()
    if patient_first:
        patient_opens_room(run, app)
        time.sleep(2)  # the patient's offer has gone to an empty room
        agent.ask("open")
    else:
        agent.ask("open")
        time.sleep(2)
        patient_opens_room(run, app)
    run.wait_for_room(app, "the patient's room", ROOM_CONNECTED, timeout=40)
    agent.ask("connected")
    run.wait_for_video(app, "the patient's remote video")
    agent.ask("video")
    if patient_first:
        run.hang_up(app, "the patient's room")
        agent.ask("frozen")
        agent.ask("hangup")
    else:
        agent.ask("hangup")
        run.wait_for_frozen_video(app, "the patient's remote video")
        run.hang_up(app, "the patient's room")
    closed = poll(lambda: sum("close code 1000)" in line for line in run.service_log()) >= 2, 10)
    if not closed:
        raise Failure("the service did not see both sockets closed with a close frame: "
                      + " | ".join(line for line in run.service_log() if " WS " in line or "WS /" in line))


def browser_call(run, order):
    """The patient's program and a standard browser (the dentist's side) in one
    room: `order` is browser_first, program_first (the program's offer stands
    when the two cross) or browser_offers (the browser's offer stands: the
    program answers from a fresh connection). The browser's statistics show
    the call connected, the program's video decoded and its sound received,
    and the program's receiver reports for the browser's audio and video; no
    candidate reached the browser before its description. Hang up in the
    program ends the call on both sides, each socket with a close frame."""
    import browser_peer  # beside this file

    if not browser_peer.chromium():
        print("SKIP: chromium is not installed; scripts/setup installs it")
        sys.exit(SKIP)
    peer = browser_peer.BrowserPeer(run.work, SERVICE_PORT, browser_peer.signing_key(run.args.program))
    run.agents.append(peer)
    # The program compares the offers' session ids; the page writes one into
    # its offers that is above or below any the program draws.
    offer_id = {"program_first": "1", "browser_offers": str(2 ** 64 - 1)}.get(order, "")
    try:
        run.start_program()
        app = run.application()
        if order == "browser_first":
            run.step = "the browser joins"
            peer.start(ROOM_ID, offer_id)
            peer.wait(lambda r: r["offersSent"], 20, "the browser's offer")
            patient_opens_room(run, app)
        else:
            patient_opens_room(run, app)
            time.sleep(2)  # the program's offer has gone to an empty room
            run.step = "the browser joins"
            peer.start(ROOM_ID, offer_id)
        run.wait_for_room(app, "the patient's room", ROOM_CONNECTED, timeout=40)
        run.step = "the browser's call"

        def received(report):
            """(video frames decoded, audio packets received) from the program."""
            inbound = report.get("inbound", {})
            return (inbound.get("video", {}).get("framesDecoded") or 0, inbound.get("audio", {}).get("packets") or 0)

        first = peer.wait(lambda r: r.get("connection") == "connected" and all(received(r)), 30,
                          "the browser connected and receiving the program's video and sound")
        frames, packets = received(first)
        later = peer.wait(lambda r: received(r)[0] > frames + 10 and received(r)[1] > packets + 10
                          and {"audio", "video"} <= set(r.get("remoteInbound", {})), 20,
                          "the program's video and sound flowing and its receiver reports for the browser's media")
        if later["candidateErrors"]:
            raise Failure(f"the browser refused {later['candidateErrors']} of the program's candidates: "
                          f"{later['errors']}")
        run.hang_up(app, "the patient's room")
        peer.wait(lambda r: r["socket"] == "closed", 30, "the browser leaving once the program hung up")
    except browser_peer.BrowserPeer.Fault as fault:
        raise Failure(str(fault)) from None
    closed = poll(lambda: sum("close code 1000)" in line for line in run.service_log()) >= 2, 10)
    if not closed:
        raise Failure("the service did not see both sockets closed with a close frame: "
                      + " | ".join(line for line in run.service_log() if "WS /" in line))


def signed_in_at(run, username, marker, entry, entry_index, what):
    """Starts the program, signs `username` in and reaches the screen that shows
    `marker`: at once when the sign-in routes the role there, else through the
    sidebar entry `entry`."""
    run.start_program()
    app = run.application()
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the sign-in screen")
    run.sign_in(app, username, PASSWORD)
    if not poll(lambda: marker in run.texts(app) or run.sidebar_entry(app, entry, entry_index), 25):
        run.screenshot("failure.png")
        raise Failure(f"{what}: neither the screen nor its sidebar entry after the sign-in: {sorted(run.texts(app))}")
    if marker not in run.texts(app):
        run.open_entry(app, entry, entry_index, what)
    run.wait_for_texts(app, [marker], what)
    return app


FRONT_DESK_MARKER = FRONT_DESK_TAB
WALK_IN = ("Walid Saeed", "777300777")
BOOKED_PATIENT = "عبدالله باوزير"  # booked for today, not arrived yet (appointment 504)


def field_named(run, app, label, what):
    """The editable field that the screen names `label`."""
    field = poll(lambda: next((node for node in run.named(app, label) if node.editable), None), 15)
    if not field:
        run.screenshot("failure.png")
        raise Failure(f"{what}: no field {label!r}: {sorted(run.texts(app))}")
    return field


def shown_on_board(run, app, name, what):
    """Waits until a row of a board names `name` (a row's name holds its
    number, the patient, the doctor and the time)."""
    if not poll(lambda: any(name in text for text in run.texts(app)), 20):
        run.screenshot("failure.png")
        raise Failure(f"{what}: no row names {name!r}: {sorted(run.texts(app))}")


# What only the walk-in dialog shows (the empty board's card has a button
# of the same name as its title).
WALK_IN_DIALOG = "فتح ملف سريري وإدراجه في طابور الكشفية فوراً"
WALK_IN_DONE = "تم فتح الملف الطبي للمريض "
POS_SEND = "تحصيل الرسوم وإدراج المريض بالطابور"


def click_in_view(run, app, name, what):
    """Clicks the control named `name`, which must lie wholly in the window
    and not under the snack bar: a user sees it and can reach it."""
    run.step = what
    node = run.wait_node(app, name, what)
    settled = poll(lambda: (lambda a, b: a is not None and a == b)(
        run.safe_centre(node), (time.sleep(0.3), run.safe_centre(node))[1]), 5)
    if not settled:
        raise Failure(f"{what}: {name!r} did not come to rest")
    box = node.box()
    covered = [bar for bar in run.nodes(app) if bar.name.startswith(WALK_IN_DONE)]
    limit = VIEW_BOTTOM + 28
    if covered:
        limit = min(limit, covered[0].box().y)
    if box.y < 0 or box.y + box.height > limit:
        run.screenshot("failure.png")
        raise Failure(f"{what}: {name!r} spans y {box.y}..{box.y + box.height}, outside the visible {limit}")
    run.click(node)


def reception_road(run):
    app = signed_in_at(run, "reception", FRONT_DESK_MARKER, FRONT_DESK_ENTRY, RECEPTION_FRONT_DESK_INDEX,
                       "the front desk")
    run.wait_node(app, "وصول " + BOOKED_PATIENT, "the booked patient's row on the board")

    # A walk-in registered and put in today's queue.
    since = run.mark()
    run.click_named(app, "مريض فوري", "the quick patient button")
    run.type_into(field_named(run, app, "اسم المريض الثلاثي / الرباعي *", "the walk-in dialog"), WALK_IN[0])
    run.type_into(field_named(run, app, "رقم الهاتف (77xxxxxxx / 73xxxxxxx / 71xxxxxxx) *", "the walk-in dialog"),
                  WALK_IN[1])
    run.click_named(app, "اعتماد وفتح الملف", "the walk-in dialog's register button")
    run.expect_request(since, "POST", r"/api/patients/", ["full_name", "phone_number", "phone", "gender"],
                       "the new patient", status=(201, 201))
    run.expect_request(since, "POST", r"/api/appointments/", ["patient_id", "patient_name", "date", "time", "status"],
                       "the walk-in's place in the queue", status=(201, 201))
    if not poll(lambda: any(text.startswith(WALK_IN_DONE) for text in run.texts(app)), 10):
        raise Failure(f"no confirmation of the walk-in: {sorted(run.texts(app))}")
    # The top bar's dialog leaves the board as it was: the refresh counts the
    # walk-in in today's total. Its confirmation stays on (it offers the
    # cockpit) while the receptionist goes on.
    run.click_named(app, "تحديث البيانات", "the front desk's refresh button")
    run.wait_for_texts(app, [FRONT_DESK_TOTAL + "21"], "the walk-in counted on the board")

    # The booked patient checked in, then triaged.
    since = run.mark()
    run.click_named(app, "وصول " + BOOKED_PATIENT, "the check-in button")
    run.expect_request(since, "POST", r"/api/check-in-patient-ajax/504/", [], "the check-in")
    since = run.mark()
    run.click_named(app, "إجراءات المريض " + BOOKED_PATIENT, "the row's actions")
    run.click_named(app, "🩺 فحص وتسجيل المؤشرات الحيوية", "the triage entry")
    field_named(run, app, "سكر الدم العشوائي (RBS mg/dL)", "the triage sheet")
    click_in_view(run, app, "حفظ في الملف الطبي", "the triage sheet's save button")
    run.expect_request(since, "POST", r"/api/appointments/504/vitals/",
                       ["systolic_bp", "diastolic_bp", "pulse_rate", "temperature", "blood_glucose"], "the triage vitals")
    if not poll(lambda: not run.named(app, "حفظ في الملف الطبي"), 10):
        raise Failure("the triage sheet stayed open after its save")

    # A paid visit booked at the point of sale, from the demo patient's row.
    since = run.mark()
    run.click_named(app, "إجراءات المريض " + DEMO_PATIENT, "the demo patient's row actions")
    run.click_named(app, "💳 حجز ودفع مسبق (POS)", "the POS entry")
    run.wait_for_texts(app, ["المريض: " + DEMO_PATIENT], "the POS sheet")
    # The sheet is ready once its doctors are in (the send button waits for one).
    poll(lambda: any(node.name == POS_SEND and node.enabled()
                     for node in run.named(app, POS_SEND)), 15)
    click_in_view(run, app, POS_SEND, "the POS sheet's send button")
    run.expect_request(since, "POST", r"/api/appointments/",
                       ["patient_id", "doctor_id", "consultation_fee", "procedure_service_ids", "payment_method"],
                       "the POS booking", status=(201, 201))
    if not poll(lambda: not run.named(app, POS_SEND), 15):
        raise Failure("the POS sheet stayed open after its booking")
    # Nothing else opens as the sheet closes.
    time.sleep(1)
    if run.named(app, WALK_IN_DIALOG):
        run.screenshot("failure.png")
        raise Failure("the walk-in dialog opened as the POS sheet closed")

    # The till closed.
    since = run.mark()
    run.click_named(app, "الصندوق والورديات", "the till tab")
    # The float as the service sent it (the shift's starting cash, not "null").
    float_line = run.wait_node(app, "العهدة الافتتاحية:", "the open shift's float", prefix=True).name
    if "20000" not in float_line:
        raise Failure(f"the till shows the float as {float_line!r}")
    run.click_named(app, "إقفال ومطابقة الوردية", "the close-shift button")
    run.type_into(field_named(run, app, "النقد الفعلي بالصندوق (YER)", "the close-shift dialog"), "26000")
    click_in_view(run, app, "تأكيد الإقفال", "the close-shift dialog's confirm button")
    run.expect_request(since, "POST", r"/api/hospital/cashier/shifts/31/close/", ["counted_cash", "notes"],
                       "the shift close")
    run.wait_for_texts(app, ["خزينة الصندوق مقفلة"], "the closed till")

    # The waiting-room TV shows the day as the board does, from a load of
    # its own: the walk-in waits, last in the list. The TV draws only the
    # cards its list holds whole, so the list is wheeled down until the
    # walk-in's card is drawn.
    since = run.mark()
    run.click_named(app, "شاشة العرض المباشرة (Live TV)", "the live TV button")
    heading = run.wait_node(app, "قائمة انتظار كراسي الأسنان", "the waiting-room TV")
    run.expect_request(since, "GET", r"/api/queue/live/(\?.*)?", [], "the TV's load")
    run.step = "the walk-in on the TV"
    top = run.safe_centre(heading)
    walk_in = None
    for _ in range(MAX_WHEEL_STEPS):
        walk_in = poll(lambda: run.named(app, WALK_IN[0], prefix=PART), 1)
        if walk_in or not top:
            break
        run.xdotool("mousemove", "--sync", str(top[0]), str(top[1] + 250), "click", "5")
    if not walk_in:
        run.wait_node(app, WALK_IN[0], "the walk-in on the TV", prefix=PART)


DIRECTORY_ENTRY = "دليل الأطباء"
MY_APPOINTMENTS_ENTRY = "مواعيدي السريرية"
DOSSIER_ENTRY = "الملف الطبي الموحد"
THE_DENTIST = "سامي الحداد"
TICKET_CONFIRMED = "تم تأكيد حجز الموعد بنجاح!"
# The appointment of the demo patient with the dentist today (fixtures).
TODAYS_APPOINTMENT = "7001"
VITALS_TITLE = "مؤشرات العلامات الحيوية"


def nearest_on_row(run, app, label, name):
    """The node named `name` on the row of (or below) the node named `label`:
    the button of one row or card among several that have the same buttons."""
    heads = [centre for centre in map(run.safe_centre, run.named(app, label)) if centre]
    if not heads:
        return None
    hy = heads[0][1]
    near = [(centre[1], node) for node in run.named(app, name) for centre in [run.safe_centre(node)]
            if centre and centre[1] > hy - 30]
    return min(near, key=lambda entry: abs(entry[0] - hy))[1] if near else None


def click_on_row(run, app, label, name, what):
    node = poll(lambda: nearest_on_row(run, app, label, name), 15)
    if not node:
        run.screenshot("failure.png")
        raise Failure(f"{what}: no {name!r} beside {label!r}")
    run.click(node)


def decoded_qr_codes(run):
    """The texts of the QR codes on the virtual display now."""
    shot = run.path("ticket.png")
    run.screenshot("ticket.png")
    if not os.path.exists(shot):
        raise Failure("no screenshot of the ticket could be taken (ImageMagick's import)")
    found = subprocess.run(["zbarimg", "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", shot],
                           capture_output=True, text=True, timeout=30)
    return [line for line in found.stdout.splitlines() if line]


def patient_road(run):
    if not shutil.which("zbarimg"):
        print("SKIP: zbarimg (zbar-tools) is not installed; scripts/setup installs it")
        sys.exit(SKIP)
    # A receipt picture where the file dialog opens: the user's Pictures folder
    # (of the private home the case runs in).
    pictures = os.path.join(os.path.expanduser("~"), "Pictures")
    os.makedirs(pictures, exist_ok=True)
    shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "logos", "icon.png"),
                    os.path.join(pictures, "receipt.png"))
    app = signed_in_at(run, "patient", "حجز موعد " + THE_DENTIST, DIRECTORY_ENTRY, 1, "the dentist directory")

    # A free slot of tomorrow booked from the directory.
    run.click_named(app, "حجز موعد " + THE_DENTIST, "the dentist's book button")
    # A slot is a checkable chip (a toggle button to a screen reader).
    # The confirm button waits for a chosen time: a click on the slot that
    # came while the slots were still being laid out is given again.
    confirm = "تأكيد الحجز المبدئي"

    def confirm_enabled():
        return any(node.enabled() for node in run.named(app, confirm))

    for _ in range(3):
        run.click(run.wait_node(app, "09:00", "tomorrow's free slots"))
        if poll(confirm_enabled, 5):
            break
    else:
        run.screenshot("failure.png")
        raise Failure("the booking: choosing the 09:00 slot left the confirm button disabled")
    since = run.mark()
    run.click_named(app, confirm, "the booking's confirm button")
    run.expect_request(since, "POST", r"/api/appointments/", ["doctor_id", "date", "time", "chief_complaint"],
                       "the booking", status=(201, 201))
    run.wait_for_texts(app, [TICKET_CONFIRMED], "the booking ticket")
    number = run.wait_node(app, "رقم الحجز: ", "the booking number", prefix=True).name
    booking = re.sub(r"\D", "", number)
    codes = poll(lambda: decoded_qr_codes(run), 10, interval=1)
    if not codes or not codes[0].endswith("/appointment/" + booking):
        raise Failure(f"the ticket's QR code reads {codes!r}, not the address of appointment {booking}")

    # Today's appointment: its fee paid with a receipt picture.
    run.click_named(app, "الرئيسية", "the ticket's home button")
    run.open_entry(app, MY_APPOINTMENTS_ENTRY, 2, "my appointments")
    run.wait_for_texts(app, ["موعد #" + TODAYS_APPOINTMENT, "موعد #" + booking], "my appointments")
    click_on_row(run, app, "موعد #" + TODAYS_APPOINTMENT, "سداد الرسوم", "today's appointment's pay button")
    run.type_into(field_named(run, app, "رقم الحوالة / الإشعار البنكي *", "the payment screen"), "TRX-55120")
    run.click_named(app, "إرفاق صورة سند التحويل *", "the receipt picture button")
    run.click_named(app, "receipt.png", "the receipt in the file dialog")
    opened = poll(lambda: run.named(app, "افتح") or run.named(app, "Open"), 10)
    if not opened:
        raise Failure(f"no open button in the file dialog: {sorted(run.texts(app))}")
    run.click(opened[0])
    run.wait_for_texts(app, ["receipt.png"], "the chosen receipt")
    since = run.mark()
    run.click_named(app, "تأكيد وإرسال السند", "the payment's send button")
    run.expect_request(since, "POST", rf"/api/appointments/{TODAYS_APPOINTMENT}/submit-payment/",
                       ["provider_type", "amount", "receipt_image"], "the payment notice", status=(201, 201))

    # The health dossier: the patient's start screen, loaded at the sign-in
    # (or here, where the sign-in led elsewhere).
    run.open_entry(app, DOSSIER_ENTRY, 3, "the dossier")
    run.wait_for_texts(app, ["Amoxicillin 500mg"], "the dossier's prescriptions")
    run.expect_request(0, "GET", r"/api/patient/my-health-record/", [], "the dossier's load")

    # A vital logged. No screen links to the vitals log (it is reached by its
    # address): the program starts again with the stored session and opens it.
    run.stop_program()
    run.start_program("--open", "/vitals-tracker")
    app = run.application()
    run.wait_for_texts(app, [VITALS_TITLE], "the vitals log", forbidden=[SIGN_IN_TITLE])
    shown_on_board(run, app, "128/84 mmHg", "the readings logged before")
    run.click_named(app, "تسجيل قراءة", "the log-reading button")
    run.type_into(field_named(run, app, "الانقباضي (Systolic)", "the vital sheet"), "135")
    since = run.mark()
    run.click_named(app, "حفظ القراءة", "the vital sheet's save button")
    run.expect_request(since, "POST", r"/api/patient/vitals/", ["vital_type", "systolic_bp", "diastolic_bp"],
                       "the new reading", status=(201, 201))
    run.expect_request(since, "GET", r"/api/patient/vitals/", [], "the log's reload")
    shown_on_board(run, app, "135/80 mmHg", "the new reading in the log")


def dentist_road(run):
    app = signed_in_at(run, "dentist", HOME_QUEUE_TITLE, "الرئيسية", 0, "the dentist home")
    run.wait_for_texts(app, [DEMO_PATIENT], "the demo patient in the day's queue")
    click_on_row(run, app, DEMO_PATIENT, "مخطط 360°", "the demo patient's cockpit button")

    # A surface charted on tooth 36.
    since = run.mark()
    # A tap charts the tooth's surface with the chart's current state.
    run.click_named(app, "#36", "tooth 36 on the chart")
    run.expect_request(since, "POST", r"/api/dental/workspace/\d+/odontogram/",
                       ["tooth_number_fdi", "surface", "clinical_state"], "the charted surface")
    # A pathway sheet: a composite filling documented.
    since = run.mark()
    run.click_named(app, "حشوة تجميلية", "the restorative pathway")
    run.click_named(app, "حفظ واعتماد الإجراء السريري", "the pathway sheet's save button")
    run.expect_request(since, "POST", r"/api/dental/workspace/\d+/workflow/restorative/",
                       ["tooth_number_fdi", "surfaces_involved", "composite_shade_brand", "fee_yer"], "the pathway sheet")
    # A plan with its consent signature.
    run.open_entry(app, "الرئيسية", 0, "back to the home")
    click_on_row(run, app, DEMO_PATIENT, "الخطط", "the demo patient's plans button")
    since = run.mark()
    run.click_named(app, "إنشاء خطة متعددة المراحل", "the new plan button")
    # A title of its own: the builder's default is the fixtures' draft's.
    run.type_into(field_named(run, app, "عنوان الخطة العلاجية *", "the plan dialog"), NEW_PLAN_TITLE)
    run.click_named(app, "اعتماد وحفظ الخطة", "the plan dialog's save button")
    run.expect_request(since, "POST", r"/api/dental/patient/101/treatment-plans/",
                       ["title", "plan_tier", "total_estimated_cost", "phases"], "the new plan", status=(201, 201))
    # The new plan, last in the list, is signed: the list is scrolled to its
    # end until the new card is there, and its own sign button is the one
    # below its title (the fixtures' draft keeps one above it).
    run.step = "the new plan's card"

    def at_end():
        run.xdotool("mousemove", "--sync", "560", "400", "click", "--repeat", "25", "--delay", "20", "5")
        return run.named(app, NEW_PLAN_TITLE)

    if not poll(at_end, 30, interval=0.5):
        run.screenshot("failure.png")
        raise Failure(f"the new plan's card is not shown at the list's end: {sorted(run.texts(app))}")
    run.step = "the new plan's sign button"

    def new_plan_sign():
        """The new card's own sign button (the nearest below its title), where
        a user can click it: in view, above the message of the plan's save."""
        node = nearest_on_row(run, app, NEW_PLAN_TITLE, SIGN_PLAN)
        centre = run.safe_centre(node) if node else None
        return (centre, node) if centre and 0 <= centre[1] < run.view_bottom(app) else None

    def settled_sign():
        first = new_plan_sign()
        time.sleep(0.3)
        second = new_plan_sign()
        return second[1] if first and second and first[0] == second[0] else None

    sign = poll(settled_sign, 15)
    if not sign:
        run.screenshot("failure.png")
        raise Failure(f"the new plan's sign button is not shown: {sorted(run.texts(app))}")
    since = run.mark()
    run.click(sign)
    pad = run.wait_node(app, "مربع توقيع المريض", "the signature pad")
    x, y = pad.centre()
    run.xdotool("mousemove", "--sync", str(x - 80), str(y), "mousedown", "1")
    for step in range(1, 9):
        run.xdotool("mousemove", "--sync", str(x - 80 + step * 20), str(y + (15 if step % 2 else -15)))
    run.xdotool("mouseup", "1")
    run.click_named(app, "اعتماد التوقيع إلكترونياً", "the signature's accept button")
    # The pad that took no stroke of the drawing asks for a signature instead.
    signed = run.expect_request(since, "POST", r"/api/dental/treatment-plans/TP-2026-\d+/sign/", ["signature_image"],
                                "the consent signature", app=app, refusals=["يرجى توقيع المريض في المربع أولاً"])
    if signed[1] == "/api/dental/treatment-plans/TP-2026-031/sign/":
        raise Failure("the consent signature went to the fixtures' draft, not to the new plan")
    # A care card to this patient's phone, from the cockpit again.
    run.open_entry(app, "الرئيسية", 0, "back to the home")
    click_on_row(run, app, DEMO_PATIENT, "مخطط 360°", "the demo patient's cockpit button")
    since = run.mark()
    run.click_named(app, "بطاقة العناية (واتساب)", "the care card action")
    run.click_named(app, "إرسال ", "a care card of the sheet", prefix=True)
    run.expect_request(since, "POST", r"/api/dental/whatsapp/dispatch-care-card/",
                       ["phone", "patient_name", "procedure_title", "care_body"], "the care card")
    # The service's log names no values: its reply names the phone it was
    # given, and the snack bar shows that reply.
    sent_to = "تم إرسال بطاقة العناية إلى "
    if not poll(lambda: any(plain(text).startswith(sent_to) for text in run.texts(app)), 10):
        raise Failure(f"no reply of the care card's dispatch on screen: {sorted(run.texts(app))}")
    replies = [plain(text) for text in run.texts(app) if plain(text).startswith(sent_to)]
    if replies != [sent_to + DEMO_PATIENT_PHONE]:
        raise Failure(f"the care card did not go to the demo patient's phone {DEMO_PATIENT_PHONE}: {replies}")


LAB_ENTRY = "أوامر معمل الأسنان"
LAB_DISPATCH = "إرسال طلب تصميم وتصنيع"
LAB_QA_GATE = "استلام وتوثيق بوابة الفحص (QA Gate)"
LAB_CEMENT = "اعتماد الإلصاق النهائي والتسليم (Cementation)"
DEMO_PATIENT = "خالد العمري"
NEW_PLAN_TITLE = "Restoration plan 36"
SIGN_PLAN = "توقيع المريض الرقمي"
DEMO_PATIENT_PHONE = "777200101"  # patient 101 (tools/demo-service/fixtures/patients.json)


def lab_road(run):
    app = signed_in_at(run, "lab", LAB_DISPATCH, LAB_ENTRY, 1, "the lab pipeline")
    # The demo patient's orders.
    run.click_named(app, "اختيار المريض", "the patient picker")
    run.click_named(app, DEMO_PATIENT + " (", "the demo patient in the picker", prefix=True)
    run.wait_for_texts(app, ["طلب #LAB-2026-0501"], "the demo patient's lab orders")
    since = run.mark()
    run.click_until(app, LAB_DISPATCH, "إرسال أمر التصنيع الرقمي", "the dispatch dialog")
    teeth = poll(lambda: next((node for node in run.nodes(app) if node.editable and field_text(node) == "11, 21"), None), 10)
    if not teeth:
        raise Failure(f"no teeth field in the dispatch dialog: {sorted(run.texts(app))}")
    run.type_into(teeth, "36")
    run.click_named(app, "إرسال أمر التصنيع الرقمي", "the dispatch dialog's confirm button")
    dispatched = run.expect_request(since, "POST", r"/api/dental/lab/work-orders/dispatch/101/",
                                    ["lab_partner_id", "teeth_numbers_fdi", "shade_body_primary", "target_delivery_date",
                                     "lab_cost_yer", "is_rush_order"], "the dispatch")
    # The new order leads the list, waiting at the QA gate.
    run.wait_for_texts(app, ["أرسلت للمعمل"], "the dispatched order")
    since = run.mark()
    run.click_named(app, LAB_QA_GATE, "the new order's QA gate")
    run.click_named(app, "استلام واعتماد المطابقة", "the QA dialog's approval")
    audit = run.expect_request(since, "POST", r"/api/dental/lab-orders/(\d+)/qa-audit/",
                               ["is_approved_for_patient_delivery", "is_remake_required"], "the QA audit")
    order = re.match(r"/api/dental/lab-orders/(\d+)/", audit[1]).group(1)
    since = run.mark()
    run.click_named(app, LAB_CEMENT, "the audited order's cementation")
    run.expect_request(since, "PATCH", rf"/api/dental/lab-orders/{order}/status/", ["status"], "the cementation")
    run.wait_for_texts(app, ["تم الإلصاق والتسليم"], "the cemented order")
    del dispatched


LEDGER_ENTRY = "عمولات وتسويات الأطباء"
LEDGER_MARKER = "تقييد عمولة فورية"
SETTLE_NOW = "صرف وتصفية فورية"
BATCH_PAYOUT = "صرف المستحقات الآن"


def accountant_road(run):
    app = signed_in_at(run, "accountant", LEDGER_MARKER, LEDGER_ENTRY, 2, "the commissions ledger")
    first = run.wait_node(app, SETTLE_NOW, "an unsettled entry")
    # Down the ledger, so that keeping the place means something.
    x, y = first.centre()
    run.xdotool("mousemove", "--sync", str(x), str(y))
    for _ in range(6):
        run.xdotool("click", "5")
        time.sleep(0.1)
    time.sleep(1)
    buttons = poll(lambda: run.named(app, SETTLE_NOW), 5) or []
    # The lowest entry a user can click: the screen's corner button lies over
    # the list's bottom until the list is scrolled to its end.
    corner = run.named(app, "تقييد عمولة فورية")
    if corner:
        top = corner[0].box().y
        buttons = [node for node in buttons if (lambda box: box.y + box.height < top)(node.box())]
    target = buttons[-1] if buttons else first
    tx, ty = target.centre()
    # An entry shown above the one settled: it must stay where it is.
    anchors = [node for node in run.nodes(app) if node.role == "label" and node.name.startswith("المريض:")]
    anchor = min(anchors, key=lambda node: abs(node.centre()[1] - (ty - 120))) if anchors else None
    anchor_name, anchor_y = (anchor.name, anchor.centre()[1]) if anchor else (None, None)
    run.screenshot("before-settle.png")
    since = run.mark()
    run.click(target)
    run.expect_request(since, "POST", r"/dental_financial/commissions/ajax/settle-payout/\d+/", [], "the single settlement")
    time.sleep(2)
    if anchor_name:
        moved = [node for node in run.named(app, anchor_name)]
        if not moved or abs(moved[0].centre()[1] - anchor_y) > 60:
            run.screenshot("failure.png")
            raise Failure(f"the ledger lost its place: {anchor_name!r} was at y={anchor_y}, now "
                          f"{[node.centre()[1] for node in moved]}")
    # A batch of pending entries (two at most), chosen among the pending ones.
    for _ in range(10):
        run.xdotool("click", "4")
        time.sleep(0.05)
    run.click_named(app, "المعلقة", "the pending filter")
    boxes = poll(lambda: run.named(app, "تحديد للصرف الجماعي: ", prefix=True), 10)
    if not boxes:
        run.screenshot("failure.png")
        raise Failure(f"no entries to select for a batch: {sorted(run.texts(app))}")
    # The boxes are found again after each tick (the list may have been remade).
    for count, counted in ((1, "بند واحد"), (2, "بندين"))[:min(2, len(boxes))]:
        run.click(run.named(app, "تحديد للصرف الجماعي: ", prefix=True)[count - 1])
        run.wait_for_texts(app, [f"تم تحديد {counted} للصرف الجماعي"], "the batch's choice")
        time.sleep(0.5)
    since = run.mark()
    button = run.click_named(app, BATCH_PAYOUT, "the batch payout button")
    run.expect_request(since, "POST", r"/dental_financial/commissions/ajax/batch-settle/", ["split_ids"],
                       f"the batch (clicked at {run.safe_centre(button)} among "
                       f"{[(n.role, run.safe_centre(n)) for n in run.named(app, BATCH_PAYOUT)]})")


SCRIBE_LOCATION = "/cockpit?record_pk=503&patient_pk=102"
QUICK_ACTIONS = "الإجراءات السريعة"
CLOSE_QUICK_ACTIONS = "إغلاق الإجراءات السريعة"
VOICE_SCRIBE_ACTION = "المساعد الصوتي الذكي (Voice Scribe)"
TALK = "اضغط مع الاستمرار للتحدث"
LISTENING = "جاري الاستماع للأمر السريري..."
SCRIBE_HOLDS = 5
# A hold lasts until the recording holds this much sound (16-bit mono at
# 44100 Hz: about a second and a half).
HELD_BYTES = 130_000


def recordings(run):
    """The recordings in the program's temporary folders: {path: size}."""
    found = {}
    for folder, _, files in os.walk(run.path("tmp")):
        for name in files:
            if name.startswith("voice_") and name.endswith(".wav"):
                try:
                    found[os.path.join(folder, name)] = os.path.getsize(os.path.join(folder, name))
                except OSError:
                    pass  # removed meanwhile
    return found


def voice_scribe_road(run):
    """The dentist holds the scribe's talk button with the mouse and lets it
    go, five times in a row: each recording stops at the release, is sent
    for analysis and leaves no file behind."""
    run.start_sound()
    run.start_program("--open", SCRIBE_LOCATION)
    app = run.application()
    run.wait_for_texts(app, [SIGN_IN_TITLE], "the sign-in screen")
    run.sign_in(app, "dentist", PASSWORD)
    run.click_until(app, QUICK_ACTIONS, VOICE_SCRIBE_ACTION, "the quick actions")
    # The scribe is the list's last row: the list is scrolled to its end,
    # where that row stands right above the toggle.
    toggle = run.wait_node(app, CLOSE_QUICK_ACTIONS, "the open quick actions").box()
    run.xdotool("mousemove", "--sync", str(toggle.x + toggle.width // 2), str(toggle.y - 60),
                "click", "--repeat", "15", "--delay", "40", "5")

    def last_row():
        node = next(iter(run.named(app, VOICE_SCRIBE_ACTION)), None)
        centre = run.safe_centre(node) if node else None
        return node if centre and toggle.y - 80 < centre[1] < toggle.y else None

    action = poll(last_row, 15)
    if not action:
        run.screenshot("failure.png")
        raise Failure(f"the voice scribe's row did not come into view above the toggle at {toggle}")
    run.click(action)

    def talk():
        """The talk button, in view or not (the proposals push it down)."""
        return next(iter(run.named(app, TALK, role="push button", hidden=True)), None)

    def status():
        """The scribe's status line, which the talk button's description repeats."""
        node = talk()
        return node.description() if node else None

    def recording():
        node = talk()
        return bool(node) and node.checked()

    for hold in range(1, SCRIBE_HOLDS + 1):
        what = f"hold {hold} of {SCRIBE_HOLDS}"
        # Below the last analysis's cards: the sheet is scrolled until the
        # button lies wholly in the window, then it is taken once at rest.
        run.step = f"{what}: the talk button"
        node = poll(talk, 20)
        if not node:
            raise Failure(f"{what}: no talk button: {sorted(run.texts(app))}")
        for _ in range(30):
            box = run.safe_box(node)
            if box and 0 <= box.y and box.y + box.height <= VIEW_BOTTOM:
                break
            run.xdotool("mousemove", "--sync", str(box.x + box.width // 2 if box else 683), "400", "click", "5")
            time.sleep(0.15)
        place = poll(lambda: (lambda a, b: a if a and a == b and node.enabled() else None)(
            run.safe_centre(node), (time.sleep(0.3), run.safe_centre(node))[1]), 15)
        if not place or recording():
            run.screenshot("failure.png")
            raise Failure(f"{what}: the talk button is not at rest and idle: {place}; status {status()!r}")
        since = run.mark()
        run.step = f"{what}: press"
        run.xdotool("mousemove", "--sync", str(place[0]), str(place[1]), "mousedown", "1")
        if not poll(lambda: status() == LISTENING and recording(), 20):
            run.screenshot("failure.png")
            raise Failure(f"{what}: the press started no recording: status {status()!r}")
        run.step = f"{what}: recording"
        if not poll(lambda: any(size >= HELD_BYTES for size in recordings(run).values()), 30):
            run.screenshot("failure.png")
            raise Failure(f"{what}: the recording does not grow: {recordings(run)}")
        run.step = f"{what}: release"
        run.xdotool("mouseup", "1")
        at_release = recordings(run)
        if not poll(lambda: status() not in (LISTENING, None) and not recording(), 20):
            run.screenshot("failure.png")
            raise Failure(f"{what}: still recording after the release: status {status()!r}, "
                          f"files {at_release} then {recordings(run)}")
        run.expect_request(since, "POST", r"/api/dental/voice-assistant/503/analyze/", ["format", "data"],
                           f"{what}: the analysis")
        run.step = f"{what}: the file removed"
        if not poll(lambda: not recordings(run), 20):
            raise Failure(f"{what}: recordings left behind: {recordings(run)}")
    analysed = [got for got in run.received() if got[1].endswith("/analyze/")]
    if len(analysed) != SCRIBE_HOLDS:
        raise Failure(f"{len(analysed)} analyses for {SCRIBE_HOLDS} holds: {analysed}")


CASES = {
    "voice_scribe_road": voice_scribe_road,
    "video_call_patient_first": lambda run: video_call(run, True),
    "video_call_dentist_first": lambda run: video_call(run, False),
    "room_agent": room_agent,
    "browser_call_browser_first": lambda run: browser_call(run, "browser_first"),
    "browser_call_program_first": lambda run: browser_call(run, "program_first"),
    "browser_call_browser_offers": lambda run: browser_call(run, "browser_offers"),
    "dentist_home": dentist_home,
    "reception_front_desk": reception_front_desk,
    "wrong_password": wrong_password,
    "stored_session": stored_session,
    "lab_road": lab_road,
    "reception_road": reception_road,
    "patient_road": patient_road,
    "dentist_road": dentist_road,
    "accountant_road": accountant_road,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--program", required=True)
    parser.add_argument("--service", required=True)
    args = parser.parse_args()

    reason = os.environ.get("ORVANE_SKIP_REASON")
    if reason:
        print(f"SKIP: {reason}")
        return SKIP
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed; scripts/setup installs it")
            return SKIP
    for path in (args.program, args.service):
        if not os.access(path, os.X_OK):
            print(f"SKIP: {path} is not built")
            return SKIP

    run = Run(args)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    def overtime(*_):
        run.screenshot("failure.png")
        raise Overtime(f"the case took longer than its budget (at {run.step})")

    signal.signal(signal.SIGALRM, overtime)
    agent = args.case == "room_agent"
    if agent:
        budget = 0
    elif args.case.startswith("video_call"):
        budget = CALL_CASE_BUDGET_S
    elif args.case.startswith("browser_call"):
        budget = BROWSER_CASE_BUDGET_S
    elif args.case.endswith("_road"):
        budget = ROAD_BUDGET_S
    else:
        budget = CASE_BUDGET_S
    signal.alarm(budget)
    try:
        run.start_display()
        if not agent:
            run.start_service()
        CASES[args.case](run)
        # No case asks for another user's records: the walk saw no refusal.
        if not agent and run.refusals():
            raise Failure("the service refused the program: " + " | ".join(run.refusals()))
        if agent:
            if not run.keep_work:
                shutil.rmtree(run.work, ignore_errors=True)
            return 0
        print(f"PASS: {args.case}")
        print(run.timeline())
        shutil.rmtree(run.work, ignore_errors=True)
        return 0
    except (Failure, Overtime) as failure:
        signal.alarm(0)
        print(f"FAIL: {args.case}: {failure}")
        print(run.timeline())
        print(f"logs and screenshots: {run.work}")
        print("--- service log (tail) ---")
        print("\n".join(run.service_log()[-30:]))
        return 1
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(main())
