# Shared locations for setup, the build and the tests. Sourced, not run.
export VL_MINGW_OPENSSL="${VL_MINGW_OPENSSL:-/opt/veltrum/openssl-mingw32}"
export VL_MINGW_QPDF="${VL_MINGW_QPDF:-/opt/veltrum/qpdf-mingw32}"
export WINEPREFIX="${VL_WINEPREFIX:-${HOME:-/root}/.cache/veltrum/wine32}"
export WINEARCH=win32
export WINEDEBUG=-all
