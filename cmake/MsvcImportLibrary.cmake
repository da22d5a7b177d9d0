# quorvin.lib, the import library for hosts built with MSVC (or any linker of
# the MSVC ABI): short import members made from the .def file by llvm-dlltool,
# in the form of MSVC's own. The names are undecorated cdecl (the
# linker's _QuorvinCreate imports QuorvinCreate); Quorvin_Global_Object is a
# DATA import, reached only through __imp__Quorvin_Global_Object.
# The target quorvin_msvc_import_library makes it, and names the file in its
# property QUORVIN_IMPORT_LIBRARY; without llvm-dlltool there is neither.
find_program(QUORVIN_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14
  DOC "llvm-dlltool, for the MSVC-style import library")
if(QUORVIN_LLVM_DLLTOOL)
  set(QUORVIN_MSVC_IMPORT_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/msvc/quorvin.lib)
  add_custom_command(OUTPUT ${QUORVIN_MSVC_IMPORT_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/msvc
    COMMAND ${QUORVIN_LLVM_DLLTOOL} -m i386 -d ${CMAKE_CURRENT_SOURCE_DIR}/module/quorvin.def
            -l ${QUORVIN_MSVC_IMPORT_LIBRARY}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/module/quorvin.def ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Making the MSVC import library quorvin.lib"
    VERBATIM)
  add_custom_target(quorvin_msvc_import_library ALL DEPENDS ${QUORVIN_MSVC_IMPORT_LIBRARY})
  set_target_properties(quorvin_msvc_import_library PROPERTIES
    QUORVIN_IMPORT_LIBRARY ${QUORVIN_MSVC_IMPORT_LIBRARY})
else()
  message(WARNING "llvm-dlltool not found: no quorvin.lib for MSVC hosts "
                  "(scripts/install-windows-deps.sh installs it)")
endif()
