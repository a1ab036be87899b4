add_library(rg_warnings INTERFACE)
target_compile_options(rg_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(RG_WERROR)
  target_compile_options(rg_warnings INTERFACE -Werror)
endif()

add_library(rg_sanitize INTERFACE)
if(RG_SANITIZE)
  target_compile_options(rg_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(rg_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# Applies the project's warning and sanitizer settings to one of our own targets.
function(rg_target_defaults target)
  target_link_libraries(${target} PRIVATE rg_warnings rg_sanitize)
endfunction()
