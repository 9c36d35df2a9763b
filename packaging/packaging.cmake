# Install rules and the Debian package (./run package): the game in /usr/games, its
# assets in /usr/share/games/sheep, a menu entry with its icon, a man page made from
# --help, the README, and the copyright and changelog Debian asks for.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sheep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sheep Studio")
set(CPACK_PACKAGE_CONTACT "Sheep maintainers <maintainers@users.noreply.c-seed-71316293.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D underwater game: a small submarine in a sea of hungry fish")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sheep is a single-player game seen from the side. You pilot a small
submarine that floats by its own buoyancy, burn the fuel you carry in a
grid inventory, fire a gun and torpedoes at the fish that chase and bite
you, follow a story of missions, dock at your home base and buy new
submarines in the hangar. Its texts are in Russian.")

set(SHEEP_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(SHEEP_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(SHEEP_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS sheep RUNTIME DESTINATION ${SHEEP_INSTALL_BINDIR})
# Designers' notes stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SHEEP_INSTALL_ASSETSDIR} PATTERN "*.md" EXCLUDE)
install(FILES ${SHEEP_PACKAGING_DIR}/sheep.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SHEEP_PACKAGING_DIR}/sheep.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(generated)
foreach(size ${SHEEP_ICON_SIZES})
  set(png ${SHEEP_GENERATED_DIR}/icons/${size}x${size}/sheep.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SHEEP_GENERATED_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${SHEEP_PACKAGING_DIR}/sheep.svg
    DEPENDS ${SHEEP_PACKAGING_DIR}/sheep.svg
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND generated ${png})
endforeach()

# Games take section 6 of the manual. gzip -n and a date taken from the sources (see
# man_page.cmake) keep the package the same from build to build. The date can move with a
# new commit alone, so the page is looked at on every build (and rewritten only when it differs).
set(manpage ${SHEEP_GENERATED_DIR}/sheep.6)
add_custom_target(sheep_man_page ALL
  COMMAND ${CMAKE_COMMAND} -D SHEEP=$<TARGET_FILE:sheep> -D HELP2MAN=${HELP2MAN} -D GZIP=${GZIP}
          -D SOURCE_DIR=${CMAKE_SOURCE_DIR} -D INCLUDE=${SHEEP_PACKAGING_DIR}/sheep.h2m
          "-D NAME=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" -D OUTPUT=${manpage} -P ${SHEEP_PACKAGING_DIR}/man_page.cmake
  BYPRODUCTS ${manpage}.gz
  DEPENDS ${SHEEP_PACKAGING_DIR}/sheep.h2m ${SHEEP_PACKAGING_DIR}/man_page.cmake
  COMMENT "Writing the man page from sheep --help"
  VERBATIM)
add_dependencies(sheep_man_page sheep)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(changelog ${SHEEP_GENERATED_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP} -9nc ${SHEEP_PACKAGING_DIR}/changelog > ${changelog}
  DEPENDS ${SHEEP_PACKAGING_DIR}/changelog)
# Documents above 4 kB go compressed, as Debian's policy asks.
set(readme ${SHEEP_GENERATED_DIR}/README.md.gz)
add_custom_command(OUTPUT ${readme}
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/README.md > ${readme}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
install(FILES ${changelog} ${readme} ${SHEEP_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/sheep)
list(APPEND generated ${changelog} ${readme})
add_custom_target(sheep_package_files ALL DEPENDS ${generated})

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font is opened by its path at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
