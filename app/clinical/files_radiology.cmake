# The radiology AI sheet: its findings, narrative stream, preview and upload.
list(APPEND APP_SOURCES
    clinical/radiology_ai_analysis.h clinical/radiology_ai_analysis.cpp
    clinical/radiology_colour_matrix.h clinical/radiology_colour_matrix.cpp
    clinical/radiology_narrative_stream.h clinical/radiology_narrative_stream.cpp
    clinical/radiology_preview.h clinical/radiology_preview.cpp
    clinical/radiology_ai_controller.h clinical/radiology_ai_controller.cpp
)
list(APPEND APP_QML
    clinical/RadiologyAiSheet.qml
)
