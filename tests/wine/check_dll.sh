#!/usr/bin/env bash
# Checks the built plug-in: a PE32 i386 DLL that exports PlugInMain and
# OPENSSL_Applink undecorated and imports only system DLLs.
set -euo pipefail
dll=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
fail() { echo "check_dll: $*" >&2; exit 1; }

kind=$(file -b "$dll")
case "$kind" in
  "PE32 executable (DLL)"*"Intel 80386"*) ;;
  *) fail "$dll is not a PE32 i386 DLL: $kind" ;;
esac

headers=$("$objdump" -p "$dll")
exports=$(printf '%s\n' "$headers" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)
expected=$(printf 'OPENSSL_Applink\nPlugInMain\n')
[ "$exports" = "$expected" ] || fail "exports are not exactly PlugInMain and OPENSSL_Applink: $(echo $exports)"

allowed='^(kernel32|msvcrt|user32|gdi32|advapi32|ws2_32|shell32|comctl32|crypt32|bcrypt|ole32)\.dll$'
imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no imports found"
for name in $imports; do
  [[ "$name" =~ $allowed ]] || fail "imports a DLL that is not a system DLL: $name"
done
echo "check_dll: $dll is a PE32 i386 DLL; exports: $(echo $exports); imports: $(echo $imports)"
