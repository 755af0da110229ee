#!/usr/bin/env bash
# The floors of the tree include only what is below them:
#   base <- engine <- platform <- game, base <- sdk/client <- sdk/services <- sdk/core <- game;
#   inside game/, framework includes nothing of battle, liveops, ui or boot, and
#   only boot (the composition root) is included by app/ or includes boot;
#   the auto-player (game/autoplay) sees the game through the engine's widgets
#   alone, and nothing of the game itself includes it.
# Prints every offending include line and fails when there is one.
#
#   include_rules_test.sh SOURCE_DIR   check the tree
#   include_rules_test.sh --self-test  check that a planted offence is caught
set -uo pipefail

failed=0

# forbid FOLDER PATTERN...: no source under FOLDER includes a path matching PATTERN (an ERE).
forbid() {
  local folder=$1
  shift
  if [ ! -d "$folder" ]; then
    echo "missing folder: $folder"
    failed=1
    return
  fi
  local pattern hits
  for pattern in "$@"; do
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)" "$folder")
    if [ -n "$hits" ]; then
      echo "$folder must not include $pattern:"
      echo "$hits"
      failed=1
    fi
  done
}

check_tree() {
  forbid base 'engine/' 'platform/' 'sdk/' 'game/' 'app/'
  forbid engine 'platform/' 'sdk/' 'game/' 'app/'
  forbid platform 'sdk/' 'game/' 'app/'
  forbid sdk/client 'sdk/services/' 'sdk/core/' 'engine/' 'platform/' 'game/' 'app/'
  forbid sdk/services 'sdk/core/' 'engine/' 'platform/' 'game/' 'app/'
  forbid sdk/core 'platform/' 'game/' 'app/'
  forbid game/framework 'game/battle/' 'game/liveops/' 'game/ui/' 'game/boot/' 'app/'
  local floor
  for floor in game/battle game/liveops game/ui; do
    [ -d "$floor" ] && forbid "$floor" 'game/boot/' 'game/autoplay/' 'app/'
  done
  forbid game/framework 'game/autoplay/'
  [ -d game/autoplay ] && forbid game/autoplay 'game/(framework|battle|liveops|ui|boot)/' 'platform/' 'sdk/' 'app/'
  forbid app 'game/(framework|battle|liveops|ui)/'
}

if [ "${1:-}" = "--self-test" ]; then
  fixture=$(mktemp -d)
  trap 'rm -rf "$fixture"' EXIT
  for d in base engine platform sdk/client sdk/services sdk/core game/framework game/battle game/boot game/autoplay app; do
    mkdir -p "$fixture/$d"
  done
  echo '#include "game/battle/Lane.h"' >"$fixture/game/framework/Registry.cpp"
  echo '  #  include "game/boot/Scenes.h"' >"$fixture/game/battle/Lane.h"
  echo '#include "game/ui/InGameHud.h"' >"$fixture/game/autoplay/Player.cpp"
  cd "$fixture" || exit 2
  report=$(check_tree)
  for expected in 'game/framework must not include game/battle/' 'game/battle must not include game/boot/' \
                  'game/autoplay must not include game/(framework|battle|liveops|ui|boot)/'; do
    if ! grep -qF "$expected" <<<"$report"; then
      echo "not caught: $expected"
      exit 1
    fi
  done
  exit 0
fi

cd "${1:?usage: include_rules_test.sh SOURCE_DIR | --self-test}" || exit 2
check_tree
exit $failed
