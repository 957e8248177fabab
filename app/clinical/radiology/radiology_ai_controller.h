// The radiology AI sheet's state and actions for one order: the analysis
// (loaded on opening and after each invalidation), the streamed narrative,
// the upload of a new scan, and the preview's contrast and brightness. The
// narrative is capped at narrativeLimit characters: past it the stream is
// closed and the text ends with narrativeCutText. Its tokens reach the view in
// batches, at most one per frame (narrativeAppended), so a token's cost does
// not grow with the text already shown.
//
//   RadiologyAiController { orderId: 12; isArabic: AppLocale.isArabic }
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "radiology_ai_analysis.h"
#include "radiology_narrative_stream.h"

class RadiologyAiController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int orderId MEMBER m_orderId NOTIFY changed)
    Q_PROPERTY(bool isArabic MEMBER m_isArabic NOTIFY changed)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    // The whole narrative so far; notified once per batch.
    Q_PROPERTY(QString narrative READ narrative NOTIFY narrativeChanged)
    Q_PROPERTY(bool hasNarrative READ hasNarrative NOTIFY narrativeChanged)
    Q_PROPERTY(QString narrativeError READ narrativeError NOTIFY changed)
    Q_PROPERTY(bool streaming READ streaming NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    Q_PROPERTY(double contrast MEMBER m_contrast NOTIFY changed)
    Q_PROPERTY(double brightness MEMBER m_brightness NOTIFY changed)
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(bool analysisLoading READ analysisLoading NOTIFY changed)
    Q_PROPERTY(QList<MetricTile> tiles READ tiles NOTIFY changed)
public:
    static constexpr qsizetype narrativeLimit = 256 * 1024;
    static constexpr int narrativeBatchMs = 16;
    static QString narrativeCutText(bool isArabic)
    {
        return isArabic ? QStringLiteral("[توقف التقرير: بلغ الحد الأقصى لطوله]")
                        : QStringLiteral("[The narrative stopped: it reached its length limit]");
    }

    explicit RadiologyAiController(QObject *parent = nullptr);
    ~RadiologyAiController() override;

    void classBegin() override {}
    void componentComplete() override;

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    QString narrative() const { return m_narrative; }
    bool hasNarrative() const { return !m_narrative.isEmpty(); }
    QString narrativeError() const { return m_narrativeError; }
    bool streaming() const { return m_streaming; }
    bool uploading() const { return m_uploading; }
    // The picked file, else the order's preview on the service.
    QUrl previewSource() const;
    bool analysisLoading() const { return m_analysisLoading; }
    // The three tiles in the order bone loss, lesion, confidence.
    QList<MetricTile> tiles() const;

    QCoro::Task<void> streamRadiologyNarrative();
    void handleNarrativeLine(const QString &line);
    // `context` is the item asking: the file dialog opens over its window.
    QCoro::Task<void> uploadRadiologyScan(QObject *context, QString title);
    Q_INVOKABLE void upload(QObject *context, const QString &title);

signals:
    void changed();
    void narrativeChanged();
    // The text added to the narrative since the last batch.
    void narrativeAppended(const QString &text);
    // The narrative was emptied (a new stream).
    void narrativeCleared();

private:
    QCoro::Task<void> loadAnalysis();
    void appendNarrative(const QString &token);
    void flushNarrative();
    void endStreaming();

    int m_orderId = 0;
    bool m_isArabic = true;
    bool m_shown = true;
    QString m_narrative;
    // The end of the narrative the view has not been given yet.
    QString m_unshownNarrative;
    QTimer m_narrativeBatch;
    bool m_narrativeCut = false;
    QString m_narrativeError;
    bool m_streaming = false;
    bool m_uploading = false;
    double m_contrast = 1.0;
    double m_brightness = 0.0;
    std::optional<QString> m_pickedFile;
    bool m_analysisLoading = false;
    std::optional<RadiologyAiAnalysis> m_analysis;
    quint64 m_analysisGeneration = 0;
    NarrativeStream m_stream;
};
