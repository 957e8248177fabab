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
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Every case ends, passed or failed and cleaned up, within this (ctest allows 90 s).
CASE_BUDGET_S = 75
SERVICE_PORT = 8000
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

try:
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"SKIP: AT-SPI for Python is missing ({error}); scripts/setup installs python3-pyatspi")
    sys.exit(SKIP)


class Failure(Exception):
    pass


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


class Node:
    def __init__(self, accessible, role, name, editable):
        self.accessible = accessible
        self.role = role
        self.name = name
        self.editable = editable

    def centre(self):
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2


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

    # --- processes -------------------------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(self.path("xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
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
        if not poll(lambda: port_open() or self.service.poll() is not None, 15) or self.service.poll() is not None:
            raise Failure("the demo service did not start:\n" + self.read("service.log"))

    def start_program(self):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        self.program_runs += 1
        log = open(self.path(f"program-{self.program_runs}.log"), "w")
        self.program = subprocess.Popen([self.args.program], env=env, stdout=log, stderr=subprocess.STDOUT)

    def stop_program(self):
        if self.program and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        self.program = None

    def stop(self):
        self.stop_program()
        for process in (self.service, self.xvfb):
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

    def screenshot(self, name):
        if shutil.which("import") and self.display:
            subprocess.run(["import", "-display", self.display, "-window", "root", self.path(name)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    # --- the accessibility tree -------------------------------------------

    def application(self):
        """The program's accessible application, once it is on the bus."""
        pid = self.program.pid

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                try:
                    app = desktop.getChildAtIndex(index)
                    if app is not None and app.get_process_id() == pid:
                        return app
                except Exception:  # an application that left meanwhile
                    continue
            return None

        app = poll(find, 20)
        if not app:
            raise Failure("the program did not appear in the accessibility tree")
        return app

    def nodes(self, app):
        """Every showing node of the program's windows, in tree order."""
        found = []

        def walk(accessible, depth):
            try:
                states = accessible.getState()
                if depth > 1 and not states.contains(pyatspi.STATE_SHOWING):
                    return
                role = accessible.getRoleName()
                found.append(Node(accessible, role, accessible.name or "",
                                  states.contains(pyatspi.STATE_EDITABLE)))
                children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
            except Exception:  # a node destroyed while we read it
                return
            for child in children:
                if child is not None:
                    walk(child, depth + 1)

        try:
            app.clearCache()
        except Exception:
            pass
        walk(app, 0)
        return found

    def texts(self, app):
        return {node.name for node in self.nodes(app) if node.name}

    def wait_for_texts(self, app, wanted, what, timeout=20, forbidden=()):
        """Waits until every text of `wanted` is shown; fails at once on a `forbidden` one."""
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

    # --- input ------------------------------------------------------------

    def xdotool(self, *arguments):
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


def field_text(node):
    try:
        text = node.accessible.queryText()
        return text.getText(0, text.characterCount)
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


CASES = {
    "dentist_home": dentist_home,
    "reception_front_desk": reception_front_desk,
    "wrong_password": wrong_password,
    "stored_session": stored_session,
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
        raise Failure(f"the case took longer than {CASE_BUDGET_S} s")

    signal.signal(signal.SIGALRM, overtime)
    signal.alarm(CASE_BUDGET_S)
    try:
        run.start_display()
        run.start_service()
        CASES[args.case](run)
        print(f"PASS: {args.case}")
        shutil.rmtree(run.work, ignore_errors=True)
        return 0
    except Failure as failure:
        print(f"FAIL: {args.case}: {failure}")
        print(f"logs and screenshots: {run.work}")
        print("--- service log (tail) ---")
        print("\n".join(run.service_log()[-30:]))
        return 1
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(main())
