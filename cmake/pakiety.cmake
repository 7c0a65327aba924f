# Installing and packaging.
#
# Windows: `cpack -G ZIP` makes npc-check-<version>-win64.zip, flat, for a
# user who unpacks it and double-clicks: npc-check.exe, README.txt,
# LICENSE.txt and CHANGELOG.txt (all three with CR LF line ends, so that
# Notepad opens them on a double-click) and the sample folder example/.
# Linux: `cpack -G TGZ` makes npc-check-<version>-Linux-x86_64.tar.gz with
# the usual tree: bin/npc-check, linked statically, the manual page under
# share/man/man1/ and the docs under share/doc/npc-check/.
# Each package gets a .sha256 file beside it, for `sha256sum -c`.
include(GNUInstallDirs)

# Installing, and so packaging, builds only what is installed: the tool,
# not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  set(npc_check_bin .)
  set(npc_check_doc .)
else()
  set(npc_check_bin ${CMAKE_INSTALL_BINDIR})
  set(npc_check_doc ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS npc-check RUNTIME DESTINATION ${npc_check_bin})
# A report left by running the sample is not part of it.
install(DIRECTORY example/ DESTINATION ${npc_check_doc}/example PATTERN output.txt EXCLUDE)
if(WIN32)
  configure_file(dist/README-windows.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(CHANGELOG.md CHANGELOG.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
                ${CMAKE_CURRENT_BINARY_DIR}/CHANGELOG.txt
          DESTINATION ${npc_check_doc})
else()
  install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${npc_check_doc})
  # The manual page names the version it belongs to.
  configure_file(dist/npc-check.1.in npc-check.1 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/npc-check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME npc-check)
set(CPACK_PACKAGE_VENDOR "the npc-check authors")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
  # The archive's name says what it runs on: npc-check-<version>-Linux-x86_64.
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
include(CPack)
