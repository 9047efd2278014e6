# Pads a file with zero bytes to exactly SIZE bytes; fails if it is already larger.
#   cmake -DFILE=<path> -DSIZE=<bytes> -P PadFile.cmake
if(NOT DEFINED FILE OR NOT DEFINED SIZE)
  message(FATAL_ERROR "PadFile.cmake needs -DFILE=<path> -DSIZE=<bytes>")
endif()
file(SIZE "${FILE}" actual)
if(actual GREATER SIZE)
  message(FATAL_ERROR "${FILE} is ${actual} bytes, larger than the fixed size ${SIZE}")
endif()
message(STATUS "${FILE}: ${actual} bytes before padding to ${SIZE}")
if(actual LESS SIZE)
  # CMake strings cannot hold zero bytes; coreutils' truncate extends a file with zeros.
  find_program(TRUNCATE truncate REQUIRED)
  execute_process(COMMAND ${TRUNCATE} -s ${SIZE} "${FILE}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not pad ${FILE} to ${SIZE} bytes")
  endif()
endif()
