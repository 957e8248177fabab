list(APPEND APP_SOURCES
    account/auth_state.h account/auth_state.cpp
    account/auth_notifier.h account/auth_notifier.cpp
)
