# Shared locations for setup, the build and the tests. Sourced, not run.
export VL_MINGW_OPENSSL="${VL_MINGW_OPENSSL:-/opt/veltrum/openssl-mingw32}"
export VL_MINGW_QPDF="${VL_MINGW_QPDF:-/opt/veltrum/qpdf-mingw32}"
export WINEPREFIX="${VL_WINEPREFIX:-${HOME:-/root}/.cache/veltrum/wine32}"
# The prefix of programs that open windows (scripts/wine-gui-run), which
# runs them on a Wine virtual desktop.
export VL_WINE_GUI_PREFIX="${VL_WINE_GUI_PREFIX:-${HOME:-/root}/.cache/veltrum/wine32-desktop}"
export WINEARCH=win32
export WINEDEBUG=-all
# The parallel jobs of setup, the build and the tests: VL_JOBS, by default
# the number of processors.
export VL_JOBS="${VL_JOBS:-$(nproc)}"
case "$VL_JOBS" in
  '' | *[!0-9]* | 0) echo "VL_JOBS must be a whole number above 0, not \"$VL_JOBS\"" >&2; return 1 ;;
esac
