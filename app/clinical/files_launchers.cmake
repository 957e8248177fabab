# The clinical sheets other areas open.
set_source_files_properties(clinical/ClinicalLaunchers.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND APP_QML clinical/ClinicalLaunchers.qml)
