# Booking: free times and the booking screen, the confirmation ticket and its QR code, the dentist
# directory and profile, the fee payment notice and the patient's appointment list.
list(APPEND APP_SOURCES
    reception/booking/appointment_payment_controller.h reception/booking/appointment_payment_controller.cpp
    reception/booking/appointment_ticket.h reception/booking/appointment_ticket.cpp
    reception/booking/booking_controller.h reception/booking/booking_controller.cpp
    reception/booking/booking_ticket.h
    reception/booking/dentist_directory.h reception/booking/dentist_directory.cpp
    reception/booking/my_appointments_provider.h reception/booking/my_appointments_provider.cpp
)
list(APPEND APP_QML
    reception/booking/AppointmentPaymentScreen.qml
    reception/booking/AppointmentTicketScreen.qml
    reception/booking/BookAppointmentScreen.qml
    reception/booking/BookingCard.qml
    reception/booking/DentistDirectoryScreen.qml
    reception/booking/DoctorProfileScreen.qml
    reception/booking/MyAppointmentsScreen.qml
    reception/booking/ProfileStat.qml
    reception/booking/TicketRow.qml
)
