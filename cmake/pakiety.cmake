# Installing and packaging.
#
# Windows: `cpack -G ZIP` makes npc-check-<version>-win64.zip, flat, for a
# user who unpacks it and double-clicks: npc-check.exe, README.txt,
# LICENSE.txt and CHANGELOG.txt (all three with CR LF line ends, so that
# Notepad opens them on a double-click) and the sample folder example/.
# Linux: `cpack -G TGZ` makes npc-check-<version>-Linux-x86_64.tar.gz with
# the usual tree: bin/npc-check and the editor server bin/npc-check-lsp
# (where nlohmann/json was found), linked statically, the manual page under
# share/man/man1/ and the docs under share/doc/npc-check/.
# Debian and Ubuntu: with NPC_CHECK_DEB (the `deb` preset), `cpack -G DEB`
# makes npc-check_<version>-1_amd64.deb in Debian's own layout: the tool in
# /usr/bin, linked as the system's programs are, the manual page and the
# changelogs compressed, the licence as /usr/share/doc/npc-check/copyright.
# Each package gets a .sha256 file beside it, for `sha256sum -c`.
# Every package also holds the problem matcher for GitHub Actions,
# dist/npc-check-matcher.json, and a VS Code task with the same pattern,
# dist/vscode-tasks.json: both turn the diagnostics into annotations. On
# Linux they are under share/npc-check/.
# The .deb's tool is built with Debian's hardening flags (dpkg-buildflags,
# hardening=+all: fortify, stack protector, relro, bindnow, PIE).
if(NPC_CHECK_DEB)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Where the package installs" FORCE)
endif()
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
# The editor server beside it, where it is built.
if(TARGET npc-check-lsp)
  install(TARGETS npc-check-lsp RUNTIME DESTINATION ${npc_check_bin})
endif()
# `programy`: the programs an install and the packages hold, and nothing
# else (no tests): the tool, and the editor server where it is built.
add_custom_target(programy)
add_dependencies(programy npc-check)
if(TARGET npc-check-lsp)
  add_dependencies(programy npc-check-lsp)
endif()
# A report left by running the sample is not part of it.
install(DIRECTORY example/ DESTINATION ${npc_check_doc}/example PATTERN output.txt EXCLUDE)
if(WIN32)
  configure_file(dist/README-windows.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(CHANGELOG.md CHANGELOG.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
                ${CMAKE_CURRENT_BINARY_DIR}/CHANGELOG.txt
          DESTINATION ${npc_check_doc})
elseif(NPC_CHECK_DEB)
  # What Debian asks of a package's documents: the licence as `copyright`,
  # the upstream changelog and the package's own, and the manual page,
  # each compressed with gzip -9n (no name, no time: the same bytes from
  # every build).
  configure_file(dist/npc-check.1.in npc-check.1 @ONLY)
  configure_file(dist/npc-check-lsp.1.in npc-check-lsp.1 @ONLY)
  configure_file(dist/copyright.in copyright @ONLY)
  string(TIMESTAMP npc_check_data_deb "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(dist/changelog.Debian.in changelog.Debian @ONLY)
  configure_file(CHANGELOG.md changelog COPYONLY)
  find_program(NPC_CHECK_GZIP gzip REQUIRED)
  set(npc_check_spakowane)
  foreach(plik npc-check.1 npc-check-lsp.1 changelog changelog.Debian)
    add_custom_command(OUTPUT ${plik}.gz
      COMMAND ${NPC_CHECK_GZIP} -9nc ${plik} > ${plik}.gz
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${plik}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    list(APPEND npc_check_spakowane ${CMAKE_CURRENT_BINARY_DIR}/${plik}.gz)
  endforeach()
  add_custom_target(npc-check-dokumenty ALL DEPENDS ${npc_check_spakowane})
  add_dependencies(npc-check npc-check-dokumenty)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/npc-check.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(TARGET npc-check-lsp)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/npc-check-lsp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  install(FILES README.md ${CMAKE_CURRENT_BINARY_DIR}/copyright
                ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
          DESTINATION ${npc_check_doc})
else()
  install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${npc_check_doc})
  # The manual page names the version it belongs to.
  configure_file(dist/npc-check.1.in npc-check.1 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/npc-check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(TARGET npc-check-lsp)
    configure_file(dist/npc-check-lsp.1.in npc-check-lsp.1 @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/npc-check-lsp.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
# The problem matchers are data a pipeline reads, not documents: on Linux
# under share/npc-check/ (/usr/share/npc-check/ from the .deb), which
# container images keep, where they leave out share/doc.
if(WIN32)
  set(npc_check_dane .)
else()
  set(npc_check_dane ${CMAKE_INSTALL_DATADIR}/npc-check)
endif()
install(FILES dist/npc-check-matcher.json dist/vscode-tasks.json DESTINATION ${npc_check_dane})

set(CPACK_PACKAGE_NAME npc-check)
set(CPACK_PACKAGE_VENDOR "the npc-check authors")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(NPC_CHECK_DEB)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "npc-check authors <npc-check@users.noreply.invalid>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "check NPC dialogue files for commands missing from the command list")
  # The summary is the first line of the package's description; this, the rest.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "npc-check is run in a game's data folder. It reads the command list,
komendy.txt, and the NPC list, npc/lista.ini, and reports every dialogue
line of a listed NPC file whose command is not in the command list, on
standard output and in output.txt, with hints on standard error.")
  # The shared libraries the tool links, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_GENERATOR TGZ)
  # The archive's name says what it runs on: npc-check-<version>-Linux-x86_64.
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
include(CPack)
