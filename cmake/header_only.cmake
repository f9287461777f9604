# Header-only packages from Debian (Boost.Beast and Asio, toml++, CLI11, nlohmann-json).
# The host compiler finds them in /usr/include. A MinGW build must not search
# /usr/include as a whole (its C library headers are the host's), so it gets a folder
# that holds only these packages' own directories, as links.
set(fanyi_header_only_dirs boost toml++ CLI nlohmann)

add_library(fanyi_header_only INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(include_dir ${CMAKE_BINARY_DIR}/header-only)
  file(MAKE_DIRECTORY ${include_dir})
  foreach(dir IN LISTS fanyi_header_only_dirs)
    if(NOT EXISTS /usr/include/${dir})
      message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/setup")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${include_dir}/${dir} SYMBOLIC)
  endforeach()
  target_include_directories(fanyi_header_only SYSTEM INTERFACE ${include_dir})
endif()
