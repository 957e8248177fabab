// The chair-side stock item an implant label books out.
#include "implant_udi_scan.h"

QCoro::Task<std::optional<int>> implantStockItemForLot(QString)
{
    co_return std::nullopt;
}
