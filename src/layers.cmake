# One static library per layer of src/, each linked to the layers below it that it may use,
# as docs/ARCHITECTURE.md's table says: selfdoc_base, selfdoc_pc, selfdoc_image,
# selfdoc_viewer, selfdoc_terminal, selfdoc_windows and selfdoc_dos. The main build and each stub's own
# project include this file with their own compiler and flags; a layer is built only where
# something links it. The packer's layer, which needs CLI11 and zlib, is in pack/.
#
# A program links the layers it uses and the linker reads them top down, once each: code
# that calls up the layers finds no definition there (scripts/check-layers, run as the test
# `layers`, checks the includes).
include_guard(GLOBAL)
set(SELFDOC_SRC "${CMAKE_CURRENT_LIST_DIR}")
if(NOT SELFDOC_LAYER_KIND)
  set(SELFDOC_LAYER_KIND STATIC)
endif()

# selfdoc_layer(NAME [USES layer...] [EXCLUDE regex...]): the library of src/NAME/*.cpp.
function(selfdoc_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${SELFDOC_SRC}/${name}/*.cpp)
  foreach(pattern ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(selfdoc_${name} ${SELFDOC_LAYER_KIND} EXCLUDE_FROM_ALL ${sources})
  target_include_directories(selfdoc_${name} PUBLIC ${SELFDOC_SRC})
  list(TRANSFORM arg_USES PREPEND selfdoc_)
  target_link_libraries(selfdoc_${name} PUBLIC ${arg_USES})
endfunction()

# The write-all loop and the file replacement are POSIX's; the Windows stub writes through
# its console host and replaces files through its own file calls.
if(WIN32)
  selfdoc_layer(base EXCLUDE "/(write_all|replacement_file)\\.cpp$")
else()
  selfdoc_layer(base)
endif()
selfdoc_layer(pc USES base)
selfdoc_layer(image USES pc base)
selfdoc_layer(viewer USES image pc base)
selfdoc_layer(terminal USES image pc base)
# What calls Win32 (win32_*.cpp) builds only for Windows; the rest is tested anywhere.
if(WIN32)
  selfdoc_layer(windows USES image pc base)
else()
  selfdoc_layer(windows USES image pc base EXCLUDE "/win32_[a-z_]+\\.cpp$")
endif()
# What calls the BIOS and DOS (bios_*.cpp, int21_*.cpp) builds only for DOS (the DOS stub's
# project sets SELFDOC_FOR_DOS); the rest is tested anywhere.
if(SELFDOC_FOR_DOS)
  selfdoc_layer(dos USES image pc base)
else()
  selfdoc_layer(dos USES image pc base EXCLUDE "/(bios|int21)_[a-z_]+\\.cpp$")
endif()
