# The clinical sheets other areas open (voice scribe, radiology AI, prognosis, implant scan and
# stability, post-op card).
list(APPEND APP_SOURCES
    clinical/launchers/clinical_launchers.h clinical/launchers/clinical_launchers.cpp
)
