# vl_add_settings_library(NAME CONFIGURATION name PRIMARY server FALLBACK server
#                         ORGANIZATION text [CERTIFICATE file] KEY_FILE file
#                         [SIGNER "Name <address>"] [OBJECT])
#
# A library that holds one configuration's built-in settings (the definition
# of vl::kBuiltInSettings). The values are written at configure time into a
# generated header in the build tree, never onto a compiler command line; the
# expiry key file is read here and its key and vector are never printed, not
# even when the file is malformed.
include(${CMAKE_CURRENT_LIST_DIR}/expiry_key_file.cmake)
# The source tree this file belongs to, whichever project includes it.
get_filename_component(VL_SETTINGS_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(vl_add_settings_library name)
  cmake_parse_arguments(S "OBJECT" "CONFIGURATION;PRIMARY;FALLBACK;ORGANIZATION;CERTIFICATE;KEY_FILE;SIGNER" "" ${ARGN})

  foreach(server S_PRIMARY S_FALLBACK)
    if("${${server}}" STREQUAL "" OR "${${server}}" MATCHES "[\"\\\\ ]")
      message(FATAL_ERROR "${name}: a time server must be a host name or a dotted IPv4 address")
    endif()
  endforeach()
  if("${S_ORGANIZATION}" MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${name}: the expected organization must not hold quotes or backslashes")
  endif()

  # The signer display text of the expired state's detail texts: printable
  # ASCII, a display name, a blank and an address in angle brackets.
  if(NOT S_SIGNER)
    set(S_SIGNER "Veltrum Signer <signer@veltrum.invalid>")
  endif()
  if(NOT "${S_SIGNER}" MATCHES "^[ -;=?-~]+ <[!-;=?-~]+@[!-;=?-~]+>$" OR "${S_SIGNER}" MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${name}: the signer display text must be a display name, a blank and an address in angle brackets")
  endif()

  # The issuing certificate: the file's bytes as they stand, PEM or DER.
  set(certificate_bytes "")
  if(S_CERTIFICATE)
    if(NOT EXISTS "${S_CERTIFICATE}")
      message(FATAL_ERROR "${name}: no issuing certificate file ${S_CERTIFICATE}")
    endif()
    file(READ "${S_CERTIFICATE}" certificate_hex HEX)
    file(READ "${S_CERTIFICATE}" certificate_text LIMIT 65536)
    if(NOT certificate_hex MATCHES "^30" AND NOT certificate_text MATCHES "-----BEGIN CERTIFICATE-----")
      message(FATAL_ERROR "${name}: ${S_CERTIFICATE} is neither a PEM certificate nor a DER one")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," certificate_bytes "${certificate_hex}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${S_CERTIFICATE}")
  endif()

  # The expiry key file: "key=" and 32 printable ASCII characters, "iv=" and
  # 16, embedded as byte values (no character of theirs reaches a literal).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${S_KEY_FILE}")
  vl_read_expiry_key_file("${S_KEY_FILE}" key_hex iv_hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," key_bytes "${key_hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," iv_bytes "${iv_hex}")

  set(VL_SETTINGS_CONFIGURATION "${S_CONFIGURATION}")
  set(VL_SETTINGS_PRIMARY "${S_PRIMARY}")
  set(VL_SETTINGS_FALLBACK "${S_FALLBACK}")
  set(VL_SETTINGS_ORGANIZATION "${S_ORGANIZATION}")
  set(VL_SETTINGS_SIGNER "${S_SIGNER}")
  set(VL_SETTINGS_CERTIFICATE_BYTES "${certificate_bytes}")
  set(VL_SETTINGS_EXPIRY_KEY_BYTES "${key_bytes}")
  set(VL_SETTINGS_EXPIRY_IV_BYTES "${iv_bytes}")
  set(generated ${PROJECT_BINARY_DIR}/generated/settings/${S_CONFIGURATION})
  configure_file(${VL_SETTINGS_SOURCE_ROOT}/host/built_in_setting_values.h.in
    ${generated}/built_in_setting_values.h @ONLY)

  if(S_OBJECT)
    add_library(${name} OBJECT ${VL_SETTINGS_SOURCE_ROOT}/host/built_in_settings.cpp)
  else()
    add_library(${name} STATIC ${VL_SETTINGS_SOURCE_ROOT}/host/built_in_settings.cpp)
  endif()
  target_include_directories(${name} PRIVATE ${VL_SETTINGS_SOURCE_ROOT} ${generated})
endfunction()
