# Installing and packaging.
#
# Windows: `cpack -G ZIP` makes npc-check-<version>-win64.zip, flat, for a
# user who unpacks it and double-clicks: npc-check.exe, LICENSE, a README
# with CR LF line ends and the sample folder example/.
# Elsewhere: `cpack -G TGZ` makes npc-check-<version>-Linux.tar.gz with the
# usual tree, bin/npc-check and the docs under share/doc/npc-check/.
include(GNUInstallDirs)

if(WIN32)
  set(npc_check_bin .)
  set(npc_check_doc .)
else()
  set(npc_check_bin ${CMAKE_INSTALL_BINDIR})
  set(npc_check_doc ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS npc-check RUNTIME DESTINATION ${npc_check_bin})
install(FILES LICENSE DESTINATION ${npc_check_doc})
# A report left by running the sample is not part of it.
install(DIRECTORY example/ DESTINATION ${npc_check_doc}/example PATTERN output.txt EXCLUDE)
if(WIN32)
  configure_file(dist/README-windows.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION ${npc_check_doc})
else()
  install(FILES README.md CHANGELOG.md DESTINATION ${npc_check_doc})
endif()

set(CPACK_PACKAGE_NAME npc-check)
set(CPACK_PACKAGE_VENDOR "the npc-check authors")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
