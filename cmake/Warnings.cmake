add_library(rg_warnings INTERFACE)
target_compile_options(rg_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(RG_WERROR)
  target_compile_options(rg_warnings INTERFACE -Werror)
endif()

add_library(rg_sanitize INTERFACE)
if(RG_SANITIZE)
  target_compile_options(rg_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  # g++ 12's flow analysis reports false "may be used uninitialized" inside libstdc++ (std::regex,
  # std::function) once the sanitizers instrument the code; the release build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(rg_sanitize INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(rg_sanitize INTERFACE -fsanitize=address,undefined)
endif()
if(RG_FUZZ)
  # Coverage for libFuzzer in every library the targets reach. UBSan's function-type check is
  # off: clang 14 copies a coroutine's function-type prologue into its .resume and .destroy
  # parts still measured from the ramp function (".long <type info> - Play" inside
  # "Play.resume"), which its assembler rejects in some files ("Cannot represent a difference
  # across sections", game/battle/PlayerLoseProgress.cpp and RunBoxProgress.cpp). Nothing here
  # calls through cast function pointers, which is all that check catches.
  target_compile_options(rg_sanitize INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# Linked with $<LINK_LIBRARY:RG_ALWAYS_LOADED,lib>, a library is loaded even by a program that
# calls nothing in it by name (with --as-needed everywhere else): the game's component types,
# content checks and resource kinds register themselves when their library loads.
set(CMAKE_LINK_LIBRARY_USING_RG_ALWAYS_LOADED
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_RG_ALWAYS_LOADED_SUPPORTED TRUE)

# Applies the project's warning and sanitizer settings to one of our own targets.
function(rg_target_defaults target)
  target_link_libraries(${target} PRIVATE rg_warnings rg_sanitize)
  # A library's calls to its own functions go straight to them, not through the symbol lookup
  # and the call table: the engine and the game are two large libraries, and nothing replaces
  # their functions from outside.
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
    # The same promise to the compiler, so that it may inline a library's small functions into
    # their callers in the library (a handle's lookup, a transform's getters).
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  endif()
  # Only the libraries a program or library calls into are loaded with it: each one loaded costs
  # every start the mapping, the relocations and the symbol lookups (the pkg-config lists name
  # more than the engine uses: Bullet's soft bodies, stb's own library).
  if(kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE LINKER:--as-needed)
  endif()
endfunction()
