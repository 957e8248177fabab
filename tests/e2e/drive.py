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
# A video call's case does two sign-ins and a call on a loaded machine.
CALL_CASE_BUDGET_S = 200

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
        self.agents = []
        self.keep_work = False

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

    def start_program(self, *arguments):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # Calls send a test picture and tone: the machine has no camera.
            "ORVANE_TEST_MEDIA": "1",
        })
        self.program_runs += 1
        log = open(self.path(f"program-{self.program_runs}.log"), "w")
        self.program = subprocess.Popen([self.args.program, *arguments], env=env, stdout=log,
                                        stderr=subprocess.STDOUT)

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
    run.wait_for_texts(app, [HOME_QUEUE_TITLE], "the home after the receptionist's sign-in")
    entry = poll(lambda: run.sidebar_entry(app, FRONT_DESK_ENTRY, RECEPTION_FRONT_DESK_INDEX), 10)
    if not entry:
        run.screenshot("failure.png")
        raise Failure("no sidebar entry for the front desk")
    run.click(entry)

    # The route shows the front desk screen with its queue board: the live
    # queue when the machine reports a connection, else the rows of a hub or
    # of the cache (the run's own network namespace has only loopback).
    def arrived():
        texts = run.texts(app)
        if HOME_QUEUE_TITLE in texts:
            return False
        return FRONT_DESK_TAB in texts and any(text.startswith(FRONT_DESK_TOTAL) for text in texts)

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
    if os.environ.get("ORVANE_E2E_NAMESPACE") == "own":
        # WebRTC leaves loopback out of its candidates: the namespace gets
        # an address of its own for the two programs to meet on.
        for command in (["ip", "link", "add", "call0", "type", "veth", "peer", "name", "call1"],
                        ["ip", "addr", "add", "10.77.0.1/24", "dev", "call0"],
                        ["ip", "link", "set", "call0", "up"], ["ip", "link", "set", "call1", "up"]):
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


CASES = {
    "video_call_patient_first": lambda run: video_call(run, True),
    "video_call_dentist_first": lambda run: video_call(run, False),
    "room_agent": room_agent,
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
    agent = args.case == "room_agent"
    signal.alarm(0 if agent else CALL_CASE_BUDGET_S if args.case.startswith("video_call") else CASE_BUDGET_S)
    try:
        run.start_display()
        if not agent:
            run.start_service()
        CASES[args.case](run)
        if agent:
            if not run.keep_work:
                shutil.rmtree(run.work, ignore_errors=True)
            return 0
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
