list(APPEND APP_SOURCES
    reception/booking_ticket.h
)
