# Chair-side tools: the tooth prognosis, the implant label scan with its
# barcode sources, and the post-operative care cards.
list(APPEND APP_SOURCES
    clinical/tooth_prognosis.h clinical/tooth_prognosis.cpp
    clinical/implant_udi.h clinical/implant_udi.cpp
    clinical/barcode_source.h
    clinical/camera_barcode_source.h clinical/camera_barcode_source.cpp
    clinical/implant_udi_scan.h clinical/implant_udi_scan.cpp
    clinical/implant_stock.cpp
    clinical/post_op_care_cards.h clinical/post_op_care_cards.cpp
)
list(APPEND APP_QML
    clinical/ToothPrognosisSheet.qml
    clinical/ImplantUdiScanDialog.qml
    clinical/PostOpCareCardSheet.qml
)
