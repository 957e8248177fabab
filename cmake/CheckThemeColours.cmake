# Refuses a literal hex colour ("#RRGGBB", "#AARRGGBB", "#RGB") in a QML file
# of the application outside the theme: screens name the theme's colours
# (AppTheme.primary, AppTheme.danger, ...), so one colour has one name and a
# change of it is made in one place.
#   cmake -DAPP_DIR=<app> -P CheckThemeColours.cmake
#
# The files allowed to hold literals, by file name (wherever they live):
# AppTheme.qml defines the colours; TextStyle.qml is the theme's own text
# style type, built by AppTheme, so it cannot read AppTheme for its default.
cmake_policy(SET CMP0057 NEW)
set(_allowed AppTheme.qml TextStyle.qml)

if(NOT APP_DIR)
    message(FATAL_ERROR "APP_DIR is not set")
endif()
file(GLOB_RECURSE _qml_files "${APP_DIR}/*.qml")
set(_faults "")
foreach(_file IN LISTS _qml_files)
    get_filename_component(_name "${_file}" NAME)
    if(_name IN_LIST _allowed)
        continue()
    endif()
    # Read whole: a semicolon inside a line would split a list of lines.
    file(READ "${_file}" _text)
    string(REPLACE ";" "," _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    foreach(_line IN LISTS _lines)
        string(REGEX MATCHALL "[\"']#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]([0-9A-Fa-f][0-9A-Fa-f])?)?[\"']" _hits "${_line}")
        if(_hits)
            file(RELATIVE_PATH _rel "${APP_DIR}" "${_file}")
            string(STRIP "${_line}" _shown)
            list(APPEND _faults "${_rel}: ${_shown}")
        endif()
    endforeach()
endforeach()
if(_faults)
    list(LENGTH _faults _count)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "${_count} literal colour(s) in QML outside the theme; name an AppTheme colour:\n  ${_text}")
endif()
