# `cmake --install` lays the game out as a Linux game, and CPack makes a Debian package of it:
#   <prefix>/games/railguard, railguard-levelcheck   the game and the modder's content checker
#   <prefix>/lib/railguard/                          the engine and game libraries (private; the
#                                                    programs find them through $ORIGIN)
#   <prefix>/share/railguard/content/                every resource (found beside the executable)
#   <prefix>/share/railguard/cache/                  what the build made of it (read-only cache)
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man6
# Nothing in it names the prefix, so an install can be copied or moved anywhere.

set(RG_INSTALL_GAMESDIR "games" CACHE STRING "Folder of the installed programs, below the prefix")
set(RG_INSTALL_PRIVATE_LIBDIR "lib/railguard")
set(RG_APP_ID "org.example.railguard" CACHE STRING
    "AppStream component id, also the desktop entry's file name")
set(RG_PROJECT_URL "https://railguard.example.org" CACHE STRING
    "The project's home page; the AppStream screenshots are below it")

# The content is looked for at ../share/railguard/content from the executable (ContentFolder.h).
file(RELATIVE_PATH rg_to_share "/prefix/${RG_INSTALL_GAMESDIR}" "/prefix/share/railguard/content")
if(NOT rg_to_share STREQUAL "../share/railguard/content")
  message(FATAL_ERROR "RG_INSTALL_GAMESDIR must be one folder below the prefix (games or bin)")
endif()
file(RELATIVE_PATH rg_to_libs "/prefix/${RG_INSTALL_GAMESDIR}" "/prefix/${RG_INSTALL_PRIVATE_LIBDIR}")

set_target_properties(railguard railguard-levelcheck PROPERTIES
                      INSTALL_RPATH "\$ORIGIN/${rg_to_libs}")
set_target_properties(railguard_game PROPERTIES INSTALL_RPATH "\$ORIGIN")
install(TARGETS railguard railguard-levelcheck RUNTIME DESTINATION ${RG_INSTALL_GAMESDIR})
install(TARGETS railguard_engine railguard_game LIBRARY DESTINATION ${RG_INSTALL_PRIVATE_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/railguard/content)
# The content check's verdict and every level's navigation mesh, made by the build (tools/).
if(TARGET rg_shipped_cache)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/share/railguard/cache/ DESTINATION share/railguard/cache
          FILES_MATCHING PATTERN "*.entry")
endif()

foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/railguard-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME railguard.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/railguard.desktop DESTINATION share/applications
        RENAME ${RG_APP_ID}.desktop)
configure_file(${CMAKE_SOURCE_DIR}/data/railguard.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${RG_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${RG_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page is written from --help and --version, with data/railguard.h2m for the rest.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(rg_man ${CMAKE_BINARY_DIR}/data/railguard.6)
  add_custom_command(
    OUTPUT ${rg_man}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --name "3D rail shooter: defend the post, the target and the pigs"
            --include ${CMAKE_SOURCE_DIR}/data/railguard.h2m --output ${rg_man} $<TARGET_FILE:railguard>
    COMMAND ${GZIP} -9nf ${rg_man}
    DEPENDS railguard ${CMAKE_SOURCE_DIR}/data/railguard.h2m
    COMMENT "Writing the manual page")
  add_custom_target(railguard_man ALL DEPENDS ${rg_man}.gz)
  install(FILES ${rg_man}.gz DESTINATION share/man/man6)
else()
  message(STATUS "help2man not found: the manual page is not built (scripts/setup.sh installs it)")
endif()

set(CPACK_PACKAGE_NAME railguard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D rail shooter: defend the post, the target and the pigs")
set(CPACK_PACKAGE_DESCRIPTION
    "Hold your post on a chain of posts through 37 levels and fire a rifle, a Gatling gun or a\nrocket launcher at the soldiers and vehicles that come for the target you defend.")
set(CPACK_PACKAGE_CONTACT "railguard developers <railguard@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RG_PROJECT_URL})
# The shared libraries' packages come from dpkg-shlibdeps, which reads the programs' and private
# libraries' needs; what is loaded at run time without being linked is named here: libGL (SDL and
# libepoxy open it) and the DejaVu font the interface draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${RG_INSTALL_PRIVATE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
