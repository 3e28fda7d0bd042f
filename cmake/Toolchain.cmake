# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Project code compiles without warnings; third-party headers are included as system headers.
add_library(tralune_warnings INTERFACE)
target_compile_options(tralune_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# GCC's flow analysis gives false maybe-uninitialized reports on instrumented std::optional.
if(NOT TRALUNE_SANITIZE STREQUAL "")
  add_compile_options(-Wno-maybe-uninitialized)
endif()
if(TRALUNE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TRALUNE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TRALUNE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TRALUNE_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Sources of a layer are every .cpp below its folder, so adding a file needs no CMake edit.
function(tralune_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
