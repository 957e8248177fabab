# The dental chart (odontogram): its store, the chart and the tooth quick-control sheet.
list(APPEND APP_SOURCES
    clinical/chart/dental_chart_geometry.h clinical/chart/dental_chart_geometry.cpp
    clinical/chart/odontogram_notifier.h clinical/chart/odontogram_notifier.cpp
    clinical/chart/odontogram_provider.h clinical/chart/odontogram_provider.cpp
    clinical/chart/odontogram_state.h
    clinical/chart/tooth_surface_painter.h clinical/chart/tooth_surface_painter.cpp
    clinical/chart/tooth_surface_state.h clinical/chart/tooth_surface_state.cpp
    clinical/chart/tooth_tile_states.h clinical/chart/tooth_tile_states.cpp
)
list(APPEND APP_QML
    clinical/chart/ArchSection.qml
    clinical/chart/ChartChip.qml
    clinical/chart/ChartIcon.qml
    clinical/chart/ChartLegend.qml
    clinical/chart/DentalChart.qml
    clinical/chart/ToothQuickControlSheet.qml
    clinical/chart/ToothRow.qml
    clinical/chart/ToothSheets.qml
    clinical/chart/ToothTile.qml
)
