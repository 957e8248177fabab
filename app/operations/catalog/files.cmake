# The procedure pricing catalog, its favourites and its sheet.
list(APPEND APP_SOURCES
    operations/catalog/procedure_catalog.h operations/catalog/procedure_catalog.cpp
    operations/catalog/procedure_edit.h operations/catalog/procedure_edit.cpp
)
list(APPEND APP_QML
    operations/catalog/ProcedureCatalogSheet.qml
    operations/catalog/ProcedureEditDialog.qml
)
