# The skin engine image and the built-in skin images the program carries, as
# generated C++ tables (library fanyi_skin_data, declared in shell/skin_data.h).
# The engine is the SkinEngine target of this same build, so of the same architecture.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The size of the catalogue, said here only: the packing checks the skins are
# numbered 1..count, and the program gets it as kBuiltinSkinCount.
set(skin_count 33)
file(GLOB skin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/skins/*.skin)
set(skin_image_dir ${CMAKE_CURRENT_BINARY_DIR}/skins)
set(skin_images)
foreach(number RANGE 1 ${skin_count})
  if(number LESS 10)
    set(number 0${number})
  endif()
  list(APPEND skin_images ${skin_image_dir}/${number}.skn)
endforeach()

add_custom_command(
  OUTPUT ${skin_images}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_skins.py
          --format-header ${PROJECT_SOURCE_DIR}/skin/skin_format.h
          --out-dir ${skin_image_dir} --count ${skin_count} ${skin_sources}
  DEPENDS ${skin_sources} ${CMAKE_CURRENT_LIST_DIR}/pack_skins.py ${PROJECT_SOURCE_DIR}/skin/skin_format.h
  COMMENT "Packing the skin images")

set(skin_catalogue_cpp ${CMAKE_CURRENT_BINARY_DIR}/skin_catalogue.cpp)
add_custom_command(
  OUTPUT ${skin_catalogue_cpp}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.py
          ${skin_catalogue_cpp} shell/skin_data.h "kBuiltinSkinImages[]" ${skin_images}
  DEPENDS ${skin_images} ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.py
  COMMENT "Embedding the skin images")

set(skin_engine_cpp ${CMAKE_CURRENT_BINARY_DIR}/skin_engine_image.cpp)
add_custom_command(
  OUTPUT ${skin_engine_cpp}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.py
          ${skin_engine_cpp} shell/skin_data.h kSkinEngineImage $<TARGET_FILE:SkinEngine>
  # A program run from the build directory wrote the previous engine beside itself
  # and would keep it for good (an existing entry is never replaced): drop it, so
  # the next run there writes this one.
  COMMAND ${CMAKE_COMMAND} -E rm -f $<$<TARGET_EXISTS:fanyi>:$<TARGET_FILE_DIR:fanyi>/SkinEngine.dll>
  DEPENDS SkinEngine ${CMAKE_CURRENT_LIST_DIR}/embed_bytes.py
  COMMENT "Embedding the skin engine")

# The packed images, for tests that compare what the engine was handed.
set_property(GLOBAL PROPERTY FANYI_SKIN_IMAGE_DIR ${skin_image_dir})

add_library(fanyi_skin_data STATIC ${skin_catalogue_cpp} ${skin_engine_cpp})
target_include_directories(fanyi_skin_data PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(fanyi_skin_data PUBLIC FANYI_BUILTIN_SKIN_COUNT=${skin_count})
