list(APPEND APP_SOURCES
    account/auth_state.h account/auth_state.cpp
    account/auth_notifier.h account/auth_notifier.cpp
)
# The QML type registration includes the notifier's header by its bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
