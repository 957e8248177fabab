# The odontogram: its store, the dental chart and the tooth quick-control sheet.
# The type registrations generated for QML include these headers by bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    clinical/tooth_surface_state.h clinical/tooth_surface_state.cpp
    clinical/odontogram_state.h
    clinical/odontogram_notifier.h clinical/odontogram_notifier.cpp
    clinical/odontogram_provider.h clinical/odontogram_provider.cpp
    clinical/dental_chart_geometry.h clinical/dental_chart_geometry.cpp
    clinical/tooth_tile_states.h clinical/tooth_tile_states.cpp
    clinical/tooth_surface_painter.h clinical/tooth_surface_painter.cpp
)
list(APPEND APP_QML
    clinical/DentalChart.qml
    clinical/ArchSection.qml
    clinical/ToothRow.qml
    clinical/ToothTile.qml
    clinical/ChartChip.qml
    clinical/ChartLegend.qml
    clinical/ChartIcon.qml
    clinical/ToothQuickControlSheet.qml
    clinical/ToothSheets.qml
)
