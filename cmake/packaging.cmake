# What `cmake --install` puts where, and the Debian package made from it by
# `cpack -G DEB`: the program and the simulated sensor in bin/, the manual,
# the copyright file and the changelog in share/doc/ondrel-wave-viewer/ (the
# program looks for the manual beside itself first, then there), man pages
# made by help2man, a menu entry and the icon under share/.

include(GNUInstallDirs)

set(ODV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/ondrel-wave-viewer)

install(TARGETS wave-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET odv-sim)
    install(TARGETS odv-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET manual)
    install(FILES ${PROJECT_BINARY_DIR}/user-manual.pdf DESTINATION ${ODV_DOC_DIR})
    install(FILES ${PROJECT_BINARY_DIR}/ondrel-wave-viewer.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/ondrel-wave-viewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${ODV_DOC_DIR})

# The changelog and the man pages are compressed as Debian does (gzip -9n:
# best compression, no name or time stamp inside).
find_program(GZIP_PROGRAM gzip)
find_program(HELP2MAN_PROGRAM help2man)
if(GZIP_PROGRAM)
    set(ODV_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    add_custom_command(
        OUTPUT ${ODV_CHANGELOG}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/debian/changelog
                ${PROJECT_BINARY_DIR}/packaging/changelog
        COMMAND ${GZIP_PROGRAM} -9nf ${PROJECT_BINARY_DIR}/packaging/changelog
        DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
        VERBATIM)
    set(ODV_PACKAGING_FILES ${ODV_CHANGELOG})
    install(FILES ${ODV_CHANGELOG} DESTINATION ${ODV_DOC_DIR})
endif()

# A man page from a program's --help: help2man runs the program just built.
function(odv_man_page target summary)
    if(NOT TARGET ${target} OR NOT HELP2MAN_PROGRAM OR NOT GZIP_PROGRAM)
        return()
    endif()
    set(page ${PROJECT_BINARY_DIR}/packaging/${target}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr
                --version-string=${PROJECT_VERSION} --name=${summary} --section=1
                --output=${page} $<TARGET_FILE:${target}>
        COMMAND ${GZIP_PROGRAM} -9nf ${page}
        DEPENDS ${target}
        COMMENT "Making the man page of ${target}"
        VERBATIM)
    set(ODV_PACKAGING_FILES ${ODV_PACKAGING_FILES} ${page}.gz PARENT_SCOPE)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
odv_man_page(wave-viewer "desktop tool for the ODV ocean-wave sensor")
odv_man_page(odv-sim "simulated ODV wave sensor on a pseudo-terminal")
add_custom_target(packaging-files ALL DEPENDS ${ODV_PACKAGING_FILES})
if(NOT HELP2MAN_PROGRAM)
    message(WARNING "help2man is missing: no man pages (scripts/install-deps.sh installs it).")
endif()

# The package is this project's own business: not when it is built inside
# another project.
if(NOT ODV_TOP_LEVEL)
    return()
endif()

set(CPACK_PACKAGE_NAME ondrel-wave-viewer)
set(CPACK_PACKAGE_VENDOR "Ondrel Ocean Instruments")
set(CPACK_PACKAGE_CONTACT "Ondrel Ocean Instruments <service@ondrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop tool for the ODV ocean-wave sensor")
# One string: a CMake list would show its ";" separators in the description.
set(CPACK_PACKAGE_DESCRIPTION
    "Talks to an ODV wave sensor over a serial port: sets it up, shows its live
waves and analysis results, records them to text files and plots record
files again, in Chinese or English.
Comes with odv-sim, a simulated sensor on a pseudo-terminal.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Without the Chinese font every label is an empty box; without Qt's
# catalogue the standard buttons stay English in the Chinese interface.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qttranslations5-l10n")
# NetCDF's library is loaded at run time, so the linked libraries do not name it.
if(NETCDF_PACKAGE)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${NETCDF_PACKAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evince | okular | pdf-viewer")
include(CPack)
