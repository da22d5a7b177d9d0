# The release packages, made by CPack (cmake --build BUILD --target package)
# from what cmake --install puts in place, with the licence:
#   Windows  quorvin-VERSION-win32.zip: the DLL, both import libraries, the
#            .def, the headers, LICENSE.txt, the pages for Windows hosts and
#            for translators (docs/windows.md, docs/translators.md) and an
#            example translation file (examples/lang.txt), each as it stands
#   Linux    quorvin-VERSION-Linux.tar.gz of the installed tree, with the
#            licence in share/doc/quorvin
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md ${PROJECT_SOURCE_DIR}/docs/translators.md
                ${PROJECT_SOURCE_DIR}/examples/lang.txt
          DESTINATION .)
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
