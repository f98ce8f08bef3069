#!/usr/bin/env bash
# The fixture PDFs' signatures as the Windows build of the contents reader
# reads them (vlhost.exe read-contents under Wine): it must keep the issuer
# names that the organization test relies on, and read exactly what the
# native build reads.
#   pdf_fixture_contents.sh NATIVE_BUILD_DIR VLHOST_EXE
set -euo pipefail
native=$1
vlhost_exe=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "pdf_fixture_contents: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native/fixtures/pdf/vl-pdf-fixtures" "$work" --only valid,org-mismatch,other-issuer >/dev/null

# The "Contents" string with its zero padding, as the checker hands it over.
extract_contents() {
  python3 - "$1" "$2" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
match = re.search(rb'/ByteRange \[0 (\d+) (\d+) \d+ *\]', data)
start, end = int(match.group(1)), int(match.group(2))
open(sys.argv[2], 'wb').write(bytes.fromhex(data[start + 1:end - 1].decode()))
PY
}

expect() {  # variant, organization, organizational unit
  local der="$work/$1.der"
  extract_contents "$work/$1.pdf" "$der"
  local wine_json native_json
  wine_json=$("$here/../../scripts/wine-run" "$vlhost_exe" read-contents --json "Z:$der" | tr -d '\r')
  native_json=$("$native/hostsim/vlhost" read-contents --json "$der")
  [ "$wine_json" = "$native_json" ] ||
    fail "$1: the Windows build reads otherwise than the native one:\n$wine_json\n$native_json"
  local want="\"signer\":{\"subject\":{\"country\":\"$4\",\"organization\":\"$2\",\"organizationalUnit\":\"$3\""
  [[ "$wine_json" == *"$want"* ]] || fail "$1: expected $want in $wine_json"
  [[ "$wine_json" == *'"digestAlgorithm":"SHA 256"'* ]] || fail "$1: not SHA 256: $wine_json"
  echo "pdf_fixture_contents: $1 keeps O=\"$2\" OU=\"$3\""
}

expect valid "Veltrum" "Test Issuing CA" KR
expect other-issuer "Veltrum" "Other Issuing CA" KR
expect org-mismatch "" "" ""
