# The clinical sheets other areas open.
list(APPEND APP_SOURCES
    clinical/clinical_launchers.h clinical/clinical_launchers.cpp
)
