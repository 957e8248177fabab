# The reception dialogs other areas open.
list(APPEND APP_SOURCES
    reception/reception_launchers.h reception/reception_launchers.cpp
)
