# What every stub's own project (made by selfdoc_add_stub, root CMakeLists.txt) begins with,
# right after project(): C++20, the settings selfdoc_add_stub passes it, and `src`, the source
# folder. The project then sets its compiler's flags and includes layers.cmake.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
option(SELFDOC_WERROR "Treat compiler warnings as errors" OFF)
set(SELFDOC_STUB_OUTPUT "" CACHE FILEPATH "Where the stub is written")
set(SELFDOC_VERSION "" CACHE STRING "The selfdoc version the program names")
set(src "${CMAKE_CURRENT_LIST_DIR}")
