/*
 * Opens an appointment's printable report in the browser, going from the id to a link and from the
 * link to the system's handler, with one error message for a failed opening.
 */
#include "front_desk_actions.h"

#include "core/app_scope.h"
#include "net/build_environment.h"
#include "net/client_links.h"
#include "reception_launchers.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

QUrl medicalReportUrl(int appointmentId)
{
    // The parts are joined as plain text, so the base URL has to end in "/".
    return QUrl(resolveBaseUrl() + QStringLiteral("clinic/print/medical-report/") + QString::number(appointmentId)
                    + QStringLiteral("/"),
                QUrl::StrictMode);
}

FrontDeskActions *FrontDeskActions::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<FrontDeskActions>(engine, js);
}

void FrontDeskActions::printMedicalReport(const QVariant &appointmentId) const
{
    const std::optional<int> id = wholeId(appointmentId);
    if (!id)
        return;
    const QUrl link = medicalReportUrl(*id);
    // The link rule is tested first, so a refused link never reaches the launcher.
    if (isServiceLink(link) && launchClientLink(link))
        return;
    const bool arabic = AppScope::instance().get<LocaleNotifier>().isArabic();
    AppScope::instance().get<SnackBar>().showError(arabic ? QStringLiteral("تعذر فتح الرابط")
                                                          : QStringLiteral("Could not open the link"));
}
