#!/usr/bin/env python3
"""Runs the quarry runner on broken installs and hostile files: it finds its
content from any working folder, plays on past a hostile remote configuration
and an unreadable preference store, and ends non-zero, naming the file, when
content is broken or the store refuses its writes."""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

from quarry_smoke_test import prefs

SOURCE_CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
FAILED = []


def run(quarry, data_dir, *extra, cwd=None):
    """Ten seconds of engine time unless `extra` bounds the run otherwise."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
    length = [] if "--frames" in extra else ["--seconds", "10"]
    return subprocess.run([quarry, "--data-dir", data_dir, *length, *extra],
                          capture_output=True, text=True, timeout=120, env=env, cwd=cwd)


def expect(condition, message):
    if not condition:
        FAILED.append(message)


def content_copy(tmp, name, edit):
    """A copy of the shipped content with `edit(folder)` applied."""
    folder = os.path.join(tmp, name)
    shutil.copytree(SOURCE_CONTENT, folder)
    edit(folder)
    return folder


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def from_other_folders(quarry, tmp):
    # A working folder with a content/ of its own that must not be read.
    elsewhere = os.path.join(tmp, "elsewhere")
    decoy = os.path.join(elsewhere, "content")
    os.makedirs(decoy)
    for name in os.listdir(SOURCE_CONTENT):
        if name.endswith(".json"):
            write(os.path.join(decoy, name), "{ not json")
    proc = run(quarry, os.path.join(tmp, "elsewhere-data"), cwd=elsewhere)
    expect(proc.returncode == 0, "from another folder the runner failed (%d):\n%s" % (proc.returncode, proc.stderr))
    expect("[ContentLoader]" not in proc.stderr and "Missing content file" not in proc.stderr,
           "from another folder the runner did not read its own content:\n" + proc.stderr)
    expect("[Localization] Initialization tamamlandı." in proc.stderr,
           "from another folder the string table was not read:\n" + proc.stderr)

    # A relative --content-dir is the folder as seen from where the runner starts.
    shutil.copytree(SOURCE_CONTENT, os.path.join(tmp, "relative", "mine"))
    proc = run(quarry, os.path.join(tmp, "relative-data"), "--content-dir", "mine", cwd=os.path.join(tmp, "relative"))
    expect(proc.returncode == 0 and "Missing content file" not in proc.stderr,
           "a relative --content-dir was not read (%d):\n%s" % (proc.returncode, proc.stderr))


def broken_content(quarry, tmp):
    def set_field(file, field, value):
        def edit(folder):
            path = os.path.join(folder, file)
            with open(path) as f:
                text = f.read()
            key = '"%s":' % field
            start = text.index(key) + len(key)
            end = min(i for i in (text.find(",", start), text.find("}", start), text.find("\n", start)) if i >= 0)
            write(path, text[:start] + " " + value + text[end:])
        return edit

    cases = [
        ("towers.json", set_field("towers.json", "baseHealth", "1e300"),
         "Field 'baseHealth' must be a whole number from -2147483648 to 2147483647, not 1e+300."),
        ("pools.json", set_field("pools.json", "GameObjectPoolSize", "2000000000"),
         "Field 'GameObjectPoolSize' must be a count from 0 to 1000, not 2000000000."),
        ("pools.json", set_field("pools.json", "GameObjectPoolSize", "-5"),
         "Field 'GameObjectPoolSize' must be a count from 0 to 1000, not -5."),
        ("sprites.json", lambda folder: write(os.path.join(folder, "sprites.json"),
                                              '{"spriteData": [{"spriteType": %s%s}]}' % ("[" * 100000, "]" * 100000)),
         "The JSON document nests arrays and objects deeper than 64 levels."),
        ("team_boosters.json", lambda folder: write(os.path.join(folder, "team_boosters.json"), "{ broken"), ""),
    ]
    for i, (file, edit, error) in enumerate(cases):
        folder = content_copy(tmp, "broken%d" % i, edit)
        proc = run(quarry, os.path.join(tmp, "broken-data%d" % i), "--content-dir", folder)
        named = "quarry: " in proc.stderr and os.path.join(folder, file) + ": " + error in proc.stderr
        expect(proc.returncode != 0 and named,
               "broken %s: exit %d, stderr:\n%s" % (file, proc.returncode, proc.stderr[-2000:]))


def hostile_remote_configuration(quarry, tmp):
    data_dir = os.path.join(tmp, "deep-rc")
    os.makedirs(data_dir)
    rc = os.path.join(data_dir, "remote_config.json")
    write(rc, '{"RateScreen": "[4]", "cfg": %s%s}' % ("[" * 100000, "]" * 100000))
    proc = run(quarry, data_dir)
    expect(proc.returncode == 0, "a deep remote_config.json stopped the run (%d):\n%s" % (proc.returncode, proc.stderr))
    expect("[RemoteConfig] Initialize failed: %s: The JSON document nests arrays and objects deeper than 64 levels." % rc
           in proc.stderr, "a deep remote_config.json was not refused:\n" + proc.stderr)
    expect("RemoteConfig was not ready in time" in proc.stderr, "the start-up did not go on:\n" + proc.stderr)


def unreadable_store(quarry, tmp):
    data_dir = os.path.join(tmp, "corrupt")
    os.makedirs(data_dir)
    store = os.path.join(data_dir, "prefs.sqlite3")
    garbage = b"not a database, but the only copy of someone's progress\n" * 20
    with open(store, "wb") as f:
        f.write(garbage)
    proc = run(quarry, data_dir)
    kept = store + ".unreadable-1"
    expect(proc.returncode == 0, "a corrupt store stopped the run (%d):\n%s" % (proc.returncode, proc.stderr))
    expect(os.path.exists(kept) and open(kept, "rb").read() == garbage, "the corrupt store was not kept aside as it was")
    expect("it is kept as %s and the game starts with a new store." % kept in proc.stderr,
           "no error names the kept copy:\n" + proc.stderr)
    expect(prefs(data_dir).get("SessionCountMainManager") == ("int", 1), "the new store was not used")
    for name in ("prefs.sqlite3", "prefs.sqlite3.unreadable-1"):
        mode = os.stat(os.path.join(data_dir, name)).st_mode & 0o777
        expect(mode == 0o600, "%s has mode %o" % (name, mode))


def refused_writes(quarry, tmp):
    data_dir = os.path.join(tmp, "refusing")
    proc = run(quarry, data_dir, "--frames", "1")
    expect(proc.returncode == 0, "the first run failed:\n" + proc.stderr)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END")
    db.commit()
    db.close()
    proc = run(quarry, data_dir)
    expect(proc.returncode != 0, "a run whose writes failed exited 0:\n" + proc.stderr)
    expect("did not reach %s; this run's progress is not saved" % os.path.join(data_dir, "prefs.sqlite3") in proc.stderr,
           "the failed writes were not reported:\n" + proc.stderr)


def refused_service_urls(quarry, tmp):
    for url in ("http://example.com", "not-a-url", "https://auth.example\r\nX-Evil: 1"):
        env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
        env["QUARRY_AUTH_SERVER_URL"] = url
        proc = subprocess.run([quarry, "--data-dir", os.path.join(tmp, "urls-data"), "--frames", "5"],
                              capture_output=True, text=True, timeout=120, env=env)
        expect(proc.returncode != 0, "the runner started with the auth URL %r" % url)
        expect("The URL set for 'authServer' under \"serviceUrls\" is refused: " in proc.stderr,
               "no clear refusal of the auth URL %r:\n%s" % (url, proc.stderr))
        expect("example" not in proc.stderr.replace("'authServer'", ""),
               "the refused URL %r is quoted:\n%s" % (url, proc.stderr))


def main():
    quarry = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        for check in (from_other_folders, broken_content, hostile_remote_configuration, unreadable_store, refused_writes,
                      refused_service_urls):
            check(quarry, tmp)
    if FAILED:
        sys.exit("FAILED:\n" + "\n\n".join(FAILED))
    print("quarry runner failure test passed")


if __name__ == "__main__":
    main()
