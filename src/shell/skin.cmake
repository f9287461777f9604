# The skin set-up: a library the program links (see src/shell/CMakeLists.txt). It
# carries the engine and the skin images (fanyi_skin_data, src/resources/skins.cmake)
# and binds the engine's SkinAttachImage by name, with the type the engine declares.
add_library(fanyi_skin_file_operations STATIC ${CMAKE_CURRENT_LIST_DIR}/file_operations.cpp)
target_link_libraries(fanyi_skin_file_operations PUBLIC fanyi_run_directory fanyi_text)

add_library(fanyi_skin_setup STATIC ${CMAKE_CURRENT_LIST_DIR}/skin_setup.cpp)
target_include_directories(fanyi_skin_setup PRIVATE ${PROJECT_SOURCE_DIR}/skin)
target_link_libraries(fanyi_skin_setup PUBLIC fanyi_skin_file_operations fanyi_skin_data fanyi_run_directory
                                              fanyi_web fanyi_text)
