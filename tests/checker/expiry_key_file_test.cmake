# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P expiry_key_file_test.cmake
#
# Reads key files with vl_read_expiry_key_file in child cmake processes:
# the test key file is read, and each malformed file fails with a message
# that does not hold the secret characters it was given.
set(secret "Zq8SecretKeyCharacters0123456789")  # 32 characters
set(vector "SecretVector0123")                  # 16 characters

function(read_key_file name content expect_ok)
  set(file "${WORK_DIR}/${name}.key")
  file(WRITE "${file}" "${content}")
  file(WRITE "${WORK_DIR}/${name}.cmake"
    "include(\"${SOURCE_DIR}/cmake/expiry_key_file.cmake\")\nvl_read_expiry_key_file(\"${file}\" k v)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P "${WORK_DIR}/${name}.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: not read: ${err}")
  endif()
  if(NOT expect_ok AND result EQUAL 0)
    message(FATAL_ERROR "${name}: read although malformed")
  endif()
  foreach(part Zq8Secret Characters0123 SecretVector)
    string(FIND "${out}${err}" "${part}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name}: the output shows the key file's contents")
    endif()
  endforeach()
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
read_key_file(good "key=${secret}\niv=${vector}\n" TRUE)
read_key_file(short-key "key=${secret}x\niv=${vector}\n" FALSE)
read_key_file(short-iv "key=${secret}\niv=SecretVector012\n" FALSE)
read_key_file(space-in-key "key=Zq8Secret KeyCharacters012345678\niv=${vector}\n" FALSE)
read_key_file(two-keys "key=${secret}\nkey=${secret}\niv=${vector}\n" FALSE)
read_key_file(no-iv "key=${secret}\n" FALSE)
read_key_file(empty "" FALSE)

include("${SOURCE_DIR}/cmake/expiry_key_file.cmake")
vl_read_expiry_key_file("${SOURCE_DIR}/fixtures/keys/expiry-record-test.key" key iv)
string(LENGTH "${key}${iv}" length)
if(NOT length EQUAL 48)
  message(FATAL_ERROR "the test key file gives ${length} characters of key and vector, not 48")
endif()
