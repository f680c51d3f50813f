# What `cmake --install` lays out and `cpack -G DEB` packs: the station and its simulator, the
# desktop entry with the station's icon, the category template a new data folder starts
# from, the manual pages, and the README with its pictures, the copyright and the changelog
# as Debian expects them. The station never writes into these folders.
include(GNUInstallDirs)

# cpack packs what is built; it must not start building the whole tree (tests, benchmarks)
# first, as the install target would.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(STATION_ICON_SIZES 16 24 32 48 64 128 256)

install(TARGETS di300 di300-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES share/di300.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES share/icons/di300.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS STATION_ICON_SIZES)
  install(FILES share/icons/di300-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME di300.png)
endforeach()
# Found beside the program as ../share/di300/seuropk.txt.
install(FILES share/seuropk.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/di300)
install(FILES README.md share/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages and the changelog go in compressed as Debian keeps them: gzip -9 without a
# name or time stamp, so the same text gives the same bytes. Made when CMake configures (gzip
# is on every Debian system) and again whenever one of them changes.
set(STATION_COMPRESSED_DIR ${PROJECT_BINARY_DIR}/compressed)
file(MAKE_DIRECTORY ${STATION_COMPRESSED_DIR})
foreach(source share/man/di300.1 share/man/di300-sim.1 share/changelog)
  get_filename_component(name ${source} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source}
    OUTPUT_FILE ${STATION_COMPRESSED_DIR}/${name}.gz RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endforeach()
install(FILES ${STATION_COMPRESSED_DIR}/di300.1.gz ${STATION_COMPRESSED_DIR}/di300-sim.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${STATION_COMPRESSED_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")

# The Debian package. Library dependencies come from dpkg-shlibdeps under their Debian names
# (libqt6widgets6, libvterm0, ...); the window system plugin is loaded at run time, so it is
# named by hand.
set(CPACK_PACKAGE_NAME di300)
set(CPACK_PACKAGE_VENDOR "TAMLOR")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "TAMLOR UF-300 adatgyűjtő: carcass grading station of a pig-slaughter line")
# Lines under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Collects the UltraFOM-300 grading records and the keypad weights of a\n"
  "pig-slaughter line over two serial ports, keeps daily journals and writes\n"
  "the day file with SEUROP classes. Includes di300-sim, a simulator of both\n"
  "devices.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "TAMLOR <support@tamlor.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's fonts (Arial and Courier New metrics) and the virtual display for trials.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
include(CPack)
