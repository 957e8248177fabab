# The dental lab: the records and their status rules, the order and partner lists, the writes, the
# dispatch and QA gate dialogs and the pipeline screen.
list(APPEND APP_SOURCES
    operations/lab/lab_dialogs.h operations/lab/lab_dialogs.cpp
    operations/lab/lab_pipeline_controller.h operations/lab/lab_pipeline_controller.cpp
    operations/lab/lab_providers.h operations/lab/lab_providers.cpp
    operations/lab/lab_records.h operations/lab/lab_records.cpp
)
list(APPEND APP_QML
    operations/lab/LabOrderCard.qml
    operations/lab/LabPipelineScreen.qml
    operations/lab/LabQualityCheckDialog.qml
    operations/lab/LabWorkOrderDialog.qml
)
