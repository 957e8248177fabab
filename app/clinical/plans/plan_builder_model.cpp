/*
 * Keeps the plan form as the texts the user typed and derives the sums and field errors from them
 * on each read. A change to a phase row, the title, tier, discount or insurance ends in
 * formChanged, which tells bindings to read the derived values again. Saving checks the title and
 * amounts first, then turns the rows into numbers and waits for the create call. A success asks
 * the view to close, while a failure unlocks the form with its entries kept.
 */
#include "plan_builder_model.h"

#include <QPointer>

#include "core/app_scope.h"
#include "data/typed_number.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

double planSubtotal(const QList<double> &costs)
{
    double sum = 0;
    for (double cost : costs)
        sum += cost;
    return sum;
}

// Insurance comes off after the discount: 400000 at 10 percent with 50000 covered is 360000 -
// 50000 = 310000. Coverage above the discounted sum gives 0, not a negative share.
double planNetPatientCost(double subtotal, double discountPercent, double insuranceCoverage)
{
    return std::max(0.0, subtotal * (1 - discountPercent / 100) - insuranceCoverage);
}

std::optional<double> typedAmount(const QString &text)
{
    // Tested before parsing, so a cleared field is a valid 0 and not an error. Callers rely on the
    // difference between 0 and none.
    if (text.trimmed().isEmpty())
        return 0.0;
    return parseTypedNumber(text);
}

PlanPhaseRowsModel::PlanPhaseRowsModel(QObject *parent) : QAbstractListModel(parent) {}

int PlanPhaseRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlanPhaseRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case CostTextRole:
        return row.costText;
    case CostErrorRole:
        // The error is worked out from the text on each read and never stored, so views learn of a
        // change only when CostErrorRole is announced.
        return typedAmount(row.costText) ? QString() : PlanBuilderController::notANumberText();
    case PositionRole:
        // Counted from 1 and taken from the index, so a removal shifts it for the rows that
        // follow.
        return index.row() + 1;
    }
    return {};
}

QHash<int, QByteArray> PlanPhaseRowsModel::roleNames() const
{
    return {{NameRole, "name"}, {CostTextRole, "costText"}, {CostErrorRole, "costError"}, {PositionRole, "position"}};
}

void PlanPhaseRowsModel::append(Row row)
{
    // Qt needs the range announced before the list changes. First and last are both the old size:
    // with 4 rows the new one is row 4. countChanged waits until the insert has ended, so its
    // listeners see the new size.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(std::move(row));
    endInsertRows();
    emit countChanged();
}

void PlanPhaseRowsModel::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    // From here the list has its new size: removing row 1 of 4 leaves 3, so rows 1 to 2 are
    // announced. Removing the last row announces none.
    endRemoveRows();
    // The badges after it move up by one.
    if (row < m_rows.size())
        emit dataChanged(index(row), index(int(m_rows.size()) - 1), {PositionRole});
    emit countChanged();
}

void PlanPhaseRowsModel::refreshCostErrors()
{
    // With no rows the range would run from 0 to -1, which gives no valid indexes.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CostErrorRole});
}

void PlanPhaseRowsModel::setName(int row, const QString &name)
{
    // An unchanged name emits nothing, so an editor that writes back the value it was just given
    // causes no further round.
    if (row < 0 || row >= m_rows.size() || m_rows[row].name == name)
        return;
    m_rows[row].name = name;
    emit dataChanged(index(row), index(row), {NameRole});
}

void PlanPhaseRowsModel::setCostText(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].costText == text)
        return;
    m_rows[row].costText = text;
    // The error depends on the text, so both roles are announced together.
    emit dataChanged(index(row), index(row), {CostTextRole, CostErrorRole});
}

PlanBuilderController::PlanBuilderController(QObject *parent) : QObject(parent)
{
    m_phases.append({QStringLiteral("المرحلة 1: الطوارئ وتسكين الألم والقلع الجراحي"), QStringLiteral("35000")});
    m_phases.append(
        {QStringLiteral("المرحلة 2: علاج العصب والترميمات التجميلية (RCT & Core)"), QStringLiteral("65000")});
    m_phases.append({QStringLiteral("المرحلة 3: غرس الزرعات التيتانيوم وتطعيم العظم"), QStringLiteral("180000")});
    m_phases.append(
        {QStringLiteral("المرحلة 4: التيجان والجسور الزيركونية النهائية والتسليم"), QStringLiteral("120000")});
    // Connected after the starting rows are in, so filling them emits no formChanged. Both signals
    // are needed: inserting a row emits no dataChanged, and editing one emits no countChanged.
    connect(&m_phases, &PlanPhaseRowsModel::countChanged, this, &PlanBuilderController::formChanged);
    connect(&m_phases, &QAbstractItemModel::dataChanged, this, &PlanBuilderController::formChanged);
    // The field messages follow the language.
    connect(&localeProvider(), &LocaleNotifier::localeChanged, this, [this] {
        // The cost errors are a model role and need dataChanged, while the discount and insurance
        // errors are properties that follow formChanged.
        m_phases.refreshCostErrors();
        emit formChanged();
    });
}

