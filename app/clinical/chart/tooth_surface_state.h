// The shared vocabulary of the dental chart: the state of one tooth surface,
// the five surface letters, the surface key ("16_O") and the reading of one
// surface as the service sends it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>
#include <array>
#include <nlohmann/json.hpp>

namespace Odontogram {
Q_NAMESPACE
QML_NAMED_ELEMENT(Odontogram)
// Values in the same order by which the wire and the chart index them.
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

enum class ToothSurfaceState { Sound, Caries, Filled, Crown, Rct, Implant, Missing };
Q_ENUM_NS(ToothSurfaceState)

enum class ArchFilterQuadrant { All, Maxillary, Mandibular, Q1, Q2, Q3, Q4, Pediatric };
Q_ENUM_NS(ArchFilterQuadrant)

enum class ToothHistoryFilter { All, Rct, Implant, Restorative, Surgery };
Q_ENUM_NS(ToothHistoryFilter)
}

using ToothSurfaceState = Odontogram::ToothSurfaceState;
using ArchFilterQuadrant = Odontogram::ArchFilterQuadrant;
using ToothHistoryFilter = Odontogram::ToothHistoryFilter;

// The surfaces in the order a whole tooth is processed.
inline const QStringList &toothSurfaceLetters()
{
    static const QStringList letters{"O", "M", "D", "B", "L"};
    return letters;
}

// Lower-cased and trimmed; any text that names no other state is sound.
ToothSurfaceState parseToothSurfaceState(const QString &text);
// "sound", "caries", ... as the service reads them.
QString wireText(ToothSurfaceState state);
// "ToothSurfaceState.caries".
QString printable(ToothSurfaceState state);
// caries → filled → crown → rct → implant → missing → sound → caries.
ToothSurfaceState nextSurfaceState(ToothSurfaceState state);

// "16_O": the FDI number, "_" and the upper-cased letter.
QString surfaceKey(int fdi, const QString &surface);

// One surface as the service sends it.
struct ToothSurfaceRecord {
    int fdi = 0;
    QString surface = QStringLiteral("O");
    ToothSurfaceState state = ToothSurfaceState::Sound;

    QString key() const { return surfaceKey(fdi, surface); }
    // Throws std::invalid_argument when the element is not an object.
    static ToothSurfaceRecord fromJson(const nlohmann::ordered_json &element);
};
