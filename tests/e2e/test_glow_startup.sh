#!/bin/bash
# Start-up with and without the glow extensions, against the real program.
#   bash test_glow_startup.sh <vantrel binary> <data dir> <artefacts dir>
# 1. With GL_ARB_texture_float hidden from the driver, start-up prints
#    "Could not load extensions. Shaders are deactivated." exactly once and
#    the game keeps running without glow.
# 2. With every extension present and Details 3, start-up prints neither
#    glow message and the game runs with the glow.
# 3. With Bloom = 2000000000 and Details 3 the game still draws and quits on
#    Escape (the count of composite passes is bounded).
# 4. With a bloom size no render target can have (Bloomw or Bloomh of 0,
#    below 0, or beyond the driver's largest texture), start-up prints the
#    framebuffer's status and "Could not create rendertargets. Shaders are
#    deactivated." once, and the game draws without the glow and quits on
#    Escape with status 0.
# Every wait is for a condition, within a generous limit.
set -u
binary=$(realpath "$1")
data=$(realpath "$2")
artefacts=$3
mkdir -p "$artefacts"
artefacts=$(realpath "$artefacts")

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
if [ -z "${DISPLAY:-}" ]; then
  under_x_server bash "$0" "$@"
  exit $?
fi

# The longest any single wait may take, in seconds.
limit=60
wait_for_display "$limit" || { echo "FAIL: the X display $DISPLAY did not answer within $limit s"; exit 1; }

# In a sanitizer build the GL driver's own leaks must not hide the program's
# exit status (the start-up and play-path scripts judge leaks).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=0"

work=$(mktemp -d /tmp/vantrel-e2e-glow-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$data/." "$work/"
cd "$work"

# Without the game's pictures in the data folder, small stand-ins do.
if [ ! -f gfx/font1.png ] || [ -z "$(find gfx -mindepth 1 -maxdepth 1 -type d 2>/dev/null)" ]; then
  mkdir -p gfx/standin
  for name in tex0 tex1 tex2 tex3 tex4 tex5 tex6 tex7 tex8 menu00 tex9 tex10 tex11 tex12 \
              wall single checkp tex13; do
    [ -f "gfx/standin/$name.png" ] || convert -size 8x8 xc:'#406080' "PNG32:gfx/standin/$name.png"
  done
  for name in menu01 menu02 menu03 menu04 menu05 lev03 lev04 lev01 lev02 efx01 space1 menu06 \
              spacemenu gui space2 powerups shield space3 space4 lev05 titles font1; do
    [ -f "gfx/$name.png" ] || convert -size 8x8 xc:'#406080' "PNG32:gfx/$name.png"
  done
fi

# settings.ini: windowed 1024 x 768, sound off, the given Details and Bloom
# (default 3).
source "$(dirname "$0")/settings_file.sh"
write_settings() { settings_file 1024 768 1 0 0 "$1" "${2:-3}" "${3:-256}" "${4:-256}" >settings.ini; }

# Runs the program until it has drawn its first frame (start-up, with the
# glow set-up and its messages, is done by then), takes a screenshot, then
# ends it with Escape (the title menu quits on it) or, failing that, kills it.
# Sets: out (its standard output), alive (1 when it was still running after
# start-up), quit (1 when Escape ended it).

# Whether a picture shows more than black.
drawn() {
  awk -v m="$(convert "$1" -colorspace Gray -format "%[fx:maxima]" info: 2>/dev/null)" 'BEGIN { exit !(m >= 0.05) }'
}

run_game() {
  local shot=$1
  rm -f out.txt
  SDL_AUDIODRIVER=dummy "$binary" > out.txt 2> err.txt &
  local pid=$!
  # Wait for the window (its caption is set before the glow set-up), then
  # for the first frame.
  for _ in $(seq 1 $((limit * 2))); do
    xdotool search --name 'Vantrel' >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  for _ in $(seq 1 $((limit * 2))); do
    kill -0 "$pid" 2>/dev/null || break
    import -window root "$artefacts/$shot.png" 2>/dev/null && drawn "$artefacts/$shot.png" && break
    sleep 0.5
  done
  alive=0
  quit=0
  if kill -0 "$pid" 2>/dev/null; then
    alive=1
    xdotool key Escape 2>/dev/null
    for _ in $(seq 1 $((limit * 2))); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid" 2>/dev/null
    else
      quit=1
    fi
  fi
  wait "$pid" 2>/dev/null
  status=$?
  out=$(cat out.txt)
}

failed=0
fail() { echo "FAIL: $*"; failed=1; }
count() { printf '%s\n' "$out" | grep -cxF "$1"; }

write_settings 3
MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_float run_game glow_e2e_no_float_textures
echo "--- without GL_ARB_texture_float:"; printf '%s\n' "$out"; cat err.txt
[ "$alive" = 1 ] || fail "the game did not keep running without the extension (exit status $status)"
[ "$(count 'Could not load extensions. Shaders are deactivated.')" = 1 ] ||
  fail "expected the extension message exactly once"
[ "$(count 'Could not create rendertargets. Shaders are deactivated.')" = 0 ] ||
  fail "no render-target message expected when the extensions are missing"

write_settings 3
run_game glow_e2e_ultra
echo "--- with every extension:"; printf '%s\n' "$out"; cat err.txt
[ "$alive" = 1 ] || fail "the game did not keep running with the glow (exit status $status)"
printf '%s\n' "$out" | grep -q 'Shaders are deactivated' && fail "the glow was switched off"

write_settings 3 2000000000
run_game glow_e2e_bloom_huge
echo "--- with Bloom = 2000000000:"; printf '%s\n' "$out"; cat err.txt
[ "$alive" = 1 ] || fail "the game did not keep running with a huge Bloom (exit status $status)"
[ "$quit" = 1 ] || fail "Escape did not end the game with a huge Bloom within $limit s"
[ "$quit" = 0 ] || [ "$status" = 0 ] || fail "with a huge Bloom the game ended with status $status, not 0"
drawn "$artefacts/glow_e2e_bloom_huge.png" || fail "nothing drawn with a huge Bloom"

for size in "-5 -5" "0 256" "256 2000000000"; do
  read -r bw bh <<<"$size"
  write_settings 3 3 "$bw" "$bh"
  run_game "glow_e2e_bloom_size_${bw}_${bh}"
  echo "--- with Bloomw = $bw, Bloomh = $bh:"; printf '%s\n' "$out"; cat err.txt
  [ "$alive" = 1 ] || fail "bloom size $bw x $bh: the game did not keep running (exit status $status)"
  [ "$(count 'Could not create rendertargets. Shaders are deactivated.')" = 1 ] ||
    fail "bloom size $bw x $bh: expected the render-target message exactly once"
  printf '%s\n' "$out" | grep -q '^Framebuffer incomplete' ||
    fail "bloom size $bw x $bh: the framebuffer's status was not printed"
  [ "$quit" = 1 ] && [ "$status" = 0 ] ||
    fail "bloom size $bw x $bh: Escape did not end the game with status 0 (status $status)"
  drawn "$artefacts/glow_e2e_bloom_size_${bw}_${bh}.png" || fail "bloom size $bw x $bh: nothing drawn"
done

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