QString PlanBuilderController::notANumberText()
{
    return localeProvider().isArabic() ? QStringLiteral("أدخل رقماً صحيحاً") : QStringLiteral("Enter a valid number");
}

void PlanBuilderController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    // Stored as typed, blanks included; trimming happens only in the check and when sending.
    m_title = title;
    emit formChanged();
}

void PlanBuilderController::setTier(const QString &tier)
{
    if (m_tier == tier)
        return;
    m_tier = tier;
    emit formChanged();
}

void PlanBuilderController::setDiscountText(const QString &text)
{
    if (m_discountText == text)
        return;
    m_discountText = text;
    emit formChanged();
}

void PlanBuilderController::setInsuranceText(const QString &text)
{
    if (m_insuranceText == text)
        return;
    m_insuranceText = text;
    emit formChanged();
}

QString PlanBuilderController::titleError() const
{
    // Stays quiet until the first save attempt. The flag is not reset afterwards, so the message
    // then comes and goes as the title is blanked or filled.
    return m_triedSave && m_title.trimmed().isEmpty() ? QStringLiteral("مطلوب") : QString();
}

QString PlanBuilderController::discountError() const
{
    return typedAmount(m_discountText) ? QString() : notANumberText();
}

QString PlanBuilderController::insuranceError() const
{
    return typedAmount(m_insuranceText) ? QString() : notANumberText();
}

bool PlanBuilderController::amountsValid() const
{
    for (const auto &row : m_phases.rows())
        if (!typedAmount(row.costText))
            return false;
    // Tests whether each optional holds a value, not the value itself, so a typed 0 is valid.
    return typedAmount(m_discountText) && typedAmount(m_insuranceText);
}

double PlanBuilderController::subtotal() const
{
    QList<double> costs;
    // An unreadable cost adds 0 to the live sum: "35000" and "abc" show 35000. save() sends the
    // sum only after amountsValid() has passed.
    for (const auto &row : m_phases.rows())
        costs.append(typedAmount(row.costText).value_or(0));
    return planSubtotal(costs);
}

double PlanBuilderController::planDiscountPercent() const
{
    return typedAmount(m_discountText).value_or(0);
}

double PlanBuilderController::planInsuranceCoverage() const
{
    return typedAmount(m_insuranceText).value_or(0);
}

double PlanBuilderController::netShare() const
{
    // With the starting values: 35000 + 65000 + 180000 + 120000 = 400000, less 10 percent and no
    // insurance, is 360000.
    return planNetPatientCost(subtotal(), planDiscountPercent(), planInsuranceCoverage());
}

void PlanBuilderController::addPlanPhase()
{
    // The number becomes part of the name text, so unlike the position role it does not change
    // when rows are removed later.
    const int position = m_phases.rowCount() + 1;
    m_phases.append({QStringLiteral("المرحلة ") + QString::number(position) + QStringLiteral(": إجراء سريري جديد"),
                     QStringLiteral("25000")});
}

void PlanBuilderController::removePlanPhase(int row)
{
    // Keeps the last row in place. A row out of range is ignored by the model itself.
    if (m_phases.rowCount() > 1)
        m_phases.remove(row);
}

void PlanBuilderController::setPhaseName(int row, const QString &name)
{
    m_phases.setName(row, name);
}

void PlanBuilderController::setPhaseCost(int row, const QString &text)
{
    m_phases.setCostText(row, text);
}

void PlanBuilderController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PlanBuilderController::submitPlan()
{
    // A QCoro task starts at once and runs on after its Task object is dropped, so the result can
    // be ignored here; save() reports through the snack bar and signals.
    [[maybe_unused]] auto running = save();
}

QCoro::Task<bool> PlanBuilderController::save()
{
    // Nothing suspends between this test and setBusy(true), so a second tap cannot start another
    // send.
    if (m_busy)
        co_return false;
    // Set and announced before the checks, so the title error appears even when the save stops at
    // them.
    m_triedSave = true;
    emit formChanged();
    if (m_title.trimmed().isEmpty() || !amountsValid())
        co_return false;
    setBusy(true);
    QList<PlanPhaseRow> rows;
    for (const auto &row : m_phases.rows())
        rows.append({row.name, typedAmount(row.costText).value_or(0)});
    // The controller may be destroyed while the request runs, so no member may be used after the
    // await until this pointer is tested.
    const QPointer<PlanBuilderController> alive(this);
    // The last argument is the sum before discount and insurance, not the net share.
    const bool saved = co_await treatmentPlanActionsProvider().createPlan(
        m_patientId, rows, m_tier, m_title.trimmed(), planDiscountPercent(), planInsuranceCoverage(), subtotal());
    if (!alive)
        co_return saved;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (saved) {
        const bool arabic = localeProvider().isArabic();
        snackBar.showSuccess(arabic ? QStringLiteral("تم حفظ الخطة العلاجية وإدراج مراحلها بنجاح!")
                                    : QStringLiteral("Treatment plan & phases created!"));
        // Busy stays set after a success, so the closing form cannot send the same plan again.
        emit closeRequested();
    } else {
        // Unlocks the form for another try.
        setBusy(false);
        snackBar.showError(treatmentPlanActionsProvider().errorText());
    }
    co_return saved;
}
