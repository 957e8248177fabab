# Configures a project that holds nothing but the build settings, once per
# case, and checks whether configuring succeeds and what it says.
#   cmake -DSETTINGS=<BuildSettings.cmake> -DWORK_DIR=<folder> -DGENERATOR=<generator> -P check_build_settings.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/project/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\nproject(settings NONE)\ninclude(\"${SETTINGS}\")\n")

set(_failures 0)
# expect(<case> <succeeds: ON/OFF> <text the output holds> <text it must not hold> <-D settings...>)
function(expect name succeeds holds lacks)
    string(MAKE_C_IDENTIFIER "${name}" folder)
    execute_process(COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -S "${WORK_DIR}/project" -B "${WORK_DIR}/${folder}"
        ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # CMake wraps the lines of an error.
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    set(wrong "")
    if(succeeds AND NOT result EQUAL 0)
        set(wrong "configuring failed")
    elseif(NOT succeeds AND result EQUAL 0)
        set(wrong "configuring succeeded")
    elseif(NOT output MATCHES "${holds}")
        set(wrong "the output does not say \"${holds}\"")
    elseif(lacks AND output MATCHES "${lacks}")
        set(wrong "the output says \"${lacks}\"")
    endif()
    if(wrong)
        message("FAIL ${name}: ${wrong}\n${output}")
        math(EXPR failures "${_failures} + 1")
        set(_failures ${failures} PARENT_SCOPE)
    else()
        message("ok   ${name}")
    endif()
endfunction()

set(own_key "-DORVANE_SIGNING_KEY=clinic-own-key-000021")
expect("nothing set: a sample build" ON "Sample build.*cannot reach a real service" "")
expect("placeholder address, another key: a sample build" ON "Sample build" "" ${own_key})
expect("real address, own key" ON "Generating done" "Sample build"
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example ${own_key})
expect("real address, the sample key" OFF "set ORVANE_SIGNING_KEY to that service's request-signing key" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example)
expect("real address, the sample key given again" OFF "set ORVANE_SIGNING_KEY" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example -DORVANE_SIGNING_KEY=orvane-dev-signing-k1)
expect("real address, an empty key" OFF "set ORVANE_SIGNING_KEY" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example -DORVANE_SIGNING_KEY=)
expect("real address, a key of 21 spaces" OFF "white space or is one character repeated" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example "-DORVANE_SIGNING_KEY=                     ")
expect("real address, a key with a space" OFF "white space" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example "-DORVANE_SIGNING_KEY=clinic-own key-000021")
expect("real address, a key with a tab" OFF "21 printable ASCII characters" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example "-DORVANE_SIGNING_KEY=clinic-own\tkey-000021")
string(ASCII 1 control)
expect("real address, a key with a control character" OFF "21 printable ASCII characters" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example "-DORVANE_SIGNING_KEY=clinic-own${control}key-000021")
expect("real address, a key of 21 a" OFF "one character repeated" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example -DORVANE_SIGNING_KEY=aaaaaaaaaaaaaaaaaaaaa)
expect("real address, a key of two characters" ON "Generating done" ""
    -DORVANE_PRODUCTION_ADDRESS=https://clinic.example -DORVANE_SIGNING_KEY=abababababababababab1)
expect("plain http address" OFF "ORVANE_PRODUCTION_ADDRESS must be an https:// address" ""
    -DORVANE_PRODUCTION_ADDRESS=http://clinic.example ${own_key})
expect("the placeholder over plain http" OFF "must be an https:// address" ""
    -DORVANE_PRODUCTION_ADDRESS=http://orvane360.example)
expect("no scheme" OFF "must be an https:// address" "" -DORVANE_PRODUCTION_ADDRESS=clinic.example ${own_key})
expect("https without a host" OFF "must be an https:// address" "" -DORVANE_PRODUCTION_ADDRESS=https:///x ${own_key})

if(_failures GREATER 0)
    message(FATAL_ERROR "${_failures} build-settings case(s) failed")
endif()
