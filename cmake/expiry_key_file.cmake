# vl_read_expiry_key_file(FILE KEY_HEX_VAR IV_HEX_VAR)
#
# Reads an expiry key file: one line "key=" with 32 printable ASCII
# characters (blank to "~", 0x20 to 0x7E) and one line "iv=" with 16; the
# line ending (LF or CRLF) is not part of a value, "#" lines are comments and
# other lines are passed over. Sets KEY_HEX_VAR and IV_HEX_VAR in the
# caller's scope to the values' bytes in lower-case hexadecimal.
#
# The file is read as hexadecimal and never held as text, so no character of
# a value means anything to CMake (";" would split a list, "\" and "$" would
# escape or expand). A malformed file is a fatal error whose message names
# the file and the rule, never its contents.
function(vl_read_expiry_key_file file key_var iv_var)
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR "no expiry key file ${file}")
  endif()
  set(rule "it needs one line \"key=\" with 32 printable ASCII characters and one line \"iv=\" with 16")
  file(SIZE "${file}" size)
  if(size GREATER 65536)
    message(FATAL_ERROR "${file} is not an expiry key file: it is larger than 64 KiB; ${rule}")
  endif()
  file(READ "${file}" hex HEX)

  # "xx," per byte, then one list element per line. Every match of a
  # pattern that ends in "," is aligned on whole bytes, so "0a," is a line
  # feed; the list separator comes from here alone.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1," bytes "${hex}")
  string(REPLACE "0a," ";" lines "${bytes}")

  set(printable "(2[0-9a-f]|[3-6][0-9a-f]|7[0-9a-e]),")
  set(key_count 0)
  set(iv_count 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "0d,$" "" line "${line}")
    if(line MATCHES "^6b,65,79,3d,(.*)$")  # "key="
      math(EXPR key_count "${key_count} + 1")
      set(key_bytes "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^69,76,3d,(.*)$")  # "iv="
      math(EXPR iv_count "${iv_count} + 1")
      set(iv_bytes "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(ok FALSE)
  if(key_count EQUAL 1 AND iv_count EQUAL 1 AND
     key_bytes MATCHES "^(${printable})*$" AND iv_bytes MATCHES "^(${printable})*$")
    string(LENGTH "${key_bytes}" key_length)
    string(LENGTH "${iv_bytes}" iv_length)
    if(key_length EQUAL 96 AND iv_length EQUAL 48)  # three characters a byte
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(FATAL_ERROR "${file} is not an expiry key file: ${rule}")
  endif()
  string(REPLACE "," "" key_hex "${key_bytes}")
  string(REPLACE "," "" iv_hex "${iv_bytes}")
  set(${key_var} "${key_hex}" PARENT_SCOPE)
  set(${iv_var} "${iv_hex}" PARENT_SCOPE)
endfunction()
