# The back-office sheets other areas open (POS booking, charges, deposits, catalog, stock intake and
# write-off).
list(APPEND APP_SOURCES
    operations/launchers/operations_launchers.h operations/launchers/operations_launchers.cpp
)
