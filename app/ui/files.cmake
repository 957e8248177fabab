# The UI services every feature calls: the language, snack bars, dialogs and
# sheets and typed numbers.
# The generated QML type registrations include these headers by bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    ui/locale_notifier.h ui/locale_notifier.cpp
    ui/snack_bar.h ui/snack_bar.cpp
    ui/overlays.h ui/overlays.cpp
    ui/typed_number.h ui/typed_number.cpp
)
# The shared controls of every screen.
list(APPEND APP_QML
    ui/AppBarButton.qml
    ui/SearchField.qml
    ui/BottomSheetFrame.qml
    ui/ButtonLabel.qml
)
