# The clinical sheets other areas open.
list(APPEND APP_SOURCES
    clinical/clinical_launchers.h clinical/clinical_launchers.cpp
)
# The procedure pathway sheets, which the tooth sheets and the quick actions open.
list(APPEND APP_SOURCES
    clinical/pathway_launchers.h clinical/pathway_launchers.cpp
)
