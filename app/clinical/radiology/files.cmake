# The radiology AI sheet: its findings, narrative stream, preview and upload.
list(APPEND APP_SOURCES
    clinical/radiology/radiology_ai_analysis.h clinical/radiology/radiology_ai_analysis.cpp
    clinical/radiology/radiology_ai_controller.h clinical/radiology/radiology_ai_controller.cpp
    clinical/radiology/radiology_colour_matrix.h clinical/radiology/radiology_colour_matrix.cpp
    clinical/radiology/radiology_narrative_stream.h clinical/radiology/radiology_narrative_stream.cpp
    clinical/radiology/radiology_preview.h clinical/radiology/radiology_preview.cpp
)
list(APPEND APP_QML
    clinical/radiology/RadiologyAiSheet.qml
)
