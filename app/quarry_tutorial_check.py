#!/usr/bin/env python3
"""The tutorials as the runner shows them (quarry --autoplay --trace), each run
on a fresh data folder: the first level's tutorial pressed through its two
stages, then play goes on; over four levels the main menu's hero-upgrade
tutorial at saved "Level" 3; and, reached with the debug switch's level jump,
the daily, tower, shop, stats and pet tutorials at the levels they belong to.
Each one's stages are pressed in order, its completion is stored once, its end
raises MainMenuQueueEnded once, the speech balloons type their lines
afterwards and the player goes on to play. Also the debug switch: off by default (no options, no displays,
--debug refused), --debug-list prints the thirteen options, and
TargetLevel=10 plays level 10.

    quarry_tutorial_check.py QUARRY
"""
import os
import re
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from quarry_autoplay_check import expect, run

LINE = re.compile(r"^\[trace\] frame (\d+) t=([\d.]+) (.*)$")
STAGE = re.compile(r"^press \S*/(\w+Tutorial)/Stage(\d+)/CompletedButton \(tutorial stage\)$")
SPEECH = re.compile(r'^speech (SpeakBalloon[12]) "(.*)"$')
OUTCOME = re.compile(r"^\[autoplay\] outcome \| ([^|]*) \| (win|loss) \|")
STATUS = re.compile(r"^\[autoplay\] t=\d+ \|")

# Where a main-menu tutorial is due: the debug level jump (the level to play,
# one more than the saved "Level") and the tutorial's stages. At saved "Level"
# 8 the tower tutorial for after a loss is passed over on a fresh folder (no
# loss yet) and the other tower tutorial runs.
JUMPS = [
    ("8", "MainMenuDailyTutorial", 2),
    ("9", "MainMenuTowerTutorial", 3),
    ("11", "MainMenuShopTutorial", 2),
    ("13", "MainMenuStatsTutorial", 2),
    ("15", "MainMenuPetTutorial", 3),
]
DEBUG_OPTIONS = ["TargetLevel", "TargetThemeLevel", "TestProgressLevel", "TestProgressReward", "TestNotificationDaily",
                 "AddTicket", "AddCurrencyGemLow", "AddCurrencyGemBig", "AddCurrencyInGame", "ShowInter",
                 "ShowInterCheck2", "ShowRewarded", "UnlockAllCharacter"]


def trace(proc):
    """The trace lines as (frame, game time, what)."""
    return [(int(m.group(1)), float(m.group(2)), m.group(3)) for m in map(LINE.match, proc.stderr.splitlines()) if m]


def check_menu_tutorial(lines, name, stages, where):
    """Stages pressed in order, completion stored once, and the tutorial's end
    (in the frame of its last press) raising MainMenuQueueEnded once; then the
    first balloon's line typed. Returns the speech lines typed after the end."""
    pressed = [(i, int(m.group(2))) for i, (_, _, what) in enumerate(lines)
               for m in [STAGE.match(what)] if m and m.group(1) == name]
    expect([stage for _, stage in pressed] == list(range(stages)),
           "%s: %s pressed through its %d stages: %r" % (where, name, stages, pressed))
    completed = [what for _, _, what in lines if what.startswith("pref %sCompleted " % name)]
    expect(completed == ["pref %sCompleted = 1" % name], "%s: %s stored once: %r" % (where, name, completed))
    last = pressed[-1][0]
    frame = lines[last][0]
    ends = [what for f, _, what in lines[:last] if f == frame and what == "event MainMenuQueueEnded"]
    expect(len(ends) == 1, "%s: %s's last press ends the queue once: %r" % (where, name, ends))
    speech = [SPEECH.match(what).groups() for _, _, what in lines[last:] if SPEECH.match(what)]
    expect(speech and speech[0][0] == "SpeakBalloon1", "%s: the balloons speak after %s: %r" % (where, name, speech))
    # From the panel the tutorial led to, the player finds Play.
    expect(any(what == "press MainMenu/MainMenuMainPanel/PlayButton (play)" for _, _, what in lines[last:]),
           "%s: play follows %s" % (where, name))
    return speech


