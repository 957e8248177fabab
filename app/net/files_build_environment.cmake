list(APPEND APP_SOURCES
    net/build_environment.h net/build_environment.cpp
)
