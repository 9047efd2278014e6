# ktf_configure(target [UNINSTRUMENTED]): the compiler options every target of the project gets.
#   Warnings on (errors with KTF_WARNINGS_AS_ERRORS); with KTF_SANITIZE, AddressSanitizer and
#   UndefinedBehaviorSanitizer, except for UNINSTRUMENTED targets: the stubs, which must stay under their
#   fixed size and run as plain programs on a receiver's machine. With KTF_BUILD_FUZZERS, the same
#   sanitizers and libFuzzer's coverage instrumentation. Optimised Linux builds without sanitizers are
#   hardened as Debian hardens its packages: checked buffer functions, stack protector, read-only
#   relocations bound at start. Windows programs carry no link time, so that their builds repeat exactly.
function(ktf_configure target)
  cmake_parse_arguments(ARG "UNINSTRUMENTED" "" "" ${ARGN})
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KTF_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                                -Wnon-virtual-dtor -Wold-style-cast>
      $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${KTF_WARNINGS_AS_ERRORS}>>:-Werror>)
  endif()
  if(KTF_BUILD_FUZZERS AND NOT ARG_UNINSTRUMENTED)
    # Coverage for libFuzzer everywhere; only the fuzzers themselves link its driver.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(KTF_SANITIZE AND NOT ARG_UNINSTRUMENTED)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(NOT WIN32 AND NOT MSVC)
    # The checked functions need optimisation, so a Debug build goes without them.
    set(optimised $<NOT:$<CONFIG:Debug>>)
    target_compile_definitions(${target} PRIVATE $<${optimised}:_FORTIFY_SOURCE=2>)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
  if(MINGW)
    # No link time in the PE header: two builds of one commit give the same bytes.
    target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
  endif()
endfunction()
