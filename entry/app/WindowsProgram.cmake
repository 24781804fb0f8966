# Brindlewick.exe: a Win32 program with the resources of resources/Brindlewick.rc, its icon drawn
# from the same picture as Linux's, and its manual (the README with its pictures) beside it, in
# the build as where it is installed.
set(resources ${PROJECT_SOURCE_DIR}/resources)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/Brindlewick.ico)
set(sizes 16 24 32 48 64 256)
set(pngs "")
foreach(size ${sizes})
  list(APPEND pngs ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png
    COMMAND rsvg-convert -w ${size} -h ${size} -o ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png ${resources}/Brindlewick.svg
    DEPENDS ${resources}/Brindlewick.svg VERBATIM)
endforeach()
add_custom_command(OUTPUT ${icon} COMMAND icotool -c -o ${icon} ${pngs} DEPENDS ${pngs} VERBATIM)
set_source_files_properties(${resources}/Brindlewick.rc PROPERTIES OBJECT_DEPENDS ${icon})

add_executable(Brindlewick_app WIN32 AppEntry.cpp ${resources}/Brindlewick.rc)
target_include_directories(Brindlewick_app PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(Brindlewick_app PRIVATE brindlewick_product_app iplug_app_win)
set_target_properties(Brindlewick_app PROPERTIES OUTPUT_NAME Brindlewick RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
file(GLOB manual_pictures ${PROJECT_SOURCE_DIR}/docs/*.png)
add_custom_command(TARGET Brindlewick_app POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/README.md $<TARGET_FILE_DIR:Brindlewick_app>
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Brindlewick_app>/docs
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${manual_pictures} $<TARGET_FILE_DIR:Brindlewick_app>/docs
  VERBATIM)

install(TARGETS Brindlewick_app RUNTIME DESTINATION Brindlewick COMPONENT app)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION Brindlewick COMPONENT app)
install(FILES ${manual_pictures} DESTINATION Brindlewick/docs COMPONENT app)
