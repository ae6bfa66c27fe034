# Installation into any prefix (cmake --install build --prefix DIR) and the Debian package (cpack -G DEB).
# The programs go to bin/, their shared data to share/kapmaker/, where they look for it at run time
# (<program folder>/../share/kapmaker), and the desktop integration to the places the desktop reads.
include(GNUInstallDirs)

install(TARGETS kapmaker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kapmaker/help)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/Sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kapmaker/Sample
        PATTERN regenerate.sh EXCLUDE PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages, compressed as Debian installs them.
set(man_pages kapmaker.1)
if(TARGET kapmaker-gui)
  list(APPEND man_pages kapmaker-gui.1)
endif()
set(compressed_pages)
foreach(page ${man_pages})
  set(source ${CMAKE_SOURCE_DIR}/share/man/${page})
  set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_pages ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET kapmaker-gui)
  install(TARGETS kapmaker-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/share/applications/kapmaker-gui.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/share/mime/kapmaker.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# cpack -G DEB: one package with both programs. Its dependencies are the shared libraries the programs link
# (found by dpkg-shlibdeps) and what they start or load at run time: Qt's platform plugins for the window,
# wvWare for Word documents, xdg-open for viewing exhibits, and the metric-compatible "Courier New".
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kapmaker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Builds exhibit packages from court transcripts")
set(CPACK_PACKAGE_DESCRIPTION "KAPMaker loads the transcript of a deposition or hearing, attaches the \
exhibit documents it refers to, shows every place the transcript mentions each exhibit by page and line, \
and writes one package file (.kap) that the desktop transcript application of the same family imports. \
It reads plain text transcripts as court reporters print them, PDF transcripts with a text layer, Word and \
Word 2007 documents, PTF, Verbatix XML, Summation TRN, Sanction databases, Timaro, Fast-Talk and New South \
Wales transcripts. The package holds the \
desktop program kapmaker-gui and the command-line program kapmaker.")
set(KAP_PACKAGE_MAINTAINER "KAPMaker maintainers" CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT ${KAP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(run_time_depends "xdg-utils")
if(TARGET kapmaker-gui)
  string(PREPEND run_time_depends "qt6-qpa-plugins, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${run_time_depends})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wv, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "shared-mime-info, desktop-file-utils")
include(CPack)
