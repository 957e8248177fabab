/*
 * Reads an implant label by independent searches, not by position: lot, diameter and length each
 * come from the leftmost match of their pattern, and the brand from a substring test. The
 * resulting reading also supplies the note of a stock booking.
 */
#include "implant_udi.h"

#include <QRegularExpression>
#include <optional>

namespace {
// The first group of the first match, or none.
std::optional<QString> firstGroup(const QRegularExpression &pattern, const QString &code)
{
    const QRegularExpressionMatch match = pattern.match(code);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}
}

UdiReading parseUdi(const QString &code)
{
    // For "NOBEL LOTAB12 D4.3 L11.5" the patterns give lot "AB12", diameter 4.3 and length 11.5.
    // Hyphens belong to the lot, so it runs on until a character such as a space.
    static const QRegularExpression lotPattern(QStringLiteral("(?:10|LOT)([A-Z0-9\\-]+)"));
    static const QRegularExpression diameterPattern(QStringLiteral("(?:D|DIA|\u2300)(\\d+\\.?\\d*)"));
    static const QRegularExpression lengthPattern(QStringLiteral("(?:L|LEN)(\\d+\\.?\\d*)"));

    UdiReading reading;
    if (const auto lot = firstGroup(lotPattern, code)) {
        reading.lot = *lot;
        reading.hasLot = true;
    } else {
        // hasLot stays false here, which is how callers tell this default from a lot that was
        // read.
        reading.lot = QStringLiteral("LOT-2026-X");
    }
    if (const auto diameter = firstGroup(diameterPattern, code))
        reading.diameter = diameter->toDouble();
    if (const auto length = firstGroup(lengthPattern, code))
        reading.length = length->toDouble();
    if (code.contains(QStringLiteral("NOBEL")))
        reading.brand = QStringLiteral("Nobel Biocare Active");
    else if (code.contains(QStringLiteral("OSSTEM")))
        reading.brand = QStringLiteral("Osstem TS III SA");
    else
        reading.brand = QStringLiteral("Straumann BLX Roxolid");
    return reading;
}

QString udiDepletionNote(const UdiReading &reading)
{
    return QStringLiteral("UDI Auto-Deplete: ") + reading.brand + QStringLiteral(" (Lot: ") + reading.lot
        + QLatin1Char(')');
}
