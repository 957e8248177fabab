# The essential formularies catalog screen.
list(APPEND APP_SOURCES
    account/formularies/essential_formulary.h account/formularies/essential_formulary.cpp
)
list(APPEND APP_QML
    account/formularies/FormulariesCatalogScreen.qml
)
