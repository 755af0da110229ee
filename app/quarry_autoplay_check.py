#!/usr/bin/env python3
"""Runs the game playing itself (quarry --autoplay) on fresh data folders with the
shipped content: the default policy wins the first level and the idle one
loses it, with a status line per game second and an outcome line per level;
--levels, --seed and --language do what they say; the levels are played
through their panels (cards picked, a chest offer at the third level, whose
saved "Level" is 2, with its events in order, the win panel's gems doubled);
and with a remote
configuration that allows interstitials from the first level, one every second
wave, the played level shows one after its second wave with game time standing
for the ad's seconds.

    quarry_autoplay_check.py QUARRY
"""
import json
import os
import re
import subprocess
import sys
import tempfile

STATUS = re.compile(r"^\[autoplay\] t=(\d+) \| (.*) \| (.*) \| enemies (.*) \| health (.*) \| gold (.*)$")
OUTCOME = re.compile(r"^\[autoplay\] outcome \| (.*) \| (win|loss) \| (.*) \| kills (\d+) \| health (.*) \| "
                     r"cards (\d+) \| chest cards (\d+) \| boosters (\d+) \| skills (\d+) \| "
                     r"gems (\d+) green (\d+) purple \| ([\d.]+) game s$")
TRACE = re.compile(r"^\[trace\] frame (\d+) t=([\d.]+) event (\w+)$")
STEP = re.compile(r"^\[trace\] frame \d+ t=[\d.]+ (event (?:WaveStoped|PunchCameraBig|BoosterCardAdd|NextWave)|"
                  r"press Level/LevelPanels/.*|scene loaded LevelScene.*)$")


