#!/usr/bin/env bash
# vlhost validate with the test settings file, as the demo runs it: with the
# time server, issuing certificate and expiry key it names, the valid fixture
# shows layer n5 (valid) and the expired one n7 (expired). Run under
# with-sntp-responder --fixed ADDRESS, ADDRESS being the file's time server.
#
#   validate_test_settings.sh VLHOST SETTINGS.json PDF_FOLDER
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: validate_test_settings.sh VLHOST SETTINGS.json PDF_FOLDER" >&2; exit 2; }
vlhost=$1 settings=$2 pdfs=$3

failures=0
for case in valid:n5 expired:n7; do
  variant=${case%:*} layer=${case#*:}
  status=0
  report=$("$vlhost" validate "$pdfs/$variant.pdf" --settings "$settings" --json 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [[ "$report" != *"\"layers\":{\"Signature1\":\"$layer\"}"* ]]; then
    echo "FAIL $variant.pdf: exit $status, not layer $layer"
    printf '%s\n' "$report" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $variant.pdf: layer $layer"
  fi
done
[ "$failures" -eq 0 ]
