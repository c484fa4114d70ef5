# The window's sources stand in rooms (ui/window/, ui/document/, ui/message/,
# ui/picture/, ui/access/), one static library each, whose dependencies run one way:
# window -> document, message, picture; document -> the message mirror and the picture
# document only; message -> the picture document only; picture -> nothing else in ui/;
# every room -> access. The build keeps the rule in two ways:
# - each room's library includes only the ui/ headers that its room may use: every
#   build of the library first checks the #include lines of its sources and headers
#   (cmake/UiRoomIncludes.cmake), and fails on one that reaches another room;
# - with the tests, a program made of every object of the library and only the
#   libraries that it names is linked, so that code of another room that it uses fails
#   to link.
#
# zarventa_ui_room(name SOURCES ... HEADERS ... LINKS ... MAY_INCLUDE ...): the static
# library `name` (also zarventa::name); MAY_INCLUDE lists the beginnings of the ui/
# header paths that it may include (a folder such as ui/picture/, or one header).
function(zarventa_ui_room name)
    cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;LINKS;MAY_INCLUDE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
    add_library(zarventa::${name} ALIAS ${name})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    zarventa_warnings(${name})

    set(files)
    foreach(file IN LISTS ARG_SOURCES ARG_HEADERS)
        list(APPEND files "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
    set(rules "${CMAKE_CURRENT_BINARY_DIR}/${name}_room.cmake")
    file(CONFIGURE OUTPUT "${rules}" CONTENT
        "set(ROOM \"${name}\")\nset(FILES \"${files}\")\nset(MAY_INCLUDE \"${ARG_MAY_INCLUDE}\")\n")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}_room.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSTAMP=${stamp}
            -P "${PROJECT_SOURCE_DIR}/cmake/UiRoomIncludes.cmake"
        DEPENDS ${files} "${rules}" "${PROJECT_SOURCE_DIR}/cmake/UiRoomIncludes.cmake"
        COMMENT "Checking that ${name} includes only what its room may use"
        VERBATIM)
    target_sources(${name} PRIVATE "${stamp}")

    if(ZARVENTA_TESTS)
        set(main "${CMAKE_CURRENT_BINARY_DIR}/${name}_links_alone.cpp")
        file(CONFIGURE OUTPUT "${main}" CONTENT "int main() { return 0; }\n")
        add_executable(${name}_links_alone "${main}")
        target_link_libraries(${name}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    endif()
endfunction()
