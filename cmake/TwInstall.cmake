# `cmake --install` and CPack: the game under the install prefix, the way a desktop
# finds it.
#   games/tracewild                  (Debian keeps games there; /usr/games is on PATH)
#   share/tracewild/assets/         found by the binary at ../share/tracewild/assets
#   share/applications/com.vantrel.tracewild.desktop
#   share/icons/hicolor/<N>x<N>/apps/com.vantrel.tracewild.png (made from the app icon)
#   share/metainfo/com.vantrel.tracewild.metainfo.xml
#   share/man/man6/tracewild.6.gz
# Progress is never installed: it lives in the user's XDG data folder.
#
# The Debian package differs in two ways (the `debian` component, left out of a plain
# install): the fonts are links to the files of fonts-sil-andika and fonts-dejavu-core,
# which it depends on, instead of copies; and it has share/doc/tracewild/copyright and
# changelog.Debian.gz.

include(GNUInstallDirs)
set(TW_APP_ID com.vantrel.tracewild)
set(TW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tracewild RUNTIME DESTINATION games)
set(TW_FONTS_DIR ${CMAKE_INSTALL_DATADIR}/tracewild/assets/Resources/Fonts)
install(DIRECTORY ${TW_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tracewild/assets
        PATTERN ".keep" EXCLUDE PATTERN "*.sh" EXCLUDE PATTERN "*.ttf" EXCLUDE)
# The game's own font files: a plain install copies them, the package links to Debian's
# in /usr/share/fonts (the same files: scripts/package.sh --check compares them), by
# paths relative to the fonts' folder, as Debian wants links within /usr/share.
set(TW_SYSTEM_FONTS
    Andika-Regular.ttf=/fonts/truetype/andika/Andika-Regular.ttf
    Andika-Bold.ttf=/fonts/truetype/andika/Andika-Bold.ttf
    DejaVuSans.ttf=/fonts/truetype/dejavu/DejaVuSans.ttf)
set(TW_FONT_FILES)
foreach(pair ${TW_SYSTEM_FONTS})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 font)
  list(GET pair 1 target)
  list(APPEND TW_FONT_FILES ${TW_ASSETS_DIR}/Resources/Fonts/${font})
  install(CODE "file(CREATE_LINK \"../../../..${target}\"
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TW_FONTS_DIR}/${font}\" SYMBOLIC)"
          COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${TW_FONT_FILES} DESTINATION ${TW_FONTS_DIR} COMPONENT fonts)
install(FILES ${TW_PACKAGING_DIR}/${TW_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${TW_PACKAGING_DIR}/${TW_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${TW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The hicolor sizes, scaled from the content's 512-pixel icon at build time.
set(TW_ICON_SIZES 16 24 32 48 64 128 256 512)
set(TW_ICON_SOURCE ${TW_ASSETS_DIR}/Resources/Icon/AppIcon.png)
set(TW_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
add_executable(tw_icon_sizes ${TW_PACKAGING_DIR}/IconSizes.cpp)
target_compile_options(tw_icon_sizes PRIVATE -w)  # stb's own warnings
set(icons)
foreach(size ${TW_ICON_SIZES})
  list(APPEND icons ${TW_ICON_DIR}/${size}x${size}/apps/${TW_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND tw_icon_sizes ${TW_ICON_SOURCE} ${TW_ICON_DIR} ${TW_APP_ID}.png
                           ${TW_ICON_SIZES}
                   DEPENDS tw_icon_sizes ${TW_ICON_SOURCE}
                   COMMENT "Scaling the app icon to the hicolor sizes")
add_custom_target(tw_icons ALL DEPENDS ${icons})
install(DIRECTORY ${TW_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page, and the package's copyright and changelog, compressed as Debian wants.
set(TW_DEB_VERSION ${PROJECT_VERSION}-1)
configure_file(${TW_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/tracewild.6.gz
         ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${TW_PACKAGING_DIR}/tracewild.6
          ${CMAKE_BINARY_DIR}/packaging/tracewild.6.gz
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
          ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  DEPENDS ${TW_PACKAGING_DIR}/tracewild.6 ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(tw_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/tracewild.6.gz
                                             ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tracewild.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TW_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tracewild COMPONENT debian EXCLUDE_FROM_ALL)

# scripts/package.sh: cpack -G DEB in the build folder, one package of every component
# but the font copies.
set(CPACK_PACKAGE_NAME tracewild)
set(CPACK_PACKAGE_VENDOR "Vantrel Educational Games for Kids")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Letter-tracing game for children aged three to six")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY tracewild)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantrel Educational Games for Kids <games@vantrel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-sil-andika")
# The long description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Trace the Wild teaches the shapes of the 26 capital letters. The child picks
a letter on a scrolling map and traces its strokes with a finger or the mouse:
dots show the way and a pattern grows under the finger. When the letter is
done, its pieces fly into the name of an animal, from ANTELOPE to ZEBRA, which
is spelled out with animations and spoken, and a short cartoon plays.

Progress is kept for the next time; grown-up actions such as store pages open
only after a long press, and the game as shipped makes no network connection.")
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
