// `toothPrognosisProvider`: the one ToothPrognosisNotifier of the process.
// It records a dentist's prognosis of one tooth of a clinical record: the
// grade, the crown-to-root ratio and the reasoning notes. Its state is idle,
// loading (a save runs) or error with the Arabic text of the last failure.
// Prognosis texts are Arabic in both UI languages.
//
//   ToothPrognosis.saveToothPrognosis(ratio, notes, "fair", 12, 36).then(ok => ...)   // QML
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/back_office_action.h"
#include "data/choice_option.h"
#include "net/json_read.h"

class AppScope;

// "api/dental/workspace/<record>/tooth-prognosis/".
QString toothPrognosisPath(int workspaceId);
// { tooth_fdi, prognosis, crown_to_root_ratio, risk_factors { mobility 0,
// furcation 0 }, notes }.
Json toothPrognosisBody(int tooth, const QString &prognosis, const QString &ratio, const QString &notes);

class ToothPrognosisNotifier : public BackOfficeActionState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToothPrognosis)
    QML_SINGLETON
    // The five grades, from good to hopeless; the value is the grade's code.
    Q_PROPERTY(QList<ChoiceOption> grades READ grades CONSTANT)
    Q_PROPERTY(QString defaultRatio READ defaultRatio CONSTANT)
    Q_PROPERTY(QString defaultNotes READ defaultNotes CONSTANT)
public:
    explicit ToothPrognosisNotifier(AppScope &) {}
    static ToothPrognosisNotifier *create(QQmlEngine *engine, QJSEngine *js);

    static QList<ChoiceOption> grades();
    static QString defaultRatio() { return QStringLiteral("1:2"); }
    static QString defaultNotes() { return QStringLiteral("دعم عظمي كافٍ ولا توجد رخاوة"); }

    // Loading, then idle and true on a reply whose `status` is "success",
    // else error and false (the reply's `message`, "فشل حفظ التنبؤ السريري",
    // or the mapped failure); the texts are sent trimmed. Never raises.
    QCoro::Task<bool> saveToothPrognosis(QString ratio, QString notes, QString prognosis, int workspaceId, int tooth);
    Q_INVOKABLE QCoro::QmlTask save(const QString &ratio, const QString &notes, const QString &prognosis,
                                    int workspaceId, int tooth);
};

ToothPrognosisNotifier &toothPrognosisProvider();
