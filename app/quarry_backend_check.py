#!/usr/bin/env python3
"""Runs the game against quarry-fake-backend on 127.0.0.1, with the run settings
pointing every backend service at it and the auto-player playing one level a
run: a fresh data folder registers the device once (with the attribution
stand-in's device id), the won level is reported to the progress service, and
a second run registers nothing; the desktop stand-ins leave their traces in
the data folder (the level's analytics events among them); the token file is
owner-only and a data folder that already existed keeps its modes.

The runs are not paced to the wall clock: a level's minute of game time takes
about a second, and the loopback backend answers between frames.

    quarry_backend_check.py QUARRY QUARRY_FAKE_BACKEND
"""
import json
import os
import subprocess
import sys
import tempfile
import threading

SERVICES = ["authServer", "user", "profile", "config", "level", "purchaseVerification", "tournament",
            "leaderboard", "crossPromotion", "activity", "adEvent", "externalEvent", "wallet"]


def expect(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


class FakeBackend:
    def __init__(self, program):
        self.proc = subprocess.Popen([program, "--port", "0"], stdout=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline()
        expect(first.startswith("quarry-fake-backend listening on http://127.0.0.1:"), "fake backend: " + first)
        self.url = first.split()[-1]
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def requests(self):
        """Each printed request as its list of lines."""
        with self.lock:
            text = "\n".join(self.lines)
        return [block.split("\n") for block in text.split("\n\n") if block.strip()]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def run(quarry, data_dir, settings):
    env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
    proc = subprocess.run([quarry, "--data-dir", data_dir, "--settings", settings, "--autoplay", "--levels", "1",
                           "--seed", "5"], capture_output=True, text=True, timeout=120, env=env)
    expect(proc.returncode == 0, "quarry failed (%d):\n%s" % (proc.returncode, proc.stderr))
    expect("| win |" in proc.stdout, "the auto-player wins the first level:\n" + proc.stdout[-2000:])
    return proc.stderr


def params(event):
    """An analytics event's parameters as (name, type) pairs, in order, and their values by name."""
    return [(p["name"], p["type"]) for p in event["params"]], {p["name"]: p["value"] for p in event["params"]}


def main():
    quarry, fake_program = sys.argv[1], sys.argv[2]
    backend = FakeBackend(fake_program)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            settings = os.path.join(tmp, "settings.json")
            with open(settings, "w") as f:
                json.dump({"gameId": "qr-check", "serviceUrls": {key: backend.url for key in SERVICES}}, f)
            data_dir = os.path.join(tmp, "data")
            log = run(quarry, data_dir, settings)

            registrations = [r for r in backend.requests() if r[0].startswith("POST /v1/users ")]
            expect(len(registrations) == 1, "one registration on a fresh data folder:\n%s\n%s" % (backend.requests(), log))
            request = registrations[0]
            expect("X-GAME-ID: qr-check " in request, "the game id travels with the registration: %r" % request)
            expect(not any(line.startswith("Authorization") for line in request), "registration carries no token")
            with open(os.path.join(data_dir, "attribution-device-id")) as f:
                device_id = f.read().strip()
            body = json.loads(request[-1])
            expect(body.get("deviceId") == device_id, "registered with the attribution stand-in's device id: %r" % body)
            expect(body.get("platform") == "ANDROID", "registered as Android: %r" % body)
            # The win panel's doubling advertisement is reported on its own (another level type).
            progress = [r for r in backend.requests() if r[0].startswith("POST /v2/progress ") and '"TYPE_5"' not in r[-1]
                        and '"TYPE_5"' not in r[-2]]
            expect(len(progress) == 1, "the won level is reported once:\n%s\n%s" % (backend.requests(), log))
            expect("X-GAME-ID: qr-check " in progress[0] and "Authorization: Bearer ***" in progress[0],
                   "the report carries the game id and the token: %r" % progress[0])
            expect(json.loads(progress[0][3]) == {"levelType": "TYPE_1", "platform": "ANDROID", "level": 1,
                                                  "network": "Organic", "campaign": "", "channel": ""},
                   "the report: level 1, TYPE1, Android and the attribution values: %r" % progress[0])
            expect(backend.requests().index(progress[0]) > backend.requests().index(registrations[0]),
                   "registered before the report")
            for request in backend.requests():
                for line in request:
                    expect(not line.startswith("Authorization") or line == "Authorization: Bearer ***",
                           "the printout masks the token: " + line)

            token = os.path.join(data_dir, "tokenData.dat")
            expect(os.path.exists(token), "the token file is in the data folder")
            expect(os.stat(token).st_mode & 0o777 == 0o600, "the token file is owner-only")
            expect(os.stat(data_dir).st_mode & 0o777 == 0o700, "a data folder made by the runner is private")

            with open(os.path.join(data_dir, "analytics.jsonl")) as f:
                analytics = [json.loads(line) for line in f]
            expect({"event": "login", "params": []}.items() <= analytics[0].items(), "analytics trace: %r" % analytics[:2])
            expect({"userProperty": "user_network", "value": "c_adj_Organic"}.items() <= analytics[1].items(),
                   "the attribution's user properties: %r" % analytics[:3])
            events = [e for e in analytics if "event" in e]
            names = [e["event"] for e in events]
            for name in ("c_StartLevel", "c_CompleteLevel", "c_completed_level_0001"):
                expect(names.count(name) == 1, "one %s in the analytics trace: %r" % (name, names))
            expect(names.index("c_StartLevel") < names.index("c_CompleteLevel") < names.index("c_completed_level_0001"),
                   "the level's events in order: %r" % names)
            level_params = [("level_id", "string"), ("current_gem1", "long"), ("current_gem2", "long"),
                            ("fail_times", "long")]
            order, values = params(events[names.index("c_StartLevel")])
            expect(order == level_params and values["level_id"] == "0001" and values["fail_times"] == 0,
                   "c_StartLevel's parameters: %r" % events[names.index("c_StartLevel")])
            order, values = params(events[names.index("c_CompleteLevel")])
            expect(order == level_params + [("play_sec", "long"), ("win_gem1", "long"), ("win_gem2", "long")]
                   and values["level_id"] == "0001" and values["play_sec"] > 0,
                   "c_CompleteLevel's parameters: %r" % events[names.index("c_CompleteLevel")])
            with open(os.path.join(data_dir, "attribution.jsonl")) as f:
                attribution = [json.loads(line) for line in f]
            expect(attribution[0]["start"]["appToken"] == "set" and attribution[0]["start"]["firstSessionDelay"],
                   "attribution trace: %r" % attribution[:1])
            expect(attribution[1].get("firstSession") == "started", "the first session starts at once: %r" % attribution)
            for trace in ("attribution.jsonl", "analytics.jsonl"):
                with open(os.path.join(data_dir, trace)) as f:
                    expect("qr7k2m9x4p1w" not in f.read(), trace + " keeps no app token")

            before = len(backend.requests())
            run(quarry, data_dir, settings)
            later = backend.requests()[before:]
            expect(not any(r[0].startswith("POST /v1/users ") for r in later), "a second run registers nothing: %r" % later)

            shared = os.path.join(tmp, "shared")
            os.mkdir(shared, 0o755)
            os.chmod(shared, 0o755)
            run(quarry, shared, settings)
            expect(os.path.exists(os.path.join(shared, "tokenData.dat")), "the backend started on the existing folder")
            expect(os.stat(shared).st_mode & 0o777 == 0o755, "an existing data folder keeps its modes")
    finally:
        backend.stop()
    print("quarry backend check passed")


if __name__ == "__main__":
    main()
