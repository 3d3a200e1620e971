# What `cmake --install` puts where, and the Debian package made from it by
# `cpack -G DEB`: the program, the simulated sensor and the manual side by
# side in bin/ (the program opens the manual from its own folder), a menu
# entry and the icon under share/.

include(GNUInstallDirs)

install(TARGETS wave-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET odv-sim)
    install(TARGETS odv-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET manual)
    install(FILES ${PROJECT_BINARY_DIR}/user-manual.pdf DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_BINARY_DIR}/ondrel-wave-viewer.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/ondrel-wave-viewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The package is this project's own business: not when it is built inside
# another project.
if(NOT ODV_TOP_LEVEL)
    return()
endif()

set(CPACK_PACKAGE_NAME ondrel-wave-viewer)
set(CPACK_PACKAGE_VENDOR "Ondrel Ocean Instruments")
set(CPACK_PACKAGE_CONTACT "Ondrel Ocean Instruments <service@ondrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop tool for the ODV ocean-wave sensor")
set(CPACK_PACKAGE_DESCRIPTION
    "Talks to an ODV wave sensor over a serial port: sets it up, shows its live waves\n"
    "and analysis results, records them to text files and plots record files again.\n"
    "Comes with odv-sim, a simulated sensor on a pseudo-terminal.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evince | okular | pdf-viewer")
include(CPack)
