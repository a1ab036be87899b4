# Run at every build (cmake -P): writes OUT, a source file returning the commit the build is made
# from, and touches it only when that changes, so an unchanged tree relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -P BuildCommit.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
                OUTPUT_VARIABLE commit RESULT_VARIABLE status ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR commit STREQUAL "")
  set(commit "unknown")  # built from a source archive, not a checkout
endif()
set(text "// Made by cmake/BuildCommit.cmake at build time.\n#include \"app/BuildInfo.h\"\n\nnamespace rg::app {\n\nconst char* BuildCommit() {\n    return \"${commit}\";\n}\n\n}  // namespace rg::app\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
