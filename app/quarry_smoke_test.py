#!/usr/bin/env python3
"""Runs the quarry runner twice on one fresh data folder and checks what the
start-up sequence left in its preference store, and that the log shows the
managers starting in order."""
import os
import sqlite3
import subprocess
import sys
import tempfile

FIRST_MANAGERS = ["EventManager", "RcGameConfigManager", "SettingsManager", "MenuManager", "GameManager"]
LAST_MANAGERS = ["AnalyticsManager", "GameLocalizationManager", "AudioManager", "AdjustManager", "NotificationManager"]


def run(quarry, data_dir, *extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
    proc = subprocess.run([quarry, "--data-dir", data_dir, "--seconds", "10", *extra],
                          capture_output=True, text=True, timeout=120, env=env)
    if proc.returncode != 0:
        sys.exit("quarry failed (%d):\n%s" % (proc.returncode, proc.stderr))
    return proc.stderr


def prefs(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    try:
        return {key: (kind, value) for key, kind, value in db.execute("SELECT key, kind, value FROM prefs")}
    finally:
        db.close()


def started_in_order(log, names):
    positions = []
    for name in names:
        marker = "[MainManager] Initialize %s" % name
        if marker not in log:
            return False
        positions.append(log.index(marker))
    return positions == sorted(positions)


def expect(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def main():
    quarry = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        data_dir = os.path.join(tmp, "data")
        log = run(quarry, data_dir, "--trace")
        expect(started_in_order(log, FIRST_MANAGERS + LAST_MANAGERS), "managers did not start in order:\n" + log)
        expect("event RemoteConfigFetchCompleted" in log or "RemoteConfig was not ready in time" in log,
               "the start continuation did not finish its remote-configuration wait:\n" + log)
        expect("scene loaded LevelLoaderScene" in log, "the loader scene was not loaded:\n" + log)
        expect("[Localization] Initialization tamamlandı." in log, "the shipped string table did not load:\n" + log)

        expect(os.stat(data_dir).st_mode & 0o777 == 0o700, "a data folder made by the runner is not private")
        first = prefs(data_dir)
        expect(first.get("FirstDataSetData") == ("int", 1), "FirstDataSetData after the first run: %r" % (first.get("FirstDataSetData"),))
        for booster in ("TurretBooster", "ShieldBooster", "MinerSpeedBooster"):
            expect(first.get("BoosterAmount" + booster) == ("int", 2), "BoosterAmount%s after the first run" % booster)
        expect(first.get("SessionCountMainManager") == ("int", 1), "SessionCountMainManager after the first run")

        # A spent booster stays spent on the next run.
        db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
        db.execute("UPDATE prefs SET value = 0 WHERE key = 'BoosterAmountShieldBooster'")
        db.commit()
        db.close()

        log = run(quarry, data_dir, "--language", "tr")
        expect("[Localization] Dil değişti: tr - Türkçe (tr)" in log, "--language tr was not taken:\n" + log)
        second = prefs(data_dir)
        expect(second.get("loc.selected_locale") == ("string", "tr"), "--language tr was not kept: %r" % (second.get("loc.selected_locale"),))
        expect(second.get("SessionCountMainManager") == ("int", 2), "SessionCountMainManager after the second run")
        expect(second.get("BoosterAmountShieldBooster") == ("int", 0), "the second run touched the boosters")
        expect(second.get("BoosterAmountTurretBooster") == ("int", 2), "the second run touched the boosters")
        # Killed in the middle of a run, the store is still readable and holds
        # what was written before the kill.
        killed_dir = os.path.join(tmp, "killed")
        env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
        proc = subprocess.Popen([quarry, "--data-dir", killed_dir, "--realtime", "--seconds", "60"],
                                stderr=subprocess.PIPE, text=True, env=env)
        try:
            for line in proc.stderr:
                if "[MainManager] Initialize EventManager" in line:
                    break
            proc.kill()
        finally:
            proc.wait(timeout=30)
        killed = prefs(killed_dir)
        expect(killed.get("SessionCountMainManager") == ("int", 1), "store after a kill: %r" % (killed,))

        # Killed while it is still making its store, at the very start or after
        # its first lines: a store file, if there is one yet, has its table.
        for attempt in range(12):
            early_dir = os.path.join(tmp, "early%d" % attempt)
            proc = subprocess.Popen([quarry, "--data-dir", early_dir, "--seconds", "60"],
                                    stderr=subprocess.PIPE, text=True, env=env)
            try:
                for _ in range(attempt % 4):
                    if not proc.stderr.readline():
                        break
                proc.kill()
            finally:
                proc.wait(timeout=30)
            if os.path.exists(os.path.join(early_dir, "prefs.sqlite3")):
                try:
                    prefs(early_dir)
                except sqlite3.Error as e:
                    sys.exit("FAILED: store unreadable after a kill at start-up: %s" % e)
        # A folder the user already has keeps its modes.
        shared_dir = os.path.join(tmp, "shared")
        os.mkdir(shared_dir, 0o755)
        os.chmod(shared_dir, 0o755)
        proc = subprocess.run([quarry, "--data-dir", shared_dir, "--frames", "1"], capture_output=True, text=True,
                              timeout=60, env=env)
        expect(proc.returncode == 0, "quarry failed on an existing folder:\n" + proc.stderr)
        expect(os.stat(shared_dir).st_mode & 0o777 == 0o755, "the runner changed the modes of an existing folder")
    print("quarry runner smoke test passed")


if __name__ == "__main__":
    main()
