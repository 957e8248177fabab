# Booking: free times and the booking screen, the confirmation ticket and its
# QR code, the dentist directory and profile, the fee payment notice, and the
# patient's appointment list.
list(APPEND APP_SOURCES
    reception/json_load.h reception/json_load.cpp
    reception/slot_booking.h reception/slot_booking.cpp
    reception/appointment_ticket.h reception/appointment_ticket.cpp
    reception/qr_code.h reception/qr_code.cpp
    reception/dentist_directory.h reception/dentist_directory.cpp
    reception/appointment_payment.h reception/appointment_payment.cpp
    reception/my_appointments.h reception/my_appointments.cpp
)
list(APPEND APP_QML
    reception/BookAppointmentScreen.qml
    reception/AppointmentTicketScreen.qml
    reception/TicketRow.qml
    reception/QrCode.qml
    reception/DentistDirectoryScreen.qml
    reception/DoctorProfileScreen.qml
    reception/ProfileStat.qml
    reception/BookingCard.qml
    reception/AppointmentPaymentScreen.qml
    reception/MyAppointmentsScreen.qml
)
