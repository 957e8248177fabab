/*
 * Saves the prognosis of one tooth in a workspace. QML calls save, which wraps the coroutine
 * saveToothPrognosis as a QML task; that one builds the path and the JSON body, packs them with a
 * failure text into a BackOfficeAction and returns what run reports.
 */
#include "tooth_prognosis_notifier.h"

#include <QVariantMap>

#include "core/app_scope.h"

QString toothPrognosisPath(int workspaceId)
{
    // Workspace 7 gives "api/dental/workspace/7/tooth-prognosis/".
    return QStringLiteral("api/dental/workspace/") + QString::number(workspaceId) + QStringLiteral("/tooth-prognosis/");
}

Json toothPrognosisBody(int tooth, const QString &prognosis, const QString &ratio, const QString &notes)
{
    Json body = Json::object();
    body["tooth_fdi"] = tooth;
    body["prognosis"] = prognosis.toStdString();
    body["crown_to_root_ratio"] = ratio.toStdString();
    Json risks = Json::object();
    risks["mobility"] = 0;
    risks["furcation"] = 0;
    body["risk_factors"] = std::move(risks);
    body["notes"] = notes.toStdString();
    return body;
}

ToothPrognosisNotifier *ToothPrognosisNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ToothPrognosisNotifier>(engine, js);
}

QList<ChoiceOption> ToothPrognosisNotifier::grades()
{
    return choiceOptions({{"good", "ممتازة (Good)"},
                          {"fair", "جيدة (Fair)"},
                          {"questionable", "موضع شك (Questionable)"},
                          {"poor", "سيئة (Poor)"},
                          {"hopeless", "غير قابلة للحفظ - استطباب خلع (Hopeless)"}});
}

QCoro::Task<bool> ToothPrognosisNotifier::saveToothPrognosis(QString ratio, QString notes, QString prognosis,
                                                             int workspaceId, int tooth)
{
    // Ratio and notes are trimmed because they may carry stray spaces, while the prognosis goes
    // into the body exactly as given.
    BackOfficeAction action{toothPrognosisPath(workspaceId),
                            toothPrognosisBody(tooth, prognosis, ratio.trimmed(), notes.trimmed()),
                            QStringLiteral("فشل حفظ التنبؤ السريري"),
                            {}};
    co_return co_await run(std::move(action));
}

QCoro::QmlTask ToothPrognosisNotifier::save(const QString &ratio, const QString &notes, const QString &prognosis,
                                            int workspaceId, int tooth)
{
    // The coroutine takes its texts by value, so they are copied into it here and outlive these
    // references while the save is suspended.
    return saveToothPrognosis(ratio, notes, prognosis, workspaceId, tooth);
}

ToothPrognosisNotifier &toothPrognosisProvider()
{
    return AppScope::instance().get<ToothPrognosisNotifier>();
}
