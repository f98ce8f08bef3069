#!/usr/bin/env bash
# Saves the properties dialog's tabs as PNG files for a person to look at:
# both tabs of a valid, timestamped signature in English and Korean, and the
# DLL's dialog as vlhost.exe shows it after validating fixture PDFs (the
# test configuration's DLL, against the loopback time server on its fixed
# address, which must be serving: tests/nettime/fixed-time-server).
# usage: save_screenshots.sh LINKED_TEST.exe VLHOST.exe VLHandler-test.api OUTDIR NATIVE_BUILD_DIR
set -euo pipefail
linked=$1 vlhost=$2 dll=$3 out=$4 native=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../scripts/wine-gui-run"
rm -rf "$out"
mkdir -p "$out"
"$native/fixtures/pdf/vl-pdf-fixtures" "$out" --only valid,expired >/dev/null
for language in ENU KOR; do
  VL_ARTIFACTS_DIR="Z:$out/valid-$language" VL_SCREENSHOT_LANGUAGE=$language \
    "$run" "$linked" --gtest_filter='*ScreenshotsOfBothTabs*' > "$out/valid-$language.log"
  for variant in valid expired; do
    "$run" "$vlhost" properties "Z:$out/$variant.pdf" --plugin "Z:$dll" --language "$language" \
      --screenshot "Z:$out/dll-$variant-$language" > "$out/dll-$variant-$language.txt"
  done
done
rm "$out/valid.pdf" "$out/expired.pdf"
find "$out" -name '*.bmp' | while read -r bmp; do
  convert "$bmp" "${bmp%.bmp}.png"
  rm "$bmp"
done
missing=0
for png in valid-ENU/tab-0 valid-ENU/tab-1 valid-KOR/tab-0 valid-KOR/tab-1 \
           dll-valid-ENU/tab-0 dll-valid-ENU/tab-1 dll-valid-KOR/tab-0 dll-valid-KOR/tab-1 \
           dll-expired-ENU/tab-0 dll-expired-KOR/tab-0; do
  if [ ! -s "$out/$png.png" ]; then
    echo "missing: $out/$png.png"
    missing=1
    continue
  fi
  # The title bar is drawn: a band across it, clear of the frame and the
  # close box, holds the caption's text on its background, not one flat
  # colour (a frame nobody paints comes out black).
  width=$(identify -format '%w' "$out/$png.png")
  colours=$(convert "$out/$png.png" -crop "$((width - 48))x10+8+6" +repage -format '%k' info:)
  if [ "$colours" -lt 2 ]; then
    echo "no caption drawn: $out/$png.png"
    missing=1
  fi
done
for f in "$out"/dll-*.txt; do
  tr -d '\r' < "$f" | grep -qx 'ok: no misuse of a host value was recorded' || { echo "vlhost properties failed"; cat "$f"; exit 1; }
done
[ "$missing" = 0 ] && echo "screenshots in $out"
