# Build settings: fixed when the program is built, never read at run time.
# Their defaults are those of a build that sets nothing; secrets live here and
# in the generated header only, never in a source file.
#
# A build that leaves the production address at its placeholder is a sample:
# it keeps the placeholder signing key and cannot reach a real service. A
# build for a real address must bring that service's signing key, and every
# production address is https.
set(ORVANE_PLACEHOLDER_ADDRESS "https://orvane360.example")
set(ORVANE_PLACEHOLDER_SIGNING_KEY "orvane-dev-signing-k1")
set(ORVANE_ENVIRONMENT "" CACHE STRING
    "Backend environment: dev, development or local select the development server; anything else production")
set(ORVANE_PRODUCTION_ADDRESS "${ORVANE_PLACEHOLDER_ADDRESS}" CACHE STRING
    "Production service address (https, no final /)")
set(ORVANE_TENANT_ID "" CACHE STRING "Tenant id sent as X-Tenant-ID (empty: no header)")
set(ORVANE_EDITION "orvane360" CACHE STRING "Edition: standard (orvane) or enterprise (orvane360)")
set(ORVANE_SIGNING_KEY "${ORVANE_PLACEHOLDER_SIGNING_KEY}" CACHE STRING "Request-signing key (21 ASCII characters)")
set(ORVANE_SAMPLE_LOGIN "" CACHE STRING "Login prefilled in the sign-in form (empty: none)")
set(ORVANE_SAMPLE_PASSWORD "" CACHE STRING "Password prefilled in the sign-in form (empty: none)")
set(ORVANE_DEFAULT_DENTIST_PASSWORD "" CACHE STRING "Password prefilled in the add-dentist dialog")
set(ORVANE_DEFAULT_RECEPTIONIST_PASSWORD "" CACHE STRING "Password prefilled in the hire-receptionist dialog")

if(NOT ORVANE_PRODUCTION_ADDRESS MATCHES "^https://[^/]")
    message(FATAL_ERROR "ORVANE_PRODUCTION_ADDRESS must be an https:// address; it is \"${ORVANE_PRODUCTION_ADDRESS}\"")
endif()
if(ORVANE_PRODUCTION_ADDRESS STREQUAL ORVANE_PLACEHOLDER_ADDRESS)
    message(NOTICE "Sample build: ORVANE_PRODUCTION_ADDRESS is the placeholder ${ORVANE_PLACEHOLDER_ADDRESS}, so "
        "this program cannot reach a real service (set it and ORVANE_SIGNING_KEY to build for one)")
elseif(ORVANE_SIGNING_KEY STREQUAL "" OR ORVANE_SIGNING_KEY STREQUAL ORVANE_PLACEHOLDER_SIGNING_KEY)
    message(FATAL_ERROR "ORVANE_PRODUCTION_ADDRESS is ${ORVANE_PRODUCTION_ADDRESS}, a real service: set ORVANE_SIGNING_KEY "
        "to that service's request-signing key (it is empty or the sample key)")
endif()

string(LENGTH "${ORVANE_SIGNING_KEY}" _key_length)
string(ASCII 32 _space)
string(ASCII 126 _tilde)
if(NOT _key_length EQUAL 21 OR NOT ORVANE_SIGNING_KEY MATCHES "^[${_space}-${_tilde}]+$")
    message(FATAL_ERROR "ORVANE_SIGNING_KEY must be exactly 21 printable ASCII characters")
endif()
# A real service's key is a secret, not a filler: no white space (a key
# pasted with a blank or a tab in it) and not one character over and over.
if(NOT ORVANE_PRODUCTION_ADDRESS STREQUAL ORVANE_PLACEHOLDER_ADDRESS)
    string(SUBSTRING "${ORVANE_SIGNING_KEY}" 0 1 _key_first)
    string(REPLACE "${_key_first}" "" _key_rest "${ORVANE_SIGNING_KEY}")
    if(ORVANE_SIGNING_KEY MATCHES " " OR _key_rest STREQUAL "")
        message(FATAL_ERROR "ORVANE_SIGNING_KEY is not a usable key for ${ORVANE_PRODUCTION_ADDRESS}: it holds white "
            "space or is one character repeated")
    endif()
endif()

# Writes a C++ string literal for a setting, escaping what C++ needs escaped.
function(orvane_cxx_literal out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

foreach(setting ENVIRONMENT PRODUCTION_ADDRESS TENANT_ID EDITION SIGNING_KEY
        SAMPLE_LOGIN SAMPLE_PASSWORD DEFAULT_DENTIST_PASSWORD DEFAULT_RECEPTIONIST_PASSWORD)
    orvane_cxx_literal(ORVANE_LITERAL_${setting} "${ORVANE_${setting}}")
endforeach()

set(ORVANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in"
               "${ORVANE_GENERATED_DIR}/build_settings.h" @ONLY)
