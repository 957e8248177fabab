# The advanced suite: its screen, the clear-aligner tracker and the implant
# stability dialog.
list(APPEND APP_SOURCES
    clinical/tracker_records.h clinical/tracker_records.cpp
    clinical/aligner_tracker.h clinical/aligner_tracker.cpp
    clinical/implant_stability.h clinical/implant_stability.cpp
)
list(APPEND APP_QML
    clinical/AdvancedSuiteScreen.qml
    clinical/AlignerTrackerPanel.qml
    clinical/ImplantStabilityScreen.qml
)
