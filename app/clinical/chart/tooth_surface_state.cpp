/*
 * Translates tooth surface states to and from the wire's texts, steps a state round a fixed cycle,
 * and reads one surface record out of JSON. Parsing and writing share one name table indexed by
 * the enum's numeric value, so table and enum must keep the same order. Reading is lenient about
 * content: an unknown state name becomes sound and an unusable tooth number becomes 0, while an
 * element that is not an object throws.
 */
#include "tooth_surface_state.h"

#include <stdexcept>
#include <utility>

#include "net/json_read.h"

namespace {
constexpr std::array<ToothSurfaceState, 7> kCycle{
    ToothSurfaceState::Caries,  ToothSurfaceState::Filled,  ToothSurfaceState::Crown, ToothSurfaceState::Rct,
    ToothSurfaceState::Implant, ToothSurfaceState::Missing, ToothSurfaceState::Sound};

const std::array<const char *, 7> kWireNames{"sound", "caries", "filled", "crown", "rct", "implant", "missing"};

// The tooth number is read as text and parsed as a whole integer, else 0: a
// real (16.0, "1.6e1") or a number beyond an int (4294967312) is no tooth,
// rather than a tooth it happens to round or wrap to.
int toothNumberOf(const Json &element)
{
    const std::optional<qint64> fdi = strictIntegerOf(element, {"fdi_tooth_number", "tooth_number_fdi"});
    return fdi && std::in_range<int>(*fdi) ? int(*fdi) : 0;
}
}

ToothSurfaceState parseToothSurfaceState(const QString &text)
{
    const QString name = text.toLower().trimmed();
    // Starts at 1 because index 0 is "sound", which the final return gives anyway.
    for (std::size_t i = 1; i < kWireNames.size(); ++i)
        if (name == QLatin1String(kWireNames[i]))
            return static_cast<ToothSurfaceState>(i);
    return ToothSurfaceState::Sound;
}

QString wireText(ToothSurfaceState state)
{
    return QString::fromLatin1(kWireNames[static_cast<std::size_t>(state)]);
}

QString printable(ToothSurfaceState state)
{
    return QStringLiteral("ToothSurfaceState.") + wireText(state);
}

ToothSurfaceState nextSurfaceState(ToothSurfaceState state)
{
    // The modulo closes the ring: Missing at index 5 steps to Sound at 6, and Sound steps to (6 +
    // 1) % 7 = 0, which is Caries.
    for (std::size_t i = 0; i < kCycle.size(); ++i)
        if (kCycle[i] == state)
            return kCycle[(i + 1) % kCycle.size()];
    return ToothSurfaceState::Sound;
}

QString surfaceKey(int fdi, const QString &surface)
{
    return QString::number(fdi) + QLatin1Char('_') + surface.toUpper();
}

ToothSurfaceRecord ToothSurfaceRecord::fromJson(const Json &element)
{
    if (!element.is_object())
        throw std::invalid_argument("an odontogram entry is not an object");
    ToothSurfaceRecord record;
    record.fdi = toothNumberOf(element);
    record.surface = textOf(element, {"surface"}, QStringLiteral("O")).toUpper();
    record.state = parseToothSurfaceState(textOf(element, {"clinical_state"}, QStringLiteral("sound")));
    return record;
}
