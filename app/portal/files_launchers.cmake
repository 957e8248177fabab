# The patient-portal sheets other areas open.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    portal/portal_launchers.h portal/portal_launchers.cpp
)
