# cmake -DSOURCE_DIR=... -DBUILD_CACHE=... [-DGENERATOR=... -DMAKE_PROGRAM=...] -P expiry_key_file_test.cmake
#
# Reads key files with vl_read_expiry_key_file in child cmake processes:
# well-formed files give exactly the bytes of their values, whatever
# printable characters those hold, and each malformed file fails with a
# message that does not hold the secret characters it was given. Then a
# project of its own (expiry_key_build/, configured with BUILD_CACHE, the
# compiler and flags of this build) is configured with a key file of every
# awkward character, built, and run: the fixture tool's reading of the file
# encrypts an expiry record that the plug-in's decoder reads back with the
# built-in key. No output of any step may show the key.
#
# Everything is made in a fresh folder under the temporary directory, which
# goes when the test ends, passed or failed: the script runs itself again
# with WORK_DIR set and removes the folder after that run.
if(NOT WORK_DIR)
  set(base "$ENV{TMPDIR}")
  if(base STREQUAL "")
    set(base "/tmp")
  endif()
  foreach(attempt RANGE 10)
    string(RANDOM LENGTH 10 suffix)
    set(work "${base}/expiry_key_${suffix}")
    if(NOT EXISTS "${work}")
      break()
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${work}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DBUILD_CACHE=${BUILD_CACHE}
                          -DGENERATOR=${GENERATOR} -DMAKE_PROGRAM=${MAKE_PROGRAM} -DWORK_DIR=${work}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result)
  file(REMOVE_RECURSE "${work}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the expiry key file test failed")
  endif()
  return()
endif()

# Recognisable stand-ins for a vendor's key, so that any echo shows.
set(secret "Zq8SecretKeyCharacters0123456789")  # 32 characters
set(vector "SecretVector0123")                  # 16 characters
# A key and a vector of the characters a list, an escape, a variable, a
# comment, a string literal or a trigraph could trip over, with a blank at
# each end: ' ;#"'\${a}=[]()??=??/\;@v@ <>~| ' and '#; "\$=[]??/'~` '.
string(ASCII 32 59 35 34 39 92 36 123 97 125 61 91 93 40 41 63 63 61 63 63 47 92 59 64 118 64 32 60 62 126 124 32 odd_key)
string(ASCII 35 59 32 34 92 36 61 91 93 63 63 47 39 126 96 32 odd_iv)
set(odd_key_hex "203b2322275c247b617d3d5b5d28293f3f3d3f3f2f5c3b407640203c3e7e7c20")
set(odd_iv_hex "233b20225c243d5b5d3f3f2f277e6020")
string(HEX "${secret}" secret_hex)
string(HEX "${vector}" vector_hex)
string(ASCII 9 tab)
string(ASCII 13 cr)
string(ASCII 127 del)
string(ASCII 195 169 e_acute)  # "é" in UTF-8: two bytes, neither ASCII

# Pieces of the secrets that no output may hold, as text and in hexadecimal.
set(secret_pieces Zq8Secret Characters0123 SecretVector "'\\\${a}=[]" "()??=??/" "@v@ <>~|" "\"\\$=[]??/"
                  275c247b617d3d5b 5a713853656372)

# fails_if_shown(WHAT TEXT): a fatal error when TEXT holds a piece of a secret.
function(fails_if_shown what text)
  foreach(piece IN LISTS secret_pieces)
    string(FIND "${text}" "${piece}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${what} shows the key file's contents")
    endif()
  endforeach()
endfunction()

