# Checks that the application's C++ imports run one way:
#   core (0) <- net (1) <- data (2) <- ui (3) <- features (4) <- shell (5)
# The features lie in area folders, one folder each (app/clinical/scribe);
# the shell's parts lie in folders of app/shell. A file may include headers
# of its own folder and of lower levels, never of a higher level, and never
# of another feature: what two features share moves down to data or ui. The
# few uses of one feature by another that remain are listed below, each with
# its reason. The shell's parts may use each other.
# It also fails on a file lying directly in an area folder, on a folder
# without a level, on a feature folder without its files.cmake and, given a
# map (MAP_FILE), on a feature folder the map does not name. Run as
#   cmake -DAPP_DIR=<source>/app [-DMAP_FILE=<source>/CONTRIBUTING.md] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(_level_core 0)
set(_level_net 1)
set(_level_data 2)
set(_level_ui 3)
set(_areas account home clinical reception operations portal)
foreach(area IN LISTS _areas)
    set(_level_${area} 4)
endforeach()
set(_level_shell 5)

# Feature -> the features it may include, and why.
#   clinical/cockpit: the favourite procedures are the pricing catalog's, and
#     the pathways and the dossier write into the chart's store.
#   clinical/scribe: a dictated finding lands in the chart's store.
#   clinical/chairside: a placed implant is taken out of the stores.
#   home/dashboard: the doctor's day moves a patient on the front desk's queue.
#   operations/till, operations/catalog, operations/pos: the till and the
#     price edits follow the front desk's state; a POS booking is a front-desk
#     row.
#   reception/front_desk: the desk runs or joins the LAN hub; the walk-in
#     registration uses the staff's phone rules.
#   <area>/launchers: opens the sheets of its own area's features.
set(_may_use_clinical/cockpit operations/catalog clinical/chart)
set(_may_use_clinical/scribe clinical/chart)
set(_may_use_clinical/chairside operations/stores)
set(_may_use_home/dashboard reception/front_desk)
set(_may_use_operations/till reception/front_desk)
set(_may_use_operations/catalog reception/front_desk)
set(_may_use_operations/pos reception/front_desk)
set(_may_use_reception/front_desk reception/hub account/staff)

set(_violations)
set(_units)
file(GLOB _top RELATIVE "${APP_DIR}" "${APP_DIR}/*")
foreach(folder IN LISTS _top)
    if(NOT IS_DIRECTORY "${APP_DIR}/${folder}")
        continue()
    endif()
    if(NOT DEFINED _level_${folder})
        list(APPEND _violations "app/${folder} is a folder without a level: add it to cmake/CheckLayers.cmake")
        continue()
    endif()
    file(GLOB _inside RELATIVE "${APP_DIR}/${folder}" "${APP_DIR}/${folder}/*")
    if(_level_${folder} LESS 4)
        # A level folder is one unit and holds no folders.
        foreach(entry IN LISTS _inside)
            if(IS_DIRECTORY "${APP_DIR}/${folder}/${entry}")
                list(APPEND _violations "app/${folder}/${entry} is a folder without a level: ${folder} holds files only")
            endif()
        endforeach()
        list(APPEND _units "${folder}")
        set(_unit_level_${folder} ${_level_${folder}})
        continue()
    endif()
    # An area (or the shell) holds feature folders only.
    foreach(entry IN LISTS _inside)
        if(NOT IS_DIRECTORY "${APP_DIR}/${folder}/${entry}")
            list(APPEND _violations "app/${folder}/${entry} lies beside the feature folders: move it into one")
            continue()
        endif()
        if(NOT EXISTS "${APP_DIR}/${folder}/${entry}/files.cmake")
            list(APPEND _violations "app/${folder}/${entry} has no files.cmake: the build does not see it")
        endif()
        list(APPEND _units "${folder}/${entry}")
        set(_unit_level_${folder}/${entry} ${_level_${folder}})
    endforeach()
endforeach()

foreach(unit IN LISTS _units)
    file(GLOB_RECURSE _headers RELATIVE "${APP_DIR}/${unit}" "${APP_DIR}/${unit}/*.h")
    foreach(header IN LISTS _headers)
        get_filename_component(name "${header}" NAME)
        set(_home_of_${name} "${unit}")
    endforeach()
endforeach()

foreach(unit IN LISTS _units)
    string(REGEX REPLACE "/.*$" "" area "${unit}")
    get_filename_component(feature "${unit}" NAME)
    file(GLOB_RECURSE _sources "${APP_DIR}/${unit}/*.h" "${APP_DIR}/${unit}/*.cpp")
    foreach(source IN LISTS _sources)
        file(STRINGS "${source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS _includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
            get_filename_component(name "${included}" NAME)
            if(NOT DEFINED _home_of_${name})
                continue()
            endif()
            set(target "${_home_of_${name}}")
            if(target STREQUAL unit)
                continue()
            endif()
            file(RELATIVE_PATH shown "${APP_DIR}/.." "${source}")
            if(_unit_level_${target} GREATER _unit_level_${unit})
                list(APPEND _violations "${shown} (${unit}) includes ${included} (${target}), a higher level")
            elseif(_unit_level_${target} EQUAL _unit_level_${unit} AND _unit_level_${unit} EQUAL 4)
                string(REGEX REPLACE "/.*$" "" target_area "${target}")
                if(feature STREQUAL "launchers" AND target_area STREQUAL area)
                    continue()
                endif()
                if(NOT target IN_LIST _may_use_${unit})
                    list(APPEND _violations "${shown} (${unit}) includes ${included} (${target}), another feature")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(DEFINED MAP_FILE)
    file(READ "${MAP_FILE}" _map)
    foreach(unit IN LISTS _units)
        if(unit MATCHES "/")
            string(FIND "${_map}" "app/${unit}" found)
            if(found EQUAL -1)
                list(APPEND _violations "${MAP_FILE} does not name app/${unit}")
            endif()
        endif()
    endforeach()
endif()

if(_violations)
    list(JOIN _violations "\n  " text)
    message(FATAL_ERROR "The layout breaks its rules:\n  ${text}")
endif()
message(STATUS "Imports run one way")
