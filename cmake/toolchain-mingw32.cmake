# Cross build of the Windows DLL with mingw-w64 (i686, posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)

# OpenSSL built from Debian's source by scripts/setup.
if(DEFINED ENV{VL_MINGW_OPENSSL})
  set(VL_MINGW_OPENSSL $ENV{VL_MINGW_OPENSSL})
else()
  set(VL_MINGW_OPENSSL /opt/veltrum/openssl-mingw32)
endif()
set(OPENSSL_ROOT_DIR ${VL_MINGW_OPENSSL})
list(APPEND CMAKE_FIND_ROOT_PATH ${VL_MINGW_OPENSSL})

# qpdf (with libjpeg) built from Debian's sources by scripts/setup.
if(DEFINED ENV{VL_MINGW_QPDF})
  set(VL_MINGW_QPDF $ENV{VL_MINGW_QPDF})
else()
  set(VL_MINGW_QPDF /opt/veltrum/qpdf-mingw32)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VL_MINGW_QPDF})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
