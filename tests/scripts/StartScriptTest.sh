#!/usr/bin/env bash
# scripts/start on the offscreen platform in a temporary application-data
# folder: the simulator's settings, the port links, the three programs, and
# their end on SIGTERM; a foreign ports/COM5 stops it and stays.
set -euo pipefail
root=$1
build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export NELVO_APPDATA=$dir/ QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

"$root/scripts/start" "$build" >"$dir/start.log" 2>&1 &
start=$!
for _ in $(seq 200); do
  [[ -L $dir/ports/COM5 && -L $dir/ports/COM2 ]] && pgrep -P "$start" -f NelvoDesk >/dev/null && break
  sleep 0.05
done
grep -qx 'CommunicationPort=Simulator' "$dir/NelvoDesk.INI" || fail "no Simulator choice written"
grep -qx 'Denominator3=1000' "$dir/NelvoDesk.INI" || fail "no fine gear written for the simulator"
[[ -e $dir/images/x-.jpg ]] || fail "the picker's pictures were not copied"
[[ $(readlink "$dir/ports/COM5") == /dev/pts/* ]] || fail "COM5 is no pseudo-terminal link"
[[ $(readlink "$dir/ports/COM2") == /dev/pts/* ]] || fail "COM2 is no pseudo-terminal link"
children=$(pgrep -P "$start" | tr '\n' ' ')
pgrep -P "$start" -f 'NelvoSim -cCOM2' >/dev/null || fail "NelvoSim -cCOM2 is not running"
pgrep -P "$start" -f socat >/dev/null || fail "socat is not running"
kill -TERM "$start"
wait "$start" || true
for pid in $children; do
  kill -0 "$pid" 2>/dev/null && fail "process $pid still runs"
done
[[ ! -e $dir/ports/COM5 && ! -L $dir/ports/COM5 ]] || fail "COM5 link left behind"
[[ ! -e $dir/ports/COM2 && ! -L $dir/ports/COM2 ]] || fail "COM2 link left behind"

# A settings file as Windows editors save it still chooses the simulator.
settings='[Communication]\r\nCommunicationPort=Simulator\r\n'
for form in utf-8-mark utf-16-mark; do
  case $form in
    utf-8-mark) printf "\xef\xbb\xbf$settings" >"$dir/NelvoDesk.INI" ;;
    utf-16-mark) printf "$settings" | iconv -f UTF-8 -t UTF-16 >"$dir/NelvoDesk.INI" ;;
  esac
  "$root/scripts/start" "$build" >"$dir/start-$form.log" 2>&1 &
  start=$!
  for _ in $(seq 200); do
    pgrep -P "$start" -f 'NelvoSim -cCOM2' >/dev/null && break
    sleep 0.05
  done
  pgrep -P "$start" -f 'NelvoSim -cCOM2' >/dev/null || fail "no NelvoSim for settings in $form"
  kill -TERM "$start"
  wait "$start" || true
done

echo foreign >"$dir/ports/COM5"
if "$root/scripts/start" "$build" >"$dir/start2.log" 2>&1; then
  fail "start ran over a foreign COM5"
fi
grep -q 'not a pseudo-terminal link' "$dir/start2.log" || fail "no message for the foreign COM5"
[[ $(cat "$dir/ports/COM5") == foreign ]] || fail "the foreign COM5 was replaced"
echo "start script: ok"
