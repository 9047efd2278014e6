# ktf_sodium_static: libsodium linked in statically, for programs that must run where no libsodium is
# installed (the Windows programs, self-extracting receivers). The Windows cross build takes the library
# cmake/SodiumWindows.cmake builds; a Linux build takes Debian's libsodium.a (package libsodium-dev).
# Included before cmake/Sodium.cmake.
if(WIN32)
  set(KTF_SODIUM_WINDOWS_PREFIX "" CACHE PATH "Where the Windows build of libsodium is (set by the Linux build)")
  set(ktf_sodium_library ${KTF_SODIUM_WINDOWS_PREFIX}/lib/libsodium.a)
  set(ktf_sodium_include ${KTF_SODIUM_WINDOWS_PREFIX}/include)
  if(NOT EXISTS ${ktf_sodium_library})
    message(FATAL_ERROR "No Windows libsodium in '${KTF_SODIUM_WINDOWS_PREFIX}': the Windows programs are built "
                        "by the Linux build, which builds it first (cmake/SodiumWindows.cmake)")
  endif()
  # Its random source is advapi32's.
  set(ktf_sodium_needs advapi32)
else()
  find_library(KTF_SODIUM_STATIC_LIBRARY NAMES libsodium.a REQUIRED)
  find_path(KTF_SODIUM_INCLUDE_DIR sodium.h REQUIRED)
  set(ktf_sodium_library ${KTF_SODIUM_STATIC_LIBRARY})
  set(ktf_sodium_include ${KTF_SODIUM_INCLUDE_DIR})
  find_package(Threads REQUIRED)
  set(ktf_sodium_needs Threads::Threads)
endif()

add_library(ktf_sodium_static STATIC IMPORTED)
set_target_properties(ktf_sodium_static PROPERTIES
  IMPORTED_LOCATION ${ktf_sodium_library}
  INTERFACE_INCLUDE_DIRECTORIES ${ktf_sodium_include}
  # Declarations without dllimport.
  INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC=1
  INTERFACE_LINK_LIBRARIES ${ktf_sodium_needs})

# The Windows programs seal with it: cmake/Sodium.cmake, where the build finds libsodium, takes this target.
if(WIN32)
  add_library(ktf_sodium INTERFACE)
  target_link_libraries(ktf_sodium INTERFACE ktf_sodium_static)
endif()
