# The skin set-up: a library the program links (see src/shell/CMakeLists.txt).
add_library(fanyi_skin_setup STATIC ${CMAKE_CURRENT_LIST_DIR}/skin_setup.cpp)
target_link_libraries(fanyi_skin_setup PUBLIC fanyi_text)
