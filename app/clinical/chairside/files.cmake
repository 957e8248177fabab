# Chair-side tools: the tooth prognosis, the implant label scan with its barcode sources, and the
# post-operative care cards. The camera's barcode source is the module app.scan of its own
# (app/CMakeLists.txt).
list(APPEND APP_SOURCES
    clinical/chairside/barcode_source.h
    clinical/chairside/implant_stock.cpp
    clinical/chairside/implant_udi.h clinical/chairside/implant_udi.cpp
    clinical/chairside/implant_udi_scan.h clinical/chairside/implant_udi_scan.cpp
    clinical/chairside/post_op_care_card_controller.h clinical/chairside/post_op_care_card_controller.cpp
    clinical/chairside/tooth_prognosis_notifier.h clinical/chairside/tooth_prognosis_notifier.cpp
)
list(APPEND APP_QML
    clinical/chairside/ImplantUdiScanDialog.qml
    clinical/chairside/PostOpCareCardSheet.qml
    clinical/chairside/ToothPrognosisSheet.qml
)
