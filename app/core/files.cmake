# The root scope: process-wide providers, leases and the change-of-user reset. It imports nothing
# above it.
list(APPEND APP_SOURCES
    core/app_scope.h core/app_scope.cpp
    core/leased_family.h
)
