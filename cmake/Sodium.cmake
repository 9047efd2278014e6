# The one place the build finds libsodium: the target ktf_sodium, which everything that seals links.
# A build may provide ktf_sodium itself before this runs (a static library cross-built for Windows, say);
# otherwise the system's library is used where there is one. Without it, KTF_HAVE_SODIUM is OFF and the
# sealed level is left out (its exports refuse every job).
if(NOT TARGET ktf_sodium)
  find_path(KTF_SODIUM_INCLUDE_DIR sodium.h)
  find_library(KTF_SODIUM_LIBRARY NAMES sodium libsodium)
  if(KTF_SODIUM_INCLUDE_DIR AND KTF_SODIUM_LIBRARY)
    add_library(ktf_sodium UNKNOWN IMPORTED)
    set_target_properties(ktf_sodium PROPERTIES
      IMPORTED_LOCATION ${KTF_SODIUM_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${KTF_SODIUM_INCLUDE_DIR})
  elseif(NOT WIN32)
    message(FATAL_ERROR "libsodium was not found: install libsodium-dev (scripts/debian-packages.txt lists it)")
  endif()
endif()
if(TARGET ktf_sodium)
  set(KTF_HAVE_SODIUM ON)
else()
  set(KTF_HAVE_SODIUM OFF)
endif()
