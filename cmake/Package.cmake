# The release packages, made by CPack (cmake --build BUILD --target package)
# from what cmake --install puts in place, with the licence:
#   Windows  quorvin-VERSION-win32.zip: the DLL, both import libraries, the
#            .def, the headers, LICENSE.txt, and README.txt (the README's
#            section for Windows hosts, taken from README.md at build time)
#   Linux    quorvin-VERSION-Linux.tar.gz of the installed tree, with the
#            licence in share/doc/quorvin
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  set(QUORVIN_README_TEXT ${PROJECT_BINARY_DIR}/README.txt)
  add_custom_command(OUTPUT ${QUORVIN_README_TEXT}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DSECTION=The\ Windows\ DLL
            "-DTITLE=quorvin ${PROJECT_VERSION}" -DOUTPUT=${QUORVIN_README_TEXT}
            -P ${CMAKE_CURRENT_LIST_DIR}/ReadmeSection.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/ReadmeSection.cmake
    COMMENT "Taking README.txt from README.md"
    VERBATIM)
  add_custom_target(quorvin_readme_text ALL DEPENDS ${QUORVIN_README_TEXT})
  install(FILES ${QUORVIN_README_TEXT} DESTINATION .)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The quorvin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)  # as cmake --install --strip: no debug information
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
