# The root scope: process-wide providers, leases and the change-of-user reset.
# It imports nothing above it.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    core/app_scope.h core/app_scope.cpp
    core/leased_family.h
)
