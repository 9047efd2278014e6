# libsodium for the Windows programs. Debian has no Windows build of it, so scripts/build-sodium-windows.sh
# builds a static one from Debian's source package with mingw-w64 into <build>/sodium-windows/, once: its
# output stays, and the script's stamps keep what was fetched and configured. The cross build (see
# WindowsStub.cmake) depends on the target sodium_windows and finds the library through
# KTF_SODIUM_WINDOWS_PREFIX (cmake/SodiumStatic.cmake).
set(KTF_SODIUM_WINDOWS_PREFIX ${CMAKE_BINARY_DIR}/sodium-windows)
set(ktf_sodium_windows_library ${KTF_SODIUM_WINDOWS_PREFIX}/lib/libsodium.a)
cmake_host_system_information(RESULT ktf_sodium_jobs QUERY NUMBER_OF_LOGICAL_CORES)
add_custom_command(
  OUTPUT ${ktf_sodium_windows_library}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-sodium-windows.sh ${KTF_SODIUM_WINDOWS_PREFIX}/work
          ${KTF_SODIUM_WINDOWS_PREFIX} ${ktf_sodium_jobs} "${CMAKE_C_COMPILER_LAUNCHER}"
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/build-sodium-windows.sh
  COMMENT "Building libsodium for Windows from Debian's source package"
  USES_TERMINAL)
add_custom_target(sodium_windows DEPENDS ${ktf_sodium_windows_library})
