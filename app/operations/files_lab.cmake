# The dental lab: the records and their status rules, the order and partner
# lists, the three writes, the dispatch and QA gate dialogs and the pipeline
# screen.
list(APPEND APP_SOURCES
    operations/lab_records.h operations/lab_records.cpp
    operations/lab_providers.h operations/lab_providers.cpp
    operations/lab_dialogs.h operations/lab_dialogs.cpp
    operations/lab_pipeline.h operations/lab_pipeline.cpp
)
list(APPEND APP_QML
    operations/LabWorkOrderDialog.qml
    operations/LabQualityCheckDialog.qml
    operations/LabOrderCard.qml
    operations/LabPipelineScreen.qml
)
