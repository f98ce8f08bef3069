# VL::qpdf: qpdf for the host simulator, one target for every build.
# Native: Debian's libqpdf-dev:i386. Windows: the static qpdf, libjpeg and
# zlib that scripts/setup builds (VL_MINGW_QPDF, on the toolchain's find root
# path), over the mingw OpenSSL. Both sides use the same qpdf API.
if(WIN32)
  find_path(VL_QPDF_INCLUDE_DIR qpdf/QPDF.hh REQUIRED)
  find_library(VL_QPDF_LIBRARY NAMES libqpdf.a REQUIRED)
  find_library(VL_JPEG_LIBRARY NAMES libjpeg.a REQUIRED)
  # libz.a, not the import library of zlib1.dll beside it.
  find_library(VL_ZLIB_LIBRARY NAMES libz.a REQUIRED)
  set(vl_qpdf_libraries
    ${VL_QPDF_LIBRARY} ${VL_JPEG_LIBRARY} ${VL_ZLIB_LIBRARY} OpenSSL::Crypto ws2_32 gdi32 crypt32)
else()
  find_path(VL_QPDF_INCLUDE_DIR qpdf/QPDF.hh REQUIRED)
  find_library(VL_QPDF_LIBRARY NAMES qpdf REQUIRED)
  set(vl_qpdf_libraries ${VL_QPDF_LIBRARY})
endif()

add_library(VL::qpdf INTERFACE IMPORTED)
target_include_directories(VL::qpdf INTERFACE ${VL_QPDF_INCLUDE_DIR})
target_link_libraries(VL::qpdf INTERFACE ${vl_qpdf_libraries})
target_compile_definitions(VL::qpdf INTERFACE POINTERHOLDER_TRANSITION=4)
unset(vl_qpdf_libraries)
