"""A standard browser as the other participant of a video consultation.

Headless Chromium, with its fake camera and microphone, opens
browser_peer.html from a small HTTP server of the test's own on 127.0.0.1;
the page speaks the room's signalling through the demo service's relay and
posts its state and getStats() back every half second.

    peer = BrowserPeer(work_folder, service_port, signing_key_file)
    peer.start(room, offer_id="")      # signs the dentist in, opens the page, waits for its first report
    peer.wait(lambda report: report["config"], 20, "the page's ICE configuration")
    peer.stop()

Failures raise BrowserPeer.Fault with what the page saw.
"""

import hashlib
import hmac
import http.server
import json
import os
import re
import shutil
import subprocess
import threading
import time
import urllib.parse
import urllib.request

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser_peer.html")
# A report is a few hundred bytes; nothing larger is read.
MAX_REPORT_BYTES = 64 * 1024
USER = "dentist"
# How long the browser may take to start and load the page on a loaded
# machine; the checks after it keep their own limits.
START_WAIT_S = 60
PASSWORD = "demo1234"  # the demo users' password (tools/demo-service/fixtures/users.json)


def chromium():
    """The browser's command, or None where it is not installed."""
    return shutil.which("chromium")


def signing_key(program):
    """The request-signing key the demo build was made with: its generated
    settings header, beside the program."""
    header = os.path.join(os.path.dirname(os.path.abspath(program)), "generated", "build_settings.h")
    with open(header, encoding="utf-8") as file:
        match = re.search(r'signingKey = "([^"]*)"', file.read())
    if not match:
        raise BrowserPeer.Fault(f"no signing key in {header}")
    return match.group(1).encode()


class BrowserPeer:
    class Fault(Exception):
        pass

    def __init__(self, work, service_port, key):
        self.work = work
        self.service_port = service_port
        self.key = key
        self.browser = None
        self.server = None
        self.lock = threading.Lock()
        self.last = None

    def access_token(self):
        """The dentist's access token from the demo service's sign-in."""
        body = json.dumps({"username": USER, "password": PASSWORD}).encode()
        stamp = str(int(time.time() * 1000)).encode()
        signature = hmac.new(self.key, stamp + b"." + body, hashlib.sha256).hexdigest()
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.service_port}/api/token/", data=body, method="POST",
            headers={"Content-Type": "application/json", "X-Timestamp": stamp.decode(),
                     "X-Request-Signature": signature})
        with urllib.request.urlopen(request, timeout=10) as reply:
            data = json.loads(reply.read())
        token = data.get("access") or data.get("data", {}).get("access")
        if not token:
            raise BrowserPeer.Fault(f"the dentist's sign-in gave no token: {sorted(data)}")
        return token

    def serve(self):
        peer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if urllib.parse.urlsplit(self.path).path != "/peer.html":
                    self.send_error(404)
                    return
                with open(PAGE, "rb") as file:
                    page = file.read()
                self.reply(page, "text/html; charset=utf-8")

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                if self.path != "/report" or not 0 < length <= MAX_REPORT_BYTES:
                    self.send_error(400)
                    return
                try:
                    report = json.loads(self.rfile.read(length))
                except ValueError:
                    self.send_error(400)
                    return
                with peer.lock:
                    peer.last = report
                self.reply(b"", "text/plain")

            def reply(self, body, kind):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self.server.server_address[1]

    def start(self, room, offer_id=""):
        token = self.access_token()
        port = self.serve()
        query = urllib.parse.urlencode({
            "signaling": f"ws://127.0.0.1:{self.service_port}/ws/telemedicine/{room}/?token={token}",
            "report": f"http://127.0.0.1:{port}/report",
            "offer_id": offer_id,
        })
        profile = os.path.join(self.work, "chromium-profile")
        os.makedirs(profile, exist_ok=True)
        self.browser = subprocess.Popen(
            [chromium(), "--headless=new", "--no-sandbox", f"--user-data-dir={profile}",
             "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-default-apps", "--disable-extensions", "--disable-dev-shm-usage",
             "--autoplay-policy=no-user-gesture-required",
             # Host candidates carry the address itself, not an mDNS name.
             "--disable-features=WebRtcHideLocalIpsWithMdns",
             "--enable-logging=stderr", "--v=0",
             f"http://127.0.0.1:{port}/peer.html?{query}"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "chromium.log"), "w"))
        # The page reports from its load on: the browser has started.
        self.wait(lambda report: True, START_WAIT_S, "the browser's start")

    def report(self):
        with self.lock:
            return self.last

    def wait(self, check, timeout, what):
        """The first report for which check(report) is true; else a Fault."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.browser and self.browser.poll() is not None:
                raise BrowserPeer.Fault(f"{what}: the browser ended with status {self.browser.returncode}")
            report = self.report()
            if report and check(report):
                return report
            time.sleep(0.25)
        raise BrowserPeer.Fault(f"{what}: not seen within {timeout} s; the page's last report: "
                                f"{json.dumps(self.report())}")

    def stop(self):
        if self.browser and self.browser.poll() is None:
            self.browser.terminate()
            try:
                self.browser.wait(10)
            except subprocess.TimeoutExpired:
                self.browser.kill()
                self.browser.wait()
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
