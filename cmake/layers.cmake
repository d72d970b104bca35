# The house's layers. A folder cut into layers names them, top to bottom:
#     qb_layer_map(<folder> <layer>...)
# A file may include headers of its own layer and of the layers below it; "a|b" are peers that
# include neither each other; "." stands for the files directly in the folder. The check runs
# in every build (tools/check_layers.py) and fails it on an include that runs upwards, so the
# layers hold on every platform whatever each library happens to link.
function(qb_layer_map folder)
    string(REPLACE ";" "\\;" layers "${ARGN}")
    set_property(GLOBAL APPEND PROPERTY QB_LAYER_MAPS "${folder}=${layers}")
endfunction()

# Called once, after every folder has named its layers.
function(qb_layer_check)
    get_property(maps GLOBAL PROPERTY QB_LAYER_MAPS)
    set(text "")
    set(folders "")
    foreach(map IN LISTS maps)
        string(APPEND text "${map}\n")
    endforeach()
    set(map_file "${CMAKE_BINARY_DIR}/layer_map.txt")
    file(CONFIGURE OUTPUT "${map_file}" CONTENT "${text}" @ONLY)
    set(sources "")
    foreach(pattern IN ITEMS *.h *.hpp *.cpp *.c *.rc *.inc)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${pattern}")
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/(build|tests|bench|tools)/")
    set(stamp "${CMAKE_BINARY_DIR}/layers_checked.stamp")
    add_custom_command(
        OUTPUT "${stamp}"
        COMMAND "${QB_PYTHON3}" "${CMAKE_SOURCE_DIR}/tools/check_layers.py"
                "${CMAKE_SOURCE_DIR}" "${map_file}" "${stamp}"
        DEPENDS ${sources} "${map_file}" "${CMAKE_SOURCE_DIR}/tools/check_layers.py"
        COMMENT "Checking that every include runs down the layers"
        VERBATIM)
    add_custom_target(layer_check ALL DEPENDS "${stamp}")
endfunction()
