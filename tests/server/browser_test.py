#!/usr/bin/env python3
"""The game and the ranking page together, in a real browser.

The real game runs under its own Xvfb with a record whose best time is
12.34; the high score dialog's Send is clicked (with Ctrl+J and the local
server's address typed in, unless the game was built with a loopback
ranking address); the address the game would open (PQ_URL_LOG) is opened in
headless Chromium through chromedriver; a name is typed and registered, and
the highlighted row must hold it. Then an entry of 30.99 s takes the replay
of a round that time, recorded by porotta-tool's round runner, through the
form on its page, and its row gets the verified mark. Screenshots go to
PQ_SHOTS_DIR when set.

Environment: PQ_POROTTA, PQ_POROTTA_TOOL, PQ_RANKING_SERVER (programs),
PQ_RANKING_URL (the game's configured address), PQ_SHOTS_DIR (optional).
"""
import os
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--window-size=820,1100"]
BEST_MS = 12345
NAME = "ブラウザ太郎"
# The high score dialog in dialog units, and its Send button's centre.
DIALOG_UNITS = (211, 217)
SEND_CENTRE = (143 + 25, 170 + 7.5)


class Failure(Exception):
    pass


def wait_for(what, check, seconds=20.0, step=0.1):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


def record_bytes(tick, stamp_time):
    """A player record whose table holds one row: BEST_MS by テスト."""
    head = struct.pack("<IIiiII20s", tick, stamp_time, 100, 100, 0, 0, "テスト".encode("cp932"))
    ms = BEST_MS
    text = "%d.%02d" % (ms // 1000, ms % 1000 // 10)
    rows = struct.pack("<9s19sI", text.encode(), "テスト".encode("cp932"), 0xFFFFFFFF - ms)
    rows += b"\0" * 32 * 9
    data = head + rows
    assert len(data) == 364
    return data


class Session:
    def __init__(self, scratch):
        self.scratch = scratch
        self.processes = []

    def start(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def xvfb(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        return ":" + number

    def server(self, address):
        log = os.path.join(self.scratch, "server.log")
        host, port = address
        database = os.path.join(self.scratch, "ranking.sqlite")
        with open(log, "w") as out:
            process = self.start([os.environ["PQ_RANKING_SERVER"], "--listen",
                                  "%s:%d" % (host, port), "--db", "sqlite:" + database],
                                 stderr=out)

        def serving():
            with open(log) as f:
                m = re.search(r"serving http://[^:]+:(\d+)", f.read())
            return m and int(m.group(1))
        return process, wait_for("the server", serving), database


def seed_ranking(database):
    """Other players, written straight into the table as another server would."""
    others = [("ぽろったマスター", 8210), ("ソーダ好き", 10870), ("Player1", 11120),
              ("泡のひと", 15300), ("一気飲み王", 22220)]
    with sqlite3.connect(database, timeout=10) as db:
        for i, (name, ms) in enumerate(others):
            db.execute("INSERT INTO board (stamp_tick, stamp_time, name, score_text, score_value,"
                       " registered_at) VALUES (?, ?, ?, ?, ?, ?)",
                       (1000 + i, 7, name, "%d.%02d" % (ms // 1000, ms % 1000 // 10),
                        0xFFFFFFFF - ms, int(time.time() * 1000) - 86400000 * (i + 1)))


# Twelve swallows held for 120 steps, one every 165: the bottle is empty
# 30992 ms after GO!.
WON_MS = 30992


def won_replay(scratch):
    """A won round's replay file, as the round runner records it."""
    script = os.path.join(scratch, "won.txt")
    with open(script, "w") as f:
        f.write("0 start\n" + "".join("%d down\n%d up\n" % (1616 + 2640 * k, 3536 + 2640 * k)
                                      for k in range(12)))
    replay = os.path.join(scratch, "won.pqr")
    subprocess.run([os.environ["PQ_POROTTA_TOOL"], "round", "--replay-out", replay, script],
                   check=True, stdout=subprocess.DEVNULL, env={**os.environ, "TMPDIR": scratch})
    return replay


def seed_entry(database, name, ms):
    """One more entry, as another server would write it; its id."""
    with sqlite3.connect(database, timeout=10) as db:
        return db.execute("INSERT INTO board (stamp_tick, stamp_time, name, score_text, score_value,"
                          " registered_at) VALUES (?, ?, ?, ?, ?, ?)",
                          (2000, 9, name, "%d.%02d" % (ms // 1000, ms % 1000 // 10),
                           0xFFFFFFFF - ms, int(time.time() * 1000))).lastrowid


def prove_by_replay(driver, port, database, scratch):
    """Uploads a won round's replay through its entry's form; the row gets the mark."""
    entry = seed_entry(database, "リプレイ花子", WON_MS)
    driver.get("http://127.0.0.1:%d/ranking?me=%d" % (port, entry))
    shot(driver, "replay-form.png")
    driver.find_element(By.ID, "replay").send_keys(won_replay(scratch))
    driver.find_element(By.CSS_SELECTOR, "section.replay button[type=submit]").click()
    WebDriverWait(driver, 10).until(expected_conditions.url_contains("verified=1"))
    row = driver.find_element(By.CSS_SELECTOR, "tr.me")
    if "リプレイ花子" not in row.text or "✔" not in row.text:
        raise Failure("the proved entry's row is %r" % row.text)
    if "リプレイで記録を確かめました" not in driver.find_element(By.CLASS_NAME, "notice").text:
        raise Failure("no notice of the proof")
    if driver.find_elements(By.ID, "replay"):
        raise Failure("a proved entry still offers the upload")
    shot(driver, "replay-verified.png")


def xdotool(display, *args):
    result = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display},
                            capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def game_address(session, display, typed_address):
    """Runs the game, sends its best time, and returns the address it opened."""
    home = session.scratch
    config = os.path.join(home, "config")
    maker = os.path.join(config, "MORU-PIKOTA")
    os.makedirs(maker)
    encoded = subprocess.run([os.environ["PQ_POROTTA_TOOL"], "record", "encode"],
                             input=record_bytes(0x01020304, 0x5F5E1000), capture_output=True,
                             check=True).stdout.decode().strip()
    with open(os.path.join(maker, "ポロッタ.conf"), "w", encoding="utf-8") as f:
        f.write("[mgInfo]\nPQ210=%s\n" % encoded)
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    tmp = os.path.join(home, "tmp")
    os.makedirs(tmp)
    opened = os.path.join(home, "opened.txt")
    env = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "ALSOFT_DRIVERS": "null",
           "XDG_CONFIG_HOME": config, "XDG_RUNTIME_DIR": runtime, "TMPDIR": tmp,
           "PQ_URL_LOG": opened}
    game = session.start([os.environ["PQ_POROTTA"]], env=env, stderr=subprocess.DEVNULL)
    wait_for("the game's window", lambda: xdotool(display, "search", "--onlyvisible", "--name",
                                                  "^ポロッタ$"))
    # The opening ends when the pack is unpacked into TMPDIR.
    wait_for("the opening", lambda: len([n for n in os.listdir(tmp) if n.startswith("mgr")]) >= 8)
    time.sleep(0.5)
    dialog = ""
    for _ in range(5):
        xdotool(display, "key", "F8")
        try:
            dialog = wait_for("the high score dialog", lambda: xdotool(
                display, "search", "--onlyvisible", "--name", "^ハイスコア$"), seconds=4)
            break
        except Failure:
            continue
    if not dialog:
        raise Failure("the high score dialog did not open")
    time.sleep(1.0)  # the table's slide-in
    geometry = dict(line.split("=") for line in
                    xdotool(display, "getwindowgeometry", "--shell", dialog).splitlines())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    x = round(SEND_CENTRE[0] * width / DIALOG_UNITS[0])
    y = round(SEND_CENTRE[1] * height / DIALOG_UNITS[1])
    if typed_address:
        # Ctrl+J held while clicking Send asks for the address of this one submission.
        xdotool(display, "windowfocus", "--sync", dialog)
        xdotool(display, "keydown", "ctrl", "keydown", "j")
        xdotool(display, "mousemove", "--window", dialog, str(x), str(y), "click", "1")
        xdotool(display, "keyup", "j", "keyup", "ctrl")
        path_dialog = wait_for("the address dialog", lambda: xdotool(
            display, "search", "--onlyvisible", "--name", "^select path$"))
        xdotool(display, "windowfocus", "--sync", path_dialog)
        xdotool(display, "type", "--delay", "20", typed_address)
        xdotool(display, "key", "Return")
    else:
        xdotool(display, "mousemove", "--window", dialog, str(x), str(y), "click", "1")

    def logged():
        if not os.path.exists(opened):
            return ""
        with open(opened) as f:
            return f.read().strip()
    address = wait_for("the address the game opens", logged)
    game.send_signal(signal.SIGTERM)
    game.wait(10)
    return address


def browser(scratch):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + os.path.join(scratch, "chromium")]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def shot(driver, name):
    folder = os.environ.get("PQ_SHOTS_DIR")
    if folder:
        os.makedirs(folder, exist_ok=True)
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_size(820, max(600, int(height) + 40))
        driver.save_screenshot(os.path.join(folder, name))


def main():
    configured = urllib.parse.urlsplit(os.environ.get("PQ_RANKING_URL", ""))
    loopback = configured.scheme == "http" and configured.hostname in ("127.0.0.1", "localhost")
    with tempfile.TemporaryDirectory(prefix="ranking-browser-") as scratch:
        session = Session(scratch)
        try:
            listen = ("127.0.0.1", configured.port or 80) if loopback else ("127.0.0.1", 0)
            server, port, database = session.server(listen)
            seed_ranking(database)
            cgi = "http://127.0.0.1:%d/cgi-bin/ranking/rdiv.cgi" % port
            display = session.xvfb()
            address = game_address(session, display, None if loopback else cgi)
            expected = (configured.geturl() if loopback else cgi) + "?Y"
            if not address.startswith(expected) or not re.fullmatch(r"[0-9A-F]{52}",
                                                                     address[len(expected):]):
                raise Failure("the game opened %r, not %s<ranking text>" % (address, expected))
            driver = browser(scratch)
            try:
                driver.get(address)
                page = driver.find_element(By.TAG_NAME, "body").text
                if "12.34" not in page or "4 位" not in page:
                    raise Failure("the submit page does not show 12.34 at rank 4:\n" + page)
                shot(driver, "submit-page.png")
                field = driver.find_element(By.ID, "name")
                field.send_keys(NAME)
                driver.find_element(By.CSS_SELECTOR, "form button[type=submit]").click()
                WebDriverWait(driver, 10).until(expected_conditions.url_contains("/ranking?me="))
                row = driver.find_element(By.CSS_SELECTOR, "tr.me")
                if NAME not in row.text or "12.34" not in row.text or not row.text.startswith("4"):
                    raise Failure("the highlighted row is %r" % row.text)
                if "登録しました" not in driver.find_element(By.CLASS_NAME, "notice").text:
                    raise Failure("no notice of the registration")
                shot(driver, "ranking-page.png")
                prove_by_replay(driver, port, database, scratch)
            finally:
                driver.quit()
            server.send_signal(signal.SIGTERM)
            if server.wait(10) != 0:
                raise Failure("the server did not stop cleanly")
        finally:
            session.close()
    print("browser test passed: the game's address, the submit page, the highlighted row and "
          "a replay proving an entry")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("browser test failed: %s" % failure, file=sys.stderr)
        sys.exit(1)