def main():
    quarry = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        folder = lambda name: os.path.join(tmp, name)
        with ThreadPoolExecutor(max_workers=4) as pool:
            fresh = pool.submit(run, quarry, folder("fresh"), "--autoplay", "--levels", "4", "--seed", "3", "--trace")
            # Each tutorial is over, and the balloons have spoken, within ten seconds of the start.
            jumps = [pool.submit(run, quarry, folder("jump" + level), "--debug-options", "--debug", "TargetLevel=" + level,
                                 "--autoplay", "--seconds", "10", "--seed", "3", "--trace")
                     for level, _, _ in JUMPS]
            ten = pool.submit(run, quarry, folder("ten"), "--debug-options", "--debug", "TargetLevel=10", "--autoplay",
                              "--levels", "1", "--seed", "3")
            listed = pool.submit(run, quarry, folder("list"), "--debug-options", "--debug-list")
            refused = [pool.submit(run, quarry, folder("refused%d" % i), *args, status=2)
                       for i, args in enumerate((["--debug-list"], ["--debug", "TargetLevel=10", "--autoplay"]))]

        # A fresh folder: the first level's tutorial, then play goes on.
        proc = fresh.result()
        lines = trace(proc)
        first_level = lines[:next(i for i, (_, _, what) in enumerate(lines) if what.startswith("scene unloaded LevelScene"))]
        first = [(t, m.group(2)) for _, t, what in first_level for m in [STAGE.match(what)]
                 if m and m.group(1) == "InGameLevel0Tutorial"]
        expect([stage for _, stage in first] == ["0", "1"], "the first level's tutorial, stage by stage: %r" % first)
        expect(first[1][0] - first[0][0] >= 1.1 - 1e-3, "its second stage 1.1 s after the first press: %r" % first)
        expect(not any(what.startswith("pref InGameLevel0TutorialCompleted") for _, _, what in lines),
               "the first level's tutorial stores no completion")
        ends = [OUTCOME.match(line).groups() for line in proc.stdout.splitlines() if OUTCOME.match(line)]
        expect([e[0] for e in ends] == ["Level 1", "Level 2", "Level 3", "Level 4"] and ends[0][1] == "win",
               "play goes on through four levels: %r" % ends)
        # The main menu after the third level: the hero upgrade's tutorial; the
        # first visit's speech is row 1 of the lines, in English.
        check_menu_tutorial(lines, "MainMenuHeroUpgradeTutorial", 3, "fresh folder")
        speech = [SPEECH.match(what).groups() for _, _, what in lines if SPEECH.match(what)]
        expect(speech[0] == ("SpeakBalloon1", "My sword is getting dull."), "the first visit's line: %r" % speech)
        # The debug switch is off: no displays on the status line, no play time kept.
        statuses = [line for line in proc.stdout.splitlines() if STATUS.match(line)]
        expect(statuses and not any("Time:" in s or "FPS:" in s for s in statuses),
               "no debug displays without the switch: %r" % statuses[:3])
        expect(not any(what.startswith("pref GAME_TIMER_SECONDS") for _, _, what in lines), "no play time kept")

        # Each main-menu tutorial at its level.
        for (level, name, stages), job in zip(JUMPS, jumps):
            proc = job.result()
            lines = trace(proc)
            where = "TargetLevel=" + level
            speech += check_menu_tutorial(lines, name, stages, where)
            others = [what for _, _, what in lines if re.match(r"pref MainMenu\w+Completed", what) and name not in what]
            expect(not others, "%s: no other main-menu tutorial: %r" % (where, others))
        expect({balloon for balloon, _ in speech} == {"SpeakBalloon1", "SpeakBalloon2"},
               "both balloons type: %r" % speech)
        expect(all(line and not re.fullmatch(r"Speaking\d+Key\d+", line) for _, line in speech),
               "the balloons type localized lines: %r" % speech)

        proc = ten.result()
        ends = [OUTCOME.match(line).groups() for line in proc.stdout.splitlines() if OUTCOME.match(line)]
        expect([e[0] for e in ends] == ["Level 10"], "TargetLevel=10 plays level 10: %r" % ends)
        statuses = [line for line in proc.stdout.splitlines() if STATUS.match(line)]
        expect(statuses and all(re.search(r"\| Time:\d\d:\d\d:\d\d \| FPS: \d+$", s) for s in statuses),
               "the debug displays on the status line: %r" % statuses[:3])

        names = [line.split()[0] for line in listed.result().stdout.splitlines()]
        expect(names == DEBUG_OPTIONS, "--debug-list prints the thirteen options: %r" % names)
        for job in refused:
            proc = job.result()
            expect("need --debug-options" in proc.stderr, "the debug options need the switch: %s" % proc.stderr)
    print("quarry tutorial check passed")


if __name__ == "__main__":
    main()
