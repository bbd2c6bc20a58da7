# What `cmake --install` lays out (FHS, GNUInstallDirs) and the Debian package
# CPack builds from the same rules (scripts/package):
#   bin/vantorel
#   lib/.../vantorel6/        where a maker's instrument library is put, the
#                             Wayland read's module (vantorel-wayland.so) and
#                             the manual viewer's (vantorel-help.so)
#   lib/.../vantorel6/simulated/  the simulated instrument libraries
#   libexec/vantorel6/simctl  what drives them
#   share/vantorel6/          the application's data (screenshots, the manual)
#   share/applications, share/mime/packages, share/metainfo, share/icons/hicolor
# The program finds its own folders relative to bin/ (common/InstalledPaths.h).

install(TARGETS vantorel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The simulated libraries stand apart from where a maker's library goes, so
# that an installed program never takes a simulator's readings for an
# instrument's: they are used only where VANTOREL_FRAMEWORKS names them.
install(TARGETS ${VANTOREL_SIM_TARGETS} LIBRARY DESTINATION ${VANTOREL_LIBDIR}/simulated NAMELINK_SKIP)
# The Wayland read's module, which the program loads from its private folder.
if(TARGET vantorel_wayland)
  install(TARGETS vantorel_wayland LIBRARY DESTINATION ${VANTOREL_LIBDIR})
endif()
# The manual's viewer, loaded from there at the first help window.
install(TARGETS vantorel_help LIBRARY DESTINATION ${VANTOREL_LIBDIR})
# simctl, which drives them, is no command of the user's PATH.
install(TARGETS simctl RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vantorel6)

# The data folder always, so the installed program knows it is installed
# whatever the data that goes into it.
install(DIRECTORY DESTINATION ${VANTOREL_DATADIR})

set(desktop_dir ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${desktop_dir}/${VANTOREL_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${VANTOREL_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${VANTOREL_ID}.xml)

# Software centres fetch the screenshots from where they are published; the
# build makes them (VANTOREL_SCREENSHOTS) and installs them with the data.
set(VANTOREL_SCREENSHOTS_URL "https://vantorel.org/screenshots/${PROJECT_VERSION}" CACHE STRING
    "Where the screenshots the build makes are published, as the metainfo names them")
set(VANTOREL_RELEASE_DATE 2027-01-01)
configure_file(${desktop_dir}/${VANTOREL_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${VANTOREL_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VANTOREL_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG is the source, the usual PNG sizes are drawn from it.
install(FILES ${desktop_dir}/${VANTOREL_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(VANTOREL_RSVG_CONVERT rsvg-convert)
if(VANTOREL_RSVG_CONVERT)
  set(icons "")
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/${VANTOREL_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}
      COMMAND ${VANTOREL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${desktop_dir}/${VANTOREL_ID}.svg
      DEPENDS ${desktop_dir}/${VANTOREL_ID}.svg VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(desktop_icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed (scripts/deps installs librsvg2-bin)")
endif()

# The screenshots are grabbed from the real windows on an X server of their
# own, so they never go stale; off unless asked for (scripts/package), as
# every link of the program would make them again.
option(VANTOREL_SCREENSHOTS "Grab the metainfo's screenshots from the real windows at build time" OFF)
if(VANTOREL_SCREENSHOTS)
  set(shots ${CMAKE_BINARY_DIR}/desktop/screenshots/collection.png ${CMAKE_BINARY_DIR}/desktop/screenshots/tools.png)
  add_custom_command(OUTPUT ${shots}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/desktop/own_screen.sh 1280x800 1
            sh ${desktop_dir}/screenshots.sh $<TARGET_FILE:vantorel> $<TARGET_FILE:make_collection>
               ${CMAKE_BINARY_DIR}/desktop/screenshots
    DEPENDS vantorel make_collection ${desktop_dir}/screenshots.sh VERBATIM)
  add_custom_target(screenshots ALL DEPENDS ${shots})
  install(FILES ${shots} DESTINATION ${VANTOREL_DATADIR}/screenshots)
endif()

# The Debian documents: the copyright and a compressed changelog.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/vantorel6)
install(FILES ${desktop_dir}/copyright DESTINATION ${docdir})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/changelog.gz
  COMMAND gzip -n -9 -c ${desktop_dir}/changelog > ${CMAKE_BINARY_DIR}/desktop/changelog.gz
  DEPENDS ${desktop_dir}/changelog VERBATIM)
add_custom_target(desktop_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${docdir})

# The package. CPack rather than a debian/ folder: the install rules above are
# the one description of the layout, for `cmake --install` and the package
# alike, and no debhelper is needed to build it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorel6)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantorel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "acquire, store and analyze color spectra")
set(CPACK_PACKAGE_DESCRIPTION "Vantorel measures specimens with spectral instruments, keeps them in
collection documents and computes their colorimetry (XYZ, L*a*b*, CIECAM02,
densities, CCT, CRI, TM-30). It compares, searches, plots, imports, exports
and reports. Simulated instrument libraries come with it.")
set(CPACK_PACKAGE_CONTACT "The Vantorel developers <maintainers@users.noreply.c-seed-beba6638.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The simulated libraries' own folder is private: no ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Plugins are loaded, not linked, so shlibdeps cannot see them: the TIFF
# writer of saved pictures, and Qt's Wayland platform (X11's comes with Qt).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
