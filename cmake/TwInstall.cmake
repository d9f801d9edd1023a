# `cmake --install` and CPack: the game under the install prefix, the way a desktop
# finds it.
#   bin/tracewild
#   share/tracewild/assets/         found by the binary at ../share/tracewild/assets
#   share/applications/com.vantrel.tracewild.desktop
#   share/icons/hicolor/<N>x<N>/apps/com.vantrel.tracewild.png (made from the app icon)
#   share/metainfo/com.vantrel.tracewild.metainfo.xml
# Progress is never installed: it lives in the user's XDG data folder.

include(GNUInstallDirs)
set(TW_APP_ID com.vantrel.tracewild)
set(TW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tracewild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TW_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tracewild/assets
        PATTERN ".keep" EXCLUDE PATTERN "*.sh" EXCLUDE)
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

# scripts/package.sh: cpack -G DEB in the build folder.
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
