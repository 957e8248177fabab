/*
 * Holds the built-in drug packs and applies a chosen one to the visit. Applying runs as a
 * coroutine that sends the drugs one by one through the shared workspace notifier and sorts their
 * names into added and failed. The sheet may be closed or destroyed while a request is pending, so
 * the loop works on locals and checks the controller before touching its members. The outcome is
 * reported once, after the last drug.
 */
#include "order_sets_controller.h"

#include <QPointer>

#include "clinical_workspace_provider.h"
#include "core/app_scope.h"
#include "ui/snack_bar.h"

const QList<OrderSet> &builtInOrderSets()
{
    // Built once and kept for the life of the program, so the iterator and references that
    // `applyOrderSetTask` holds stay valid while it is suspended.
    static const QList<OrderSet> sets{
        {QStringLiteral("extraction_pack"),
         QStringLiteral("باقة خلع جراحي + روشتة + مضاد التهاب"),
         QStringLiteral("Surgical Extraction + Pain Protocol"),
         QStringLiteral("تشمل: وصف المضاد الحيوي الوقائي ومسكن الألم غير الستيرويدي مع تعليمات تجنب المضمضة والراحة."),
         {{QStringLiteral("Amoxicillin 1g"), QStringLiteral("1 Tablet"), QStringLiteral("Every 12h"),
           QStringLiteral("5 Days")},
          {QStringLiteral("Cataflam 50mg"), QStringLiteral("1 Tablet"), QStringLiteral("PRN After Meals"),
           QStringLiteral("3 Days")}}},
        {QStringLiteral("rct_induction"),
         QStringLiteral("باقة علاج عصب طارئ ومسكن حاد"),
         QStringLiteral("Acute Pulpitis & RCT Induction Pack"),
         QStringLiteral("تشمل: تسكين الآلام اللبية الحادة وتغطية العصب بالمضاد المناسب قبل حشو القنوات النهائي."),
         {{QStringLiteral("Ibuprofen 600mg"), QStringLiteral("1 Tablet"), QStringLiteral("Every 8h"),
           QStringLiteral("3 Days")},
          {QStringLiteral("Augmentin 1g"), QStringLiteral("1 Tablet"), QStringLiteral("Every 12h"),
           QStringLiteral("5 Days")}}},
        {QStringLiteral("perio_hygiene"),
         QStringLiteral("باقة علاج اللثة والتقليح الشامل"),
         QStringLiteral("Periodontal Therapy & Hygiene Protocol"),
         QStringLiteral("تشمل: غسول فموي مطهر ومضاد حيوي متخصص للبكتيريا اللاهوائية في الجيوب اللثوية."),
         {{QStringLiteral("Chlorhexidine 0.12% Mouthwash"), QStringLiteral("15ml Rinse"), QStringLiteral("Twice Daily"),
           QStringLiteral("10 Days")},
          {QStringLiteral("Metronidazole 500mg"), QStringLiteral("1 Tablet"), QStringLiteral("Every 8h"),
           QStringLiteral("5 Days")}}},
    };
    return sets;
}

// With Cataflam 50mg failed and Amoxicillin 1g added, the English form ends " — not added:
// Cataflam 50mg — added: Amoxicillin 1g". The opening words are Arabic in both languages, and the
// added part is left out when nothing was added.
QString orderSetFailureText(const OrderSetResult &result, bool isArabic)
{
    const QString separator = isArabic ? QStringLiteral("، ") : QStringLiteral(", ");
    QString text = QStringLiteral("فشل تطبيق الباقة");
    text +=
        (isArabic ? QStringLiteral(" — لم يُضف: ") : QStringLiteral(" — not added: ")) + result.failed.join(separator);
    if (!result.added.isEmpty())
        text += (isArabic ? QStringLiteral(" — أُضيف: ") : QStringLiteral(" — added: ")) + result.added.join(separator);
    return text;
}

QList<OrderSetCard> OrderSetsController::orderSets()
{
    QList<OrderSetCard> sets;
    for (const OrderSet &set : builtInOrderSets()) {
        QStringList lines;
        for (const OrderSetDrug &drug : set.medications)
            lines.append(QStringLiteral("• ") + drug.name + QStringLiteral(" (") + drug.dose + QStringLiteral(" - ")
                         + drug.frequency + u')');
        sets.append({set.key, set.titleAr, set.titleEn, set.summaryAr, lines});
    }
    return sets;
}

// `key` is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
QCoro::Task<OrderSetResult> OrderSetsController::applyOrderSetTask(QString key)
{
    OrderSetResult result;
    const auto set = std::find_if(builtInOrderSets().begin(), builtInOrderSets().end(),
                                  [&key](const OrderSet &candidate) { return candidate.key == key; });
    // A second call during a running application, or an unknown key, ends here with both lists
    // empty: nothing is sent and no message is shown.
    if (busy() || set == builtInOrderSets().end())
        co_return result;
    // Set before the first `co_await`, so a second tap already finds the controller busy.
    setBusy(true);
    // Becomes null if the controller is destroyed during a wait. The remaining drugs are still
    // sent then, since the loop needs only the pack, the key and the workspace handle.
    QPointer<OrderSetsController> alive(this);
    // The workspace stays watched until the last drug's reload is done.
    const auto workspace = clinicalWorkspaceProvider(m_appointmentId);
    for (const OrderSetDrug &drug : set->medications) {
        // Such as "extraction_pack/Amoxicillin 1g": the pack's key is part of it, so the same drug
        // in another pack would still be sent.
        const QString sent = key + u'/' + drug.name;
        if (alive && m_added.contains(sent)) {
            // Counted as added although not sent now, so a repeat that adds the missing drugs
            // reports the whole pack as applied.
            result.added.append(drug.name);
            continue;
        }
        // One refused drug does not stop the rest; each name lands in one of the two lists.
        const bool added =
            co_await workspace->addPrescription(prescriptionItem(drug.name, drug.dose, drug.frequency, drug.duration));
        (added ? result.added : result.failed).append(drug.name);
        if (added && alive)
            m_added.insert(sent);
    }
    // Must come before `setBusy`, which would otherwise be called on a destroyed object.
    if (!alive)
        co_return result;
    setBusy(false);
    if (!shown())
        co_return result;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (result.applied()) {
        emit closeRequested();
        snackBar.showSuccess(m_isArabic ? QStringLiteral("تم تطبيق باقة البروتوكول السريري بنجاح!")
                                        : QStringLiteral("Clinical Order Set applied!"));
    } else {
        snackBar.showError(orderSetFailureText(result, m_isArabic));
    }
    co_return result;
}

void OrderSetsController::applyOrderSet(const QString &key)
{
    applyOrderSetTask(key);
}
