#!/usr/bin/env bash
# vlhost validate never shows the expiry record's key or vector: not in a
# report (text or JSON), not in an error about the settings file. Runs the
# real vlhost with settings files that hold a recognisable key and vector,
# well-formed and malformed, and looks for any piece of them in everything
# it printed. Run under with-sntp-responder (VL_SNTP_GOOD).
#
#   validate_secrets.sh VLHOST PDF_FOLDER ISSUING_CA
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: validate_secrets.sh VLHOST PDF_FOLDER ISSUING_CA" >&2; exit 2; }
vlhost=$1
pdfs=$2
ca=$3
: "${VL_SNTP_GOOD:?run under with-sntp-responder}"

key='SECRETKEY-0123456789-abcdefghijk'
iv='SECRETIV-0123456'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

servers="\"time_servers\": [\"$VL_SNTP_GOOD\", \"$VL_SNTP_GOOD\"], \"issuing_certificate\": \"$ca\""
failures=0
passes=0

# check NAME EXPECTED_EXIT SETTINGS_TEXT [OPTIONS...]
check() {
  local name=$1 expected=$2 text=$3
  shift 3
  printf '%s' "$text" >"$work/settings.json"
  local status=0
  "$vlhost" validate "$pdfs/valid.pdf" --settings "$work/settings.json" "$@" >"$work/out" 2>&1 || status=$?
  local fault=""
  [ "$status" -eq "$expected" ] || fault="exit $status, not $expected"
  for piece in "${key:0:8}" "${key:8:8}" "${key:16:8}" "${key:24:8}" "${iv:0:8}" "${iv:8:8}"; do
    if grep -qF -- "$piece" "$work/out"; then fault="$fault; printed a piece of a secret ($piece)"; fi
  done
  if [ -n "$fault" ]; then
    echo "FAIL $name: $fault"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

good="{$servers, \"expiry_key\": \"$key\", \"expiry_iv\": \"$iv\"}"
check "a run, as text" 0 "$good"
check "a run, as JSON" 0 "$good" --json
check "a run that writes the document" 0 "$good" --json --out "$work/out.pdf"
check "a key one character short" 2 "{$servers, \"expiry_key\": \"${key:1}\"}"
check "a vector one character long" 2 "{\"expiry_iv\": \"${iv}x\"}"
check "a key with a tab" 2 "{\"expiry_key\": \"${key:0:31}\\t\"}"
check "a key that is not a string" 2 "{\"expiry_key\": [\"$key\"]}"
check "JSON broken after the key" 2 "{\"expiry_key\": \"$key\" \"expiry_iv\": \"$iv\"}"
check "JSON broken inside the key" 2 "{\"expiry_key\": \"${key:0:16}\\x${key:16}\"}"
check "an unknown key beside them" 2 "{\"expiry_key\": \"$key\", \"expiry_iv\": \"$iv\", \"expiry\": 1}"
check "a vector given twice" 2 "{\"expiry_iv\": \"$iv\", \"expiry_iv\": \"$iv\"}"
check "the key as the whole file" 2 "\"$key\""
check "an unclosed key" 2 "{\"expiry_key\": \"$key"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
