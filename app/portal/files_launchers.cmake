# The patient-portal sheets other areas open.
set_source_files_properties(portal/PortalLaunchers.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND APP_QML portal/PortalLaunchers.qml)
