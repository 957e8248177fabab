// What an implant package's barcode says: brand, lot, diameter and length,
// read from the code's text by fixed, case-sensitive patterns. A value the
// code does not carry takes the catalogue default.
#pragma once

#include <QString>

struct UdiReading {
    QString brand;
    // "LOT-2026-X" when the code names no lot (then `hasLot` is false).
    QString lot;
    bool hasLot = false;
    double diameter = 4.0;
    double length = 10.0;
};

UdiReading parseUdi(const QString &code);

// The note of the stock booking: "UDI Auto-Deplete: <brand> (Lot: <lot>)".
QString udiDepletionNote(const UdiReading &reading);
