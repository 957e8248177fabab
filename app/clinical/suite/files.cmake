# The advanced suite: its screen, the clear-aligner tracker and the implant stability dialog.
list(APPEND APP_SOURCES
    clinical/suite/aligner_tracker.h clinical/suite/aligner_tracker.cpp
    clinical/suite/implant_stability.h clinical/suite/implant_stability.cpp
    clinical/suite/tracker_records.h clinical/suite/tracker_records.cpp
)
list(APPEND APP_QML
    clinical/suite/AdvancedSuiteScreen.qml
    clinical/suite/AlignerTrackerPanel.qml
    clinical/suite/ImplantStabilityScreen.qml
)