# read_key_file(NAME CONTENT KEY_HEX IV_HEX): reads CONTENT as a key file in
# a child cmake; KEY_HEX and IV_HEX are the bytes it must give, or "refused".
function(read_key_file name content key_hex iv_hex)
  set(file "${WORK_DIR}/${name}.key")
  file(WRITE "${file}" "${content}")
  file(WRITE "${WORK_DIR}/${name}.cmake"
    "include(\"${SOURCE_DIR}/cmake/expiry_key_file.cmake\")\n"
    "vl_read_expiry_key_file(\"${file}\" k v)\n"
    "if(NOT k STREQUAL \"${key_hex}\" OR NOT v STREQUAL \"${iv_hex}\")\n"
    "  message(FATAL_ERROR \"the key or the vector read is not the one written\")\n"
    "endif()\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P "${WORK_DIR}/${name}.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT key_hex STREQUAL "refused" AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: not read as written: ${err}")
  endif()
  if(key_hex STREQUAL "refused" AND result EQUAL 0)
    message(FATAL_ERROR "${name}: read although malformed")
  endif()
  string(REGEX REPLACE "[ \n]+" " " message "${err}")  # CMake wraps long messages
  if(key_hex STREQUAL "refused" AND NOT message MATCHES "is not an expiry key file: it needs")
    message(FATAL_ERROR "${name}: refused without saying why: ${err}")
  endif()
  fails_if_shown("${name}: the output" "${out}${err}")
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(ok "key=${secret}\niv=${vector}\n")
string(SUBSTRING "${secret}" 1 -1 secret31)
set(blank_first " ${secret31}")
set(blank_inside "Zq8Secret KeyCharacters012345678")
string(HEX "${blank_first}" blank_first_hex)
string(HEX "${blank_inside}" blank_inside_hex)
# name, content, and the key and vector bytes it gives (or "refused")
read_key_file(good "${ok}" ${secret_hex} ${vector_hex})
read_key_file(comments-and-other-lines "# the vendor's key\n\nname=x\n${ok}# end\n" ${secret_hex} ${vector_hex})
read_key_file(crlf-lines "key=${secret}\r\niv=${vector}\r\n" ${secret_hex} ${vector_hex})
read_key_file(no-last-line-end "key=${secret}\niv=${vector}" ${secret_hex} ${vector_hex})
read_key_file(every-awkward-character "key=${odd_key}\niv=${odd_iv}\n" ${odd_key_hex} ${odd_iv_hex})
read_key_file(every-awkward-character-crlf "iv=${odd_iv}\r\nkey=${odd_key}\r\n" ${odd_key_hex} ${odd_iv_hex})
read_key_file(blank-first "key=${blank_first}\niv=${vector}\n" ${blank_first_hex} ${vector_hex})
read_key_file(blank-inside "key=${blank_inside}\niv=${vector}\n" ${blank_inside_hex} ${vector_hex})
read_key_file(trailing-blank-counts "key=${secret} \niv=${vector}\n" refused refused)
read_key_file(short-key "key=${secret31}\niv=${vector}\n" refused refused)
read_key_file(long-key "key=${secret}x\niv=${vector}\n" refused refused)
read_key_file(short-iv "key=${secret}\niv=SecretVector012\n" refused refused)
read_key_file(tab-in-key "key=Zq8Secret${tab}KeyCharacters012345678\niv=${vector}\n" refused refused)
read_key_file(delete-in-iv "key=${secret}\niv=SecretVector012${del}\n" refused refused)
read_key_file(carriage-return-in-key "key=Zq8Secret${cr}KeyCharacters012345678\niv=${vector}\n" refused refused)
read_key_file(not-ascii-in-key "key=Zq8SecretKeyCharacters0123456${e_acute}\niv=${vector}\n" refused refused)
read_key_file(indented-key "  key=${secret}\niv=${vector}\n" refused refused)
read_key_file(two-keys "key=${secret}\nkey=${secret}\niv=${vector}\n" refused refused)
read_key_file(no-iv "key=${secret}\n" refused refused)
read_key_file(empty "" refused refused)

include("${SOURCE_DIR}/cmake/expiry_key_file.cmake")
vl_read_expiry_key_file("${SOURCE_DIR}/fixtures/keys/expiry-record-test.key" key iv)
string(LENGTH "${key}${iv}" length)
if(NOT length EQUAL 96)
  message(FATAL_ERROR "the test key file gives ${length} hexadecimal digits of key and vector, not 96")
endif()

# The whole way: configure, build and run a program whose built-in key is
# the awkward one.
set(key_file "${WORK_DIR}/awkward.key")
file(WRITE "${key_file}" "# a key of awkward characters\nkey=${odd_key}\niv=${odd_iv}\n")
set(build "${WORK_DIR}/build")
set(generator_options "")
if(GENERATOR)
  list(APPEND generator_options -G "${GENERATOR}")
endif()
if(MAKE_PROGRAM)
  list(APPEND generator_options "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/checker/expiry_key_build" -B "${build}"
          ${generator_options} -C "${BUILD_CACHE}" "-DVL_EXPIRY_KEY_FILE=${key_file}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a build with the awkward key file does not configure:\n${out}${err}")
endif()
fails_if_shown("configuring" "${out}${err}")
file(READ "${build}/CMakeCache.txt" cache)
fails_if_shown("the CMake cache" "${cache}")
file(READ "${build}/generated/settings/key-file/built_in_setting_values.h" header)
fails_if_shown("the generated header" "${header}")

execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --verbose
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a build with the awkward key file does not build:\n${out}${err}")
endif()
fails_if_shown("the build's command lines" "${out}${err}")

execute_process(COMMAND "${build}/expiry_key_round_trip" "${key_file}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the awkward built-in key does not decode the record: ${out}${err}")
endif()
fails_if_shown("the round trip" "${out}${err}")