def expect(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def run(quarry, data_dir, *args, status=0):
    env = {k: v for k, v in os.environ.items() if not k.startswith("QUARRY_")}
    proc = subprocess.run([quarry, "--data-dir", data_dir, *args], capture_output=True, text=True, timeout=300, env=env)
    expect(proc.returncode == status, "quarry %s exited %d:\n%s" % (" ".join(args), proc.returncode, proc.stderr[-3000:]))
    return proc


def outcomes(out):
    return [OUTCOME.match(line).groups() for line in out.splitlines() if OUTCOME.match(line)]


def main():
    quarry = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        won = run(quarry, os.path.join(tmp, "default"), "--autoplay", "--levels", "1", "--seed", "11")
        ends = outcomes(won.stdout)
        expect(len(ends) == 1, "one outcome line for --levels 1:\n" + won.stdout)
        level, result, waves, kills, health, cards, chest, boosters, skills, green, purple, seconds = ends[0]
        expect((level, result, waves) == ("Level 1", "win", "Wave 3/3"), "the default policy wins level 1: %r" % (ends,))
        expect(int(kills) > 0 and int(health) > 0, "kills and a standing tower: %r" % (ends,))
        expect((cards, chest, boosters, skills) == ("2", "0", "0", "0"), "a card at each of two wave ends: %r" % (ends,))
        expect(int(green) > 0 and int(green) % 2 == 0 and int(purple) % 2 == 0,
               "the win panel's gems, doubled by its offer: %r" % (ends,))
        statuses = [STATUS.match(line).groups() for line in won.stdout.splitlines() if STATUS.match(line)]
        ticks = [int(s[0]) for s in statuses]
        expect(len(statuses) >= int(float(seconds)) - 1 and ticks == sorted(set(ticks)),
               "a status line per game second: %r" % ticks)
        expect(any(s[1:3] == ("Level 1", "Wave 2/3") for s in statuses), "the display's texts: %r" % statuses[:20])
        expect(all(re.fullmatch(r"\d+ \(\d+/sec\)", s[5]) for s in statuses),
               "gold and gold per second: %r" % [s[5] for s in statuses][:5])
        expect(re.search(r"\[quarry\] seed 11\b", won.stderr), "the seed is logged")

        again = run(quarry, os.path.join(tmp, "again"), "--autoplay", "--levels", "1", "--seed", "11")
        expect(again.stdout == won.stdout, "a seed plays the same level again")
        drawn = run(quarry, os.path.join(tmp, "drawn"), "--autoplay=idle", "--levels", "1")
        expect(re.search(r"\[quarry\] seed \d+", drawn.stderr), "a drawn seed is logged")
        ends = outcomes(drawn.stdout)
        expect(len(ends) == 1 and ends[0][1] == "loss" and ends[0][4] == "0", "the idle policy loses level 1: %r" % (ends,))

        three = run(quarry, os.path.join(tmp, "three"), "--autoplay", "--seed", "3", "--language", "tr", "--trace")
        ends = outcomes(three.stdout)
        expect([e[0] for e in ends] == ["Seviye 1", "Seviye 2", "Seviye 3"] and all(e[1] == "win" for e in ends),
               "three levels by default, in Turkish: %r" % (ends,))
        expect("Dalga 1/3" in three.stdout, "the wave text in Turkish")
        expect([e[6] for e in ends][:2] == ["0", "0"] and int(ends[2][6]) >= 1,
               "free chest cards claimed at the third level only: %r" % (ends,))
        # The third level (saved "Level" 2): its panels' events and presses, in order.
        steps = [m.group(1) for m in map(STEP.match, three.stderr.splitlines()) if m]
        third = steps[[i for i, step in enumerate(steps) if step.startswith("scene loaded")][2]:]
        claim = next((i for i, step in enumerate(third) if step.endswith("(free chest card)")), None)
        expect(claim is not None and claim >= 2, "a chest card claimed at the third level: %r" % third)
        closed = claim
        while closed < len(third) and third[closed].endswith("(free chest card)"):
            closed += 1
        expect(third[claim - 2:claim] == ["event WaveStoped", "event PunchCameraBig"]
               and all(re.fullmatch(r"press Level/LevelPanels/InGameChestOfferPanel/Cards/OfferCard\d \(free chest card\)",
                                    step) for step in third[claim:closed])
               and closed + 1 < len(third) and re.fullmatch(r"press Level/LevelPanels/InGameChestOfferPanel/(NoThanksButton \(no thanks\)|"
                                r"ContinueButton \(continue\))", third[closed])
               and third[closed + 1] == "event NextWave",
               "wave end, the chest lands, a free card, the offer closes, the next wave: %r" % third)
        picks = [i for i, step in enumerate(third) if step.endswith("(free wave card)")]
        expect(picks and all(third[i - 2:i] == ["event WaveStoped", "event BoosterCardAdd"] and third[i + 1] == "event NextWave"
                             for i in picks),
               "wave end, a card picked and added, the next wave: %r" % third)

        bounded = run(quarry, os.path.join(tmp, "bounded"), "--autoplay", "--seconds", "10")
        expect(not outcomes(bounded.stdout) and STATUS.search(bounded.stdout.splitlines()[-1] if bounded.stdout else ""),
               "--seconds still ends a run that plays itself:\n" + bounded.stdout[-500:])
        for bad in (["--autoplay=fast"], ["--levels", "0"], ["--seed", "-1"]):
            proc = run(quarry, os.path.join(tmp, "bad"), *bad, status=2)
            expect(proc.stderr.startswith("quarry: "), "%s is refused: %s" % (bad, proc.stderr))

        # An ad break every second wave from the first level on.
        ads = os.path.join(tmp, "ads")
        os.makedirs(ads)
        with open(os.path.join(ads, "remote_config.json"), "w") as f:
            json.dump({"rc_interstitial_normal_cap_values": {"Interstitial_cap_first_level": 1,
                                                             "interstitial_waves_per_ad": 2}}, f)
        traced = run(quarry, ads, "--autoplay", "--levels", "1", "--seed", "4", "--trace")
        events = [(int(m.group(1)), float(m.group(2)), m.group(3)) for m in map(TRACE.match, traced.stderr.splitlines())
                  if m and m.group(3) in ("WaveStoped", "AdsOpen", "AdsClose")]
        names = [e[2] for e in events]
        expect(names == ["WaveStoped", "WaveStoped", "AdsOpen", "AdsClose", "WaveStoped", "AdsOpen", "AdsClose"],
               "one ad after the second wave (and the win panel's doubling one): %r" % events)
        opened, closed = events[2], events[3]
        expect(opened[1] == closed[1], "game time stands while the ad shows: %r" % events)
        expect(closed[0] - opened[0] >= 2.5 * 60, "for the ad's seconds (frames at 60 a second): %r" % events)
        with open(os.path.join(ads, "analytics.jsonl")) as f:
            shown = [json.loads(line) for line in f if '"c_Interstital"' in line]
        expect(len(shown) == 1 and {"name": "ad_slot_name", "type": "string", "value": "wave_end"} in shown[0]["params"],
               "the interstitial is reported: %r" % shown)
    print("quarry autoplay check passed")


if __name__ == "__main__":
    main()
