# The procedure pricing catalog, its favourites and its sheet.
list(APPEND APP_SOURCES
    operations/procedure_catalog.h operations/procedure_catalog.cpp
    operations/procedure_edit.h operations/procedure_edit.cpp
)
list(APPEND APP_QML
    operations/ProcedureCatalogSheet.qml
    operations/ProcedureEditDialog.qml
)
