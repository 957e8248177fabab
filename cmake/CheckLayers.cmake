# Checks that the application's imports run one way:
#   core (0) <- net (1) <- data (2) <- ui (3) <- features (4) <- shell (5)
# The features lie in area folders, one folder each (app/clinical/scribe);
# the shell's parts lie in folders of app/shell. A file may use what its own
# folder and the lower levels hold, never what a higher level holds, and
# never what another feature holds: what two features share moves down to
# data or ui. The few uses of one feature by another that remain are listed
# below, each with its reason. The shell's parts may use each other.
# A C++ file's uses are the headers it includes. A QML file's uses are the
# QML types it names outside its comments and strings: a capitalised name
# not after a dot (`Navigation.push(...)`, `AppCard {`, `property AppRouter r`)
# and a value type after `property` or `list<`. A type is owned by the folder
# that holds its QML file (AppCard.qml) or the header declaring it (a class
# with QML_ELEMENT, or the name given to QML_NAMED_ELEMENT / QML_VALUE_TYPE).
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
#   operations/till, operations/catalog, operations/pos: the till and the
#     price edits follow the front desk's state; a POS booking is a front-desk
#     row.
#   reception/front_desk: the desk runs or joins the LAN hub.
#   <area>/launchers: opens the sheets of its own area's features.
set(_may_use_clinical/cockpit operations/catalog clinical/chart)
set(_may_use_clinical/scribe clinical/chart)
set(_may_use_clinical/chairside operations/stores)
set(_may_use_operations/till reception/front_desk)
set(_may_use_operations/catalog reception/front_desk)
set(_may_use_operations/pos reception/front_desk)
set(_may_use_reception/front_desk reception/hub)

# Uses in QML only, beside the list above, and why.
#   clinical/chart: the tooth sheet opens the cockpit's procedure pathways and
#     its tooth dossier.
#   clinical/workspace: the patient strip calls the patient through the front
#     desk's launchers.
#   home/dashboard, portal/patient_area: the dentist's greeting and the health
#     passport show the signed-in user.
#   home/dashboard: the dentist home opens the front desk's walk-in
#     registration.
#   reception/front_desk: the cashier till is the front desk's third tab.
#   Any feature may open an area's sheets through that area's launchers folder
#     (ClinicalLaunchers, OperationsLaunchers): that is what the folder is for.
set(_qml_may_use_clinical/chart clinical/cockpit)
set(_qml_may_use_clinical/workspace reception/front_desk)
set(_qml_may_use_home/dashboard account/auth reception/front_desk)
set(_qml_may_use_portal/patient_area account/auth)
set(_qml_may_use_reception/front_desk operations/till)

# Appends to _violations when `unit` may not use what `target` owns: a
# higher level, or another feature that no rule above lets it use. `kind` is
# cpp or qml, `what` the words after the file's name in the message.
function(_judge kind unit target shown what)
    if(target STREQUAL unit)
        return()
    endif()
    if(_unit_level_${target} GREATER _unit_level_${unit})
        list(APPEND _violations "${shown} (${unit}) ${what} (${target}), a higher level")
    elseif(_unit_level_${target} EQUAL _unit_level_${unit} AND _unit_level_${unit} EQUAL 4)
        string(REGEX REPLACE "/.*$" "" area "${unit}")
        string(REGEX REPLACE "/.*$" "" target_area "${target}")
        get_filename_component(feature "${unit}" NAME)
        get_filename_component(target_feature "${target}" NAME)
        if(feature STREQUAL "launchers" AND target_area STREQUAL area)
            return()
        endif()
        if(target IN_LIST _may_use_${unit})
            return()
        endif()
        if(kind STREQUAL "qml" AND (target IN_LIST _qml_may_use_${unit} OR target_feature STREQUAL "launchers"))
            return()
        endif()
        list(APPEND _violations "${shown} (${unit}) ${what} (${target}), another feature")
    else()
        return()
    endif()
    set(_violations "${_violations}" PARENT_SCOPE)
endfunction()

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

# What each folder owns: its headers by file name, and its QML types.
foreach(unit IN LISTS _units)
    file(GLOB_RECURSE _qml "${APP_DIR}/${unit}/*.qml")
    foreach(file IN LISTS _qml)
        get_filename_component(type "${file}" NAME_WE)
        set(_type_home_${type} "${unit}")
    endforeach()
    file(GLOB_RECURSE _headers "${APP_DIR}/${unit}/*.h")
    foreach(header IN LISTS _headers)
        get_filename_component(name "${header}" NAME)
        set(_home_of_${name} "${unit}")
        file(STRINGS "${header}" _lines
            REGEX "^[ \t]*(class|struct|namespace)[ \t]|QML_ELEMENT|QML_NAMED_ELEMENT|QML_VALUE_TYPE")
        set(declared "")
        foreach(line IN LISTS _lines)
            if(line MATCHES "^[ \t]*(class|struct|namespace)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[^;]*$")
                set(declared "${CMAKE_MATCH_2}")
            elseif(line MATCHES "QML_(NAMED_ELEMENT|VALUE_TYPE)[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)")
                set(_type_home_${CMAKE_MATCH_2} "${unit}")
            elseif(line MATCHES "QML_ELEMENT" AND NOT declared STREQUAL "")
                set(_type_home_${declared} "${unit}")
            endif()
        endforeach()
    endforeach()
endforeach()

foreach(unit IN LISTS _units)
    file(GLOB_RECURSE _sources "${APP_DIR}/${unit}/*.h" "${APP_DIR}/${unit}/*.cpp")
    foreach(source IN LISTS _sources)
        file(STRINGS "${source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        file(RELATIVE_PATH shown "${APP_DIR}/.." "${source}")
        foreach(line IN LISTS _includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
            get_filename_component(name "${included}" NAME)
            if(DEFINED _home_of_${name})
                _judge(cpp "${unit}" "${_home_of_${name}}" "${shown}" "includes ${included}")
            endif()
        endforeach()
    endforeach()
endforeach()

# Comments and string literals name no type: they are cut out before the
# names are read.
set(_qml_text_pattern "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|`[^`]*`")
foreach(unit IN LISTS _units)
    file(GLOB_RECURSE _qml "${APP_DIR}/${unit}/*.qml")
    foreach(source IN LISTS _qml)
        file(READ "${source}" text)
        string(REGEX REPLACE "${_qml_text_pattern}" " " text "${text}")
        # The levels below the features form the module app.ui, which the
        # features' module app imports: a level's QML importing app would
        # import the features back.
        if(NOT unit MATCHES "/" AND text MATCHES "(^|\n)[ \t]*import[ \t]+app[ \t]*(\n|;|$)")
            file(RELATIVE_PATH shown "${APP_DIR}/.." "${source}")
            list(APPEND _violations "${shown} (${unit}) imports app, the features' module: import app.ui")
        endif()
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_.])[A-Z][A-Za-z0-9_]*" named "${text}")
        string(REGEX MATCHALL "(property|list<)[ \t]*[a-z][A-Za-z0-9_]*" typed "${text}")
        set(used)
        foreach(token IN LISTS named typed)
            string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*$" token "${token}")
            list(APPEND used "${token}")
        endforeach()
        list(REMOVE_DUPLICATES used)
        file(RELATIVE_PATH shown "${APP_DIR}/.." "${source}")
        foreach(type IN LISTS used)
            if(DEFINED _type_home_${type})
                _judge(qml "${unit}" "${_type_home_${type}}" "${shown}" "uses ${type}")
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
