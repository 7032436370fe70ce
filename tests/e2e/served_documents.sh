#!/usr/bin/env bash
# The operator's path end to end: `treadfire-config serve content/samples` on a free port of
# 127.0.0.1, and the headless game pointed at it on a fresh data directory, launched twice.
#   served_documents.sh TREADFIRE TREADFIRE_CONFIG SAMPLES_DIR WORK_DIR
# The scenarios wait for the downloads in real time (wait-log), so the game sees them take as long
# as they really take; the server is stopped here whatever happens.
set -u
bin=$1 config=$2 samples=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

# Port 0: the server takes a free port and names it on its first line.
exec 3< <(exec "$config" serve "$samples" --port 0)
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
if ! read -r -t 30 first <&3; then
  echo "the server did not start" >&2
  exit 1
fi
port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' <<<"$first")
if [ -z "$port" ]; then
  echo "the server did not name its port: $first" >&2
  exit 1
fi
cat <&3 >"$work/serve.log" &
host="http://127.0.0.1:$port"

# First launch: the welcome gift holds the menu while both documents and every picture arrive;
# claiming it opens the menu at once (the picture is there) and the menu ad with the sample's link.
cat >"$work/first.scenario" <<SCRIPT
frames 1
expect-log ----------- welcomegift open
wait-log 20 ------- web pages to preload: more games https://treadfire.example/more-games.html, exit https://treadfire.example/exit.html
wait-log 20 ------- more-games pictures ready: 2
wait-log 20 downloaded $host/more-games-1.png
wait-log 20 downloaded $host/menu-ad.png
expect-log downloaded $host/more-games-2.png
expect-log ---------- found
expect-no-log the rest of it is not read
expect-no-log menuAd not loaded
expect-no-log error DoSomething
expect-scene #0
expect-active WelcomeGiftPage/ClaimBtn
click WelcomeGiftPage/ClaimBtn
expect-pref totalMoney 500
frames 5
expect-scene Menu
expect-log ------- menu ad page open
wait 1.2
expect-active MenuAdPage/MenuAdImg
click MenuAdPage/MenuAdImg
expect-log ------- menu ad link market://details?id=com.treadfire.example.first
expect-inactive MenuAdPage
click MainMenuPage/PlayBtn
expect-active LevelSelectionPage
wait 1
expect-log RunActions LvlSelection
SCRIPT

# Second launch, no gift: the picture's arrival opens the menu before the 8-second fallback, and the
# menu ad follows.
cat >"$work/second.scenario" <<SCRIPT
frames 1
expect-no-log welcomegift open
wait-log 20 downloaded $host/menu-ad.png
wait-log 20 ------- opening the menu scene, from xml: true
expect-no-log from xml: false
frames 5
expect-scene Menu
expect-log ------- menu ad page open
wait 1.2
expect-active MenuAdPage/MenuAdImg
expect-pref SessionCount 2
# The start-up's 8-second timer finds the menu open and does nothing.
wait 8
expect-scene Menu
expect-no-log from xml: false
SCRIPT

status=0
for run in first second; do
  "$bin" --headless --data-dir "$work/data" --services-log "$work/$run.services.jsonl" \
    --set "services.DocumentServerUrl=$host" --set "services.CommonDocumentServerUrl=$host" \
    --script "$work/$run.scenario" >"$work/$run.out" 2>"$work/$run.err" || {
    echo "the $run launch failed:" >&2
    cat "$work/$run.err" >&2
    status=1
  }
done

# What the stand-ins did: the menu ad's link opened, the interstitial the sample's pages allow on
# level selection shown on the sample rotation's first network, and the reward reminder queued.
expect_line() {
  if ! grep -qF "$2" "$1"; then
    echo "$1 lacks: $2" >&2
    echo "--- it holds:" >&2
    cat "$1" >&2
    status=1
  fi
}
expect_line "$work/first.services.jsonl" '"event":"link opened","url":"market://details?id=com.treadfire.example.first"'
expect_line "$work/first.services.jsonl" '"event":"interstitial shown","network":"IronSource"'
expect_line "$work/first.services.jsonl" '"event":"notification queued"'
# The server answered each document and picture at the game's own paths.
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
wait
for path in /ads2018/allcomman.xml /quellarid/categoryxmls/Action.xml /menu-ad.png /more-games-1.png /more-games-2.png; do
  expect_line "$work/serve.log" "GET $path 200"
done
exit $status
