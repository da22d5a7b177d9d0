# cmake --install: the headers (C, C++ and the shared grammar), the library
# (shared with its versioned SONAME, or static), a CMake package
# (find_package(quorvin) gives quorvin::quorvin for C hosts and quorvin::cxx,
# which adds C++20, for hosts of quorvin.hpp), a pkg-config file and, with
# the tool, its man page.
include(CMakePackageConfigHelpers)

install(TARGETS quorvin quorvin_cxx EXPORT quorvinTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/quorvin.h
              ${PROJECT_SOURCE_DIR}/include/quorvin.hpp
              ${PROJECT_SOURCE_DIR}/include/quorvin_grammar.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # For toolchains that make their own import library from the exports.
  install(FILES ${PROJECT_SOURCE_DIR}/src/module/quorvin.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
  if(TARGET quorvin_msvc_import_library)  # quorvin.lib, for MSVC hosts
    install(FILES $<TARGET_PROPERTY:quorvin_msvc_import_library,QUORVIN_IMPORT_LIBRARY>
            DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endif()

# The tool's man page, where man finds it: PREFIX/share/man/man1.
if(TARGET quorvin_man_page)
  install(FILES ${QUORVIN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(QUORVIN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorvin)
install(EXPORT quorvinTargets NAMESPACE quorvin:: DESTINATION ${QUORVIN_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/quorvinConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/quorvinConfig.cmake INSTALL_DESTINATION ${QUORVIN_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/quorvinConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorvinConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/quorvinConfigVersion.cmake
        DESTINATION ${QUORVIN_CMAKE_DIR})

# The .pc file finds the prefix from its own place, so that it stays right
# whatever prefix cmake --install is given.
file(RELATIVE_PATH QUORVIN_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# A static library's users compile with QUORVIN_STATIC.
if(QUORVIN_LIBRARY_TYPE STREQUAL "STATIC")
  set(QUORVIN_PC_CFLAGS " -DQUORVIN_STATIC")
else()
  set(QUORVIN_PC_CFLAGS "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvin.pc.in ${CMAKE_CURRENT_BINARY_DIR}/quorvin.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorvin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
