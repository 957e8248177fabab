// The AI findings of one radiology order and how the sheet writes them: the
// reply read leniently, the request paths, and the three metric tiles.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"

struct RadiologyAiAnalysis {
    // None when the key is missing or its value does not read as a number.
    std::optional<double> boneLossMm;
    std::optional<double> periapicalLesionDiameterMm;
    std::optional<double> aiConfidenceScore;
};

QString radiologyAnalysisPath(int orderId);
QString radiologyStreamPath(int orderId);

// The analysis of a reply whose `status` is "success" and whose `data` is an
// object; none for anything else.
std::optional<RadiologyAiAnalysis> readRadiologyAiAnalysis(const Json &body);

// The shortest decimal that reads back as the same number, whole numbers with
// ".0" (2.4, 3.0, 96.5).
QString findingText(double value);

// One tile: its value text ("—" without a finding) and its colour (grey
// without a finding).
struct MetricTile {
    Q_GADGET
    QML_VALUE_TYPE(metricTile)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QColor colour MEMBER colour)
public:
    QString value;
    QColor colour;

    bool operator==(const MetricTile &) const = default;
};
MetricTile boneLossTile(const std::optional<RadiologyAiAnalysis> &analysis);
MetricTile lesionTile(const std::optional<RadiologyAiAnalysis> &analysis);
MetricTile confidenceTile(const std::optional<RadiologyAiAnalysis> &analysis);

// `radiologyAiAnalysisProvider`'s invalidation: the sheets showing an order
// load its analysis again. It outlives the sheets, so the end of a stream
// still invalidates the order after its sheet has closed.
class RadiologyAnalysisInvalidation : public QObject
{
    Q_OBJECT
public:
    void invalidate(int orderId) { emit invalidated(orderId); }
signals:
    void invalidated(int orderId);
};
