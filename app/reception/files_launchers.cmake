# The reception dialogs other areas open.
set_source_files_properties(reception/ReceptionLaunchers.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND APP_QML reception/ReceptionLaunchers.qml)
