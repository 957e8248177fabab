/*
 * Opens the page through the scope's Overlays and awaits its closing. The names are taken by
 * value, so the suspended coroutine does not depend on the caller's strings.
 */
#include "ui/feature_pending.h"

#include "core/app_scope.h"

QCoro::Task<void> showFeaturePending(Overlays::Kind kind, bool barrierDismissible, QString featureAr,
                                     QString featureEn)
{
    const QVariant page(QString::fromLatin1("qrc:/app/shell/FeaturePendingPage.qml"));
    QVariantMap properties;
    properties.insert(QString::fromLatin1("featureAr"), featureAr);
    properties.insert(QString::fromLatin1("featureEn"), featureEn);
    co_await AppScope::instance().get<Overlays>().open(page, properties, kind, barrierDismissible);
}
