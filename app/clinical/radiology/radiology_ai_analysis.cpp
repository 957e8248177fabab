/*
 * Builds the request paths for an order's AI analysis, reads the reply into optional numbers, and
 * turns those into tiles. The three tile functions share tileOf and differ in unit, colour rule
 * and threshold. A missing analysis and a missing single finding take the same route, so both end
 * as a grey dash.
 */
#include "radiology_ai_analysis.h"

#include <QLocale>

#include "net/reply_envelope.h"

namespace {
const QColor grey(QStringLiteral("#94A3B8"));
const QColor red(QStringLiteral("#EF4444"));
const QColor green(QStringLiteral("#10B981"));
const QColor accentBlue(QStringLiteral("#0284C7"));

MetricTile tileOf(const std::optional<double> &finding, const std::optional<QColor> &fixed, double redAbove,
                  const QString &unit)
{
    if (!finding)
        return {QStringLiteral("—"), grey};
    // A fixed colour wins over the threshold, which is exclusive: bone loss of 3.0 is green and
    // 3.1 red, while with the lesion's threshold of 0.0 every diameter above zero is red.
    return {findingText(*finding) + unit, fixed.value_or(*finding > redAbove ? red : green)};
}
}

QString radiologyAnalysisPath(int orderId)
{
    return QStringLiteral("api/dental/radiology/") + QString::number(orderId) + QStringLiteral("/ai-analysis/");
}

QString radiologyStreamPath(int orderId)
{
    return QStringLiteral("api/dental/radiology/") + QString::number(orderId) + QStringLiteral("/ai-stream/");
}

std::optional<RadiologyAiAnalysis> readRadiologyAiAnalysis(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data || !data->is_object())
        return std::nullopt;
    return RadiologyAiAnalysis{doubleOf(*data, {"bone_loss_mm"}), doubleOf(*data, {"periapical_lesion_diameter_mm"}),
                               doubleOf(*data, {"ai_confidence_score"})};
}

QString findingText(double value)
{
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    // A whole number prints without a point and gets ".0"; text in exponent form, such as "1e+21",
    // is left alone because a suffix there would spoil the number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

MetricTile boneLossTile(const std::optional<RadiologyAiAnalysis> &analysis)
{
    return tileOf(analysis ? analysis->boneLossMm : std::nullopt, std::nullopt, 3.0, QStringLiteral(" mm"));
}

MetricTile lesionTile(const std::optional<RadiologyAiAnalysis> &analysis)
{
    return tileOf(analysis ? analysis->periapicalLesionDiameterMm : std::nullopt, std::nullopt, 0.0,
                  QStringLiteral(" mm"));
}

MetricTile confidenceTile(const std::optional<RadiologyAiAnalysis> &analysis)
{
    return tileOf(analysis ? analysis->aiConfidenceScore : std::nullopt, accentBlue, 0.0, QStringLiteral("%"));
}
