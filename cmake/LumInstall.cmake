# What `cmake --install` lays out, and the Debian package built from it (scripts/package.sh):
#
#   bin/LUM, bin/lumctl                      the programs, RPATH $ORIGIN/../lib/lum
#   lib/lum/                                 the project's shared libraries and the definitions editor,
#                                            which the camera library loads from its own folder
#   share/lum/props.xml                      the shipped property definitions, copied into the program
#                                            folder at start when it has none
#   share/lum/translations/                  the compiled translations (translations/CMakeLists.txt)
#   share/applications, share/icons/hicolor, share/metainfo   the desktop entry, the icon, AppStream data
#   lib/udev/rules.d/70-lum-powershot.rules  cameras usable by the user at the seat
#
# An installed LUM keeps its program folder in the XDG data folder (~/.local/share/lum): the program knows
# an installed tree by lib/lum beside its bin folder.

set(LUM_APP_ID "com.korvellumetra.lum" CACHE STRING
    "Desktop and AppStream id: the name of the desktop entry, the icon and the metainfo file")
set(LUM_SCREENSHOT_URL "https://lum.example/screenshot.png" CACHE STRING
    "Where AppStream clients download the screenshot (docs/screenshot.png) from: an https URL")
set(LUM_RELEASE_DATE "2026-12-13")  # of PROJECT_VERSION, for the AppStream release entry

# Wayland compositors match LUM's windows to the desktop entry (its icon and name) by this id.
target_compile_definitions(LUM PRIVATE LUM_APP_ID="${LUM_APP_ID}")

# LUM knows an installed tree by this folder beside its bin (app/core/program_folder.cpp, InstalledLayout).
set(LUM_PRIVATE_LIBRARY_DIR lib/lum)
set(LUM_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/desktop)

# Programs find the libraries through their RPATH, the libraries find each other in their own folder.
set(lum_programs LUM)
if(TARGET lumctl)
  list(APPEND lum_programs lumctl)
endif()
set(lum_libraries platform prsdk camera camera_editor)
set_target_properties(${lum_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${LUM_PRIVATE_LIBRARY_DIR}")
set_target_properties(${lum_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${lum_programs} RUNTIME DESTINATION bin)
install(TARGETS ${lum_libraries} LIBRARY DESTINATION ${LUM_PRIVATE_LIBRARY_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/camera/properties/props.xml DESTINATION share/lum)
install(FILES ${CMAKE_SOURCE_DIR}/udev/70-lum-powershot.rules DESTINATION lib/udev/rules.d)

configure_file(${LUM_DESKTOP_DIR}/lum.desktop.in ${CMAKE_BINARY_DIR}/desktop/${LUM_APP_ID}.desktop @ONLY)
configure_file(${LUM_DESKTOP_DIR}/lum.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${LUM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${LUM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${LUM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LUM_DESKTOP_DIR}/lum.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${LUM_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${LUM_DESKTOP_DIR}/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${LUM_APP_ID}.png)
endforeach()

# Everything the installation holds, built by scripts/package.sh without the tests and benchmarks.
add_custom_target(lum_installed DEPENDS ${lum_programs} ${lum_libraries} lum_translations)

# The Debian package: lum_<version>_<architecture>.deb, installed under /usr; its dependencies come from the
# shared libraries the programs and libraries link (dpkg-shlibdeps, which finds the private ones through
# the RPATH and is told that they belong to this package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lum)
set(CPACK_PACKAGE_VENDOR "Korvel Lumetra")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remote control of Canon PowerShot cameras over USB")
# The long description in lines of Debian's width; CPack indents them in the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Korvel Lumetra (the program LUM) drives a Canon PowerShot camera from the"
  "computer over USB: live view, camera settings written to the camera, pictures"
  "saved straight into named files, timed series, profiles and a device report."
  "Virtual cameras let you try it without a camera.")
if(TARGET lumctl)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\nThe command line tool lumctl drives the camera from scripts.")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvel Lumetra <lum@lum.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, Yes and No) in LUM's language; without them they stay in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# dpkg-shlibdeps runs in the package's staging root: the private folder relative to it.
string(REGEX REPLACE "^/" "" lum_staged_prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${lum_staged_prefix}/${LUM_PRIVATE_LIBRARY_DIR}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
