# The point-of-sale booking sheet of the front desk.
list(APPEND APP_SOURCES
    operations/pos/pos_booking_controller.h operations/pos/pos_booking_controller.cpp
)
list(APPEND APP_QML
    operations/pos/PosBookingSheet.qml
)
