# The point-of-sale booking sheet of the front desk.
list(APPEND APP_SOURCES
    operations/pos_booking.h operations/pos_booking.cpp
)
list(APPEND APP_QML
    operations/PosBookingSheet.qml
)
